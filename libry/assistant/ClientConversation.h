#pragma once

#include "ClientRound.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <optional>
#include <vector>

namespace ry
{

/** One conversation on this side: the ids of the rounds the service stores, the local
    rounds that follow them, the selected round and the error of the last failed post.
    Posts the user's prompt with its local rounds and takes the service's rounds in
    their place. Always held by std::shared_ptr. Message thread only. */
class ClientConversation : public std::enable_shared_from_this<ClientConversation>
{
public:
    enum class UserIntent
    {
        none = 0,
        create = 1,
        modify = 2
    };

    /** The modification time of a conversation made here: shown as new, not by age. */
    static const juce::Time DistantFuture;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void conversationRoundsChanged (ClientConversation& conversation) = 0;
        virtual void conversationSelectedRoundChanged (ClientConversation& conversation) = 0;
        virtual void conversationErrorChanged (ClientConversation& conversation) = 0;
    };

    /** Selects the last round at once. */
    ClientConversation (ConversationServices& server, const juce::String& id, const juce::String& name, UserIntent intent,
                        const std::vector<juce::String>& roundIds, const std::vector<std::shared_ptr<ClientRound>>& rounds,
                        juce::Time modifiedAt);
    virtual ~ClientConversation();

    /** "create" and "modify" (exact case) give their intent, anything else none. */
    static UserIntent intentFromText (const juce::String& text);

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }
    void sendRoundsChanged();
    void sendSelectedRoundChanged();
    void sendErrorChanged();

    /** Selects a round by id; a new selection first stores the host's settings in a
        selected local round. */
    void selectRound (const juce::String& roundId);
    void selectLastRound();

    /** A selected local round takes the host's current settings; nobody is told. */
    void updateLocalRoundIfSelected();

    /** The last local round, else the round of the last service id; null when none. */
    std::shared_ptr<ClientRound> getLastRound() const;
    juce::String getLastRoundId() const;

    /** Removes the last round from this view (nothing is sent to the service). */
    void popLastRound();

    /** Removes the local round of that id, selecting the last round if it was the
        selected one, and tells the listeners. */
    void removeLocalRound (const juce::String& roundId);

    /** Appends the placeholder round shown while the service works. */
    void pushLocalAssistantRound (const juce::String& prompt);

    /** Posts the prompt with the local rounds; ignored while a post runs or a failed one
        waits to be dismissed. */
    void post (const juce::String& prompt, Verbosity verbosity, std::optional<int> orchestratorModelId,
               std::optional<int> workerModelId, std::optional<int> descriptionModelId);

    ConversationServices& assistantServer;
    juce::String id;
    juce::String name;
    UserIntent intent;
    std::vector<juce::String> roundIds;
    std::vector<std::shared_ptr<ClientRound>> rounds;
    juce::Time modifiedAt;
    juce::String selectedRoundId;
    juce::StringArray userModifications;
    juce::String error;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (ClientConversation)
};
} // namespace ry
