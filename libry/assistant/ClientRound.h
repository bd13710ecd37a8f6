#pragma once

#include "ConversationServices.h"

#include <Records.h>
#include <RoundContent.h>

#include <libry/Verbosity.h>

#include <juce_events/juce_events.h>

#include <memory>
#include <optional>
#include <vector>

namespace ry
{
class RyApi;

/** One round of a conversation on this side: a local round not yet stored by the
    service (the opening round, the user's own edits, the placeholder while the service
    works), a round the service returned, or a loading round whose record is on its
    way. Always held by std::shared_ptr. Message thread only. */
class ClientRound : public RoundContent, public std::enable_shared_from_this<ClientRound>
{
public:
    /** The service's texts for these are in the role table (roleText). */
    using Role = RoundContent::Role;

    /** Display names of the models that made the round; empty when unknown. */
    struct ModelInfo
    {
        juce::String orchestratorModelName;
        juce::String workerModelName;
        juce::String descriptionModelName;
    };

    using Plan = std::optional<std::vector<std::shared_ptr<PlanEntry>>>;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void roundChanged (ClientRound& round) = 0;
    };

    ClientRound (ConversationServices& server, const juce::String& id, const juce::String& parentRoundId, Role role,
                 const juce::String& prompt, const juce::var& settings, const juce::String& description,
                 const ModelInfo& modelInfo, const Plan& plan);
    virtual ~ClientRound();

    /** A new local round with a fresh id (a UUID's 32 hex digits). */
    static std::shared_ptr<ClientRound> local (ConversationServices& server, Role role, const juce::String& prompt,
                                               const juce::var& settings, const juce::String& description);

    /** A round made from a service record. */
    static std::shared_ptr<ClientRound> server (ConversationServices& server, const std::shared_ptr<Round>& record,
                                                const Plan& plan);

    /** "system", "user" and "assistant" (exact case) give their role; any other text
        gives system, so only loading rounds are ever unknown. */
    static Role roleFromText (const juce::String& text);
    static juce::String roleText (Role role);

    // The steps of a description request, which the server takes; each tells the
    // listeners once.
    /** The description is on its way: an earlier failure is forgotten. */
    void beginDescription();
    /** The service wrote the description; `madeBy` names the models that made the round. */
    void takeDescription (const juce::String& text, const ModelInfo& madeBy);
    void failDescription (const juce::String& message);

    /** The service's record of this round arrived (a loading round's fetch): the round
        takes its content and the names of the models that made it, and tells the
        listeners once. */
    void takeRecord (const Round& record, const ModelInfo& madeBy);

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }
    void sendChanged();

    ConversationServices& assistantServer;
    ModelInfo modelInfo;
    Plan plan;
    juce::String descriptionError;
    juce::ListenerList<Listener> listeners;
    bool descriptionPending = false;

    JUCE_DECLARE_NON_COPYABLE (ClientRound)
};

/** The model names of a record's model ids, from the API object's model cache only
    (the part after the last "/"); never sends a request. */
ClientRound::ModelInfo modelInfoFromApiRound (RyApi& api, const Round& record);
} // namespace ry
