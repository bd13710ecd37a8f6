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
    The server posts the user's prompt with its local rounds and hands it the service's
    rounds in their place. Always held by std::shared_ptr. Message thread only. */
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
    /** The same with settings the caller has already read from the host. */
    void storeInLocalRoundIfSelected (const juce::var& hostSettings);

    /** The last local round, else the round of the last service id; null when none. */
    std::shared_ptr<ClientRound> getLastRound() const;
    juce::String getLastRoundId() const;

    /** Removes the last round from this view (nothing is sent to the service). */
    void popLastRound();

    /** Removes the local round of that id, selecting the last round if it was the
        selected one, and tells the listeners. */
    void removeLocalRound (const juce::String& roundId);

    /** True while the placeholder of a post waits for the service's answer. */
    bool isAnswerPending() const;

    // The steps of a post, which the server takes: each changes what the views show at
    // once and tells them once; none of them calls back into the server.
    /** A selected local round takes `hostSettings`, then the placeholder of `prompt` is
        appended. */
    void beginPost (const juce::String& prompt, const juce::var& hostSettings);
    /** The service made this new conversation with its system round: the conversation
        takes the service's id, name and intent, the system round takes the place of the
        opening round and becomes the selected round; the placeholder stays for the post
        that follows. */
    void becomeServiceConversation (const juce::String& serviceId, const juce::String& serviceName, UserIntent serviceIntent,
                                    const juce::String& systemRoundId);
    /** The service made this branch: it takes the service's id and name and keeps its
        rounds, the placeholder among them, for the post that follows. */
    void becomeServiceBranch (const juce::String& serviceId, const juce::String& serviceName);
    /** The service stored the posted rounds: their ids follow the conversation's, the
        local rounds are dropped, and `selectedId` (when not empty) is selected. The views
        hear of it once, as a change of the rounds; the server, which takes this step,
        applies the selection's settings itself. */
    void takeAnsweredRounds (const std::vector<juce::String>& answeredIds, const juce::String& selectedId);
    /** The post failed: the placeholder stays for a retry and the error waits to be
        dismissed. */
    void failPost (const juce::String& message);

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
