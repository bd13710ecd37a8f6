// Prompt posting and the round cache of RyAssistantServer.

#include "RyAssistantServer.h"

namespace ry
{
namespace
{
/** Runs `fn` with the server and the other object when both still exist. */
template <typename Other, typename Fn>
void withBoth (const std::weak_ptr<RyAssistantServer>& weakServer, const std::weak_ptr<Other>& weakOther, Fn&& fn)
{
    // Both locked pointers live until fn returns, so nothing fn sets off can destroy either object
    // under it. fn runs before withBoth returns, which is why the callbacks below may hand it
    // lambdas that capture their arguments by reference.
    auto server = weakServer.lock();
    auto other = weakOther.lock();

    if (server != nullptr && other != nullptr)
        fn (*server, *other);
}
} // namespace

// A prompt takes one path whatever the conversation: the placeholder is shown, the
// service makes the conversation when it does not hold it yet, then takes the rounds;
// the answer replaces the local rounds and its settings reach the host. The server takes
// every step itself, so the conversation and its rounds only change and tell their views.
void RyAssistantServer::post (const juce::String& prompt)
{
    // With no conversation selected this passes null, which postPrompt ignores.
    postPrompt (selectedConversation, prompt);
}

void RyAssistantServer::postPrompt (std::shared_ptr<ClientConversation> conversation, const juce::String& prompt)
{
    // One post at a time: the placeholder stays until the answer replaces it or a
    // failure is cancelled or retried.
    if (conversation == nullptr || conversation->isAnswerPending())
        return;

    // The choices of the moment of posting, not of the moment the service answers.
    const PostChoices choices { verbosity, orchestratorModelId, workerModelId, descriptionModelId };
    // The prompt has to enter the conversation before any request: sendRounds and createBranch get
    // no prompt of their own, and sendRounds posts conversation->rounds as it finds them.
    conversation->beginPost (prompt, getHostSettings());
    // The conversation's address is the key of the activity. It is left again in takeAnswer, in
    // failPost, or in sendRoundsIfStillPending when nothing remains to post, so a new way to end a
    // post has to call leaveActivity as well.
    enterActivity (conversation.get());

    // An empty id means the service does not hold the conversation yet, and roundIds then tells a
    // new one from a branch. For example, branchConversation at b of the rounds a, b, c leaves an
    // empty id and roundIds {a, b}, so the first prompt goes to createBranch with b as the head.
    if (conversation->id.isNotEmpty())
        sendRounds (conversation, choices);
    else if (conversation->roundIds.empty())
        createConversation (conversation, prompt, choices);
    else
        createBranch (conversation, choices);
}

void RyAssistantServer::redoLastPrompt (std::shared_ptr<ClientConversation> conversation)
{
    if (conversation == nullptr)
        return;

    auto last = conversation->getLastRound();

    if (last == nullptr)
        return;

    // The prompt is copied and the old round popped before posting again, because postPrompt
    // returns without doing anything while an answer is still pending.
    const auto prompt = last->prompt;
    conversation->popLastRound();
    postPrompt (conversation, prompt);
}

// A description is asked for again with the verbosity and model set now, not those of the original
// post, and the conversation is not touched.
void RyAssistantServer::retryRound (std::shared_ptr<ClientConversation> conversation, std::shared_ptr<ClientRound> round)
{
    if (round == nullptr)
        return;

    // A round with a parent failed only in its description; anything else failed as a
    // whole answer.
    if (round->parentRoundId.isNotEmpty())
        requestDescription (round, verbosity, descriptionModelId);
    else
        redoLastPrompt (std::move (conversation));
}

// This drops the local round but does not stop a request under way. If the service is still making
// the conversation, sendRoundsIfStillPending finds no pending answer when that request succeeds
// and ends the activity.
void RyAssistantServer::cancelLastRound (std::shared_ptr<ClientConversation> conversation)
{
    if (conversation != nullptr)
        conversation->popLastRound();
}

void RyAssistantServer::selectRound (std::shared_ptr<ClientConversation> conversation, const juce::String& roundId)
{
    // Choosing the round that is already selected does nothing, so views are not notified again
    // and host settings are not reloaded.
    if (conversation != nullptr && roundId != conversation->selectedRoundId)
        conversation->selectRound (roundId);
}

// The id is passed on as a copy, so it stays valid during the removal even if the caller's
// reference points into something the removal destroys.
void RyAssistantServer::deleteLocalRound (std::shared_ptr<ClientConversation> conversation, const juce::String& roundId)
{
    // `conversation` holds it alive while its notification rebuilds the views that asked.
    if (conversation != nullptr)
        conversation->removeLocalRound (juce::String (roundId));
}

void RyAssistantServer::createConversation (std::shared_ptr<ClientConversation> conversation, const juce::String& prompt,
                                            const PostChoices& choices)
{
    std::weak_ptr<RyAssistantServer> weakServer = weak_from_this();
    std::weak_ptr<ClientConversation> weakConversation = conversation;
    // For a conversation from startNewConversation the first round is the local system round,
    // which holds the settings it was opened with. They are read here, before the callback can
    // replace the local rounds.
    const auto openingSettings = conversation->rounds.empty() ? juce::var() : conversation->rounds.front()->settings;

    api.createEmptyConversation (
        productId, conversation->name, schema, schemaHash, systemMessage, prompt, openingSettings, WelcomeText,
        [weakServer, weakConversation, choices] (std::shared_ptr<Conversation> record, std::shared_ptr<Round> systemRecord) {
            auto server = weakServer.lock();

            if (server == nullptr)
                return;

            auto systemRound = ClientRound::server (*server, systemRecord, std::nullopt);
            // Stored before the conversation takes on its id, so a view that then asks getRound
            // for it finds the complete round instead of starting a fetch.
            server->storeRound (systemRound);

            if (auto c = weakConversation.lock())
            {
                // This comes before the rounds are sent because sendRounds reads the
                // conversation's id and takes the last of its roundIds as the parent.
                c->becomeServiceConversation (record->id, record->name, ClientConversation::intentFromText (record->intent),
                                              systemRound->id);

                // A conversation the user has switched away from goes on posting but leaves the
                // host's settings alone.
                if (c == server->selectedConversation)
                    server->loadSelectedRoundSettings (*c, false);

                server->sendRoundsIfStillPending (c, choices);
            }
        },
        [weakServer, weakConversation] (std::optional<int>, std::optional<int>, const juce::String& message) {
            withBoth (weakServer, weakConversation,
                      [&message] (RyAssistantServer& server, ClientConversation& c) { server.failPost (c, message); });
        });
}

void RyAssistantServer::createBranch (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices)
{
    std::weak_ptr<RyAssistantServer> weakServer = weak_from_this();
    std::weak_ptr<ClientConversation> weakConversation = conversation;

    // back() needs at least one round id; postPrompt guarantees it by coming here only when
    // roundIds is not empty.
    api.createConversationWithHead (
        conversation->roundIds.back(), conversation->name,
        [weakServer, weakConversation, choices] (std::shared_ptr<Conversation> record) {
            auto server = weakServer.lock();
            auto c = weakConversation.lock();

            if (server == nullptr || c == nullptr)
                return;

            c->becomeServiceBranch (record->id, record->name);
            server->sendRoundsIfStillPending (c, choices);
        },
        [weakServer, weakConversation] (std::optional<int>, std::optional<int>, const juce::String& message) {
            withBoth (weakServer, weakConversation,
                      [&message] (RyAssistantServer& server, ClientConversation& c) { server.failPost (c, message); });
        });
}

// When the answer is no longer pending the activity ends here, since no further request follows
// whose callback could end it.
void RyAssistantServer::sendRoundsIfStillPending (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices)
{
    // A placeholder dropped while the service made the conversation leaves nothing to post.
    if (conversation->isAnswerPending())
        sendRounds (conversation, choices);
    else
        leaveActivity (conversation.get());
}

void RyAssistantServer::sendRounds (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices)
{
    std::weak_ptr<RyAssistantServer> weakServer = weak_from_this();
    std::weak_ptr<ClientConversation> weakConversation = conversation;
    // The new rounds hang below the last round the service knows; an empty parent means it has
    // none yet.
    const auto parentRoundId = conversation->roundIds.empty() ? juce::String() : conversation->roundIds.back();

    // All local rounds go along, not just the prompt, so a user-modifications round added by
    // settingsChangedExternally reaches the service with the next post. The vector is a copy, but
    // its rounds are shared with the conversation.
    api.postRounds (
        conversation->id, parentRoundId,
        std::vector<std::shared_ptr<RoundContent>> (conversation->rounds.begin(), conversation->rounds.end()),
        choices.orchestratorModelId, choices.workerModelId,
        [weakServer, weakConversation, choices] (std::vector<std::shared_ptr<Round>> records, ClientRound::Plan plan) {
            withBoth (weakServer, weakConversation,
                      [&] (RyAssistantServer& server, ClientConversation& c) { server.takeAnswer (c, records, plan, choices); });
        },
        [weakServer, weakConversation] (std::optional<int>, std::optional<int>, const juce::String& message) {
            withBoth (weakServer, weakConversation,
                      [&message] (RyAssistantServer& server, ClientConversation& c) { server.failPost (c, message); });
        });
}

void RyAssistantServer::takeAnswer (ClientConversation& conversation, const std::vector<std::shared_ptr<Round>>& records,
                                    const ClientRound::Plan& plan, const PostChoices& choices)
{
    // An answer without rounds would leave nothing in place of the prompt: it is a
    // failed post, and the prompt stays with the placeholder for a retry.
    if (records.empty())
    {
        failPost (conversation, "The service answered the prompt with no rounds");
        return;
    }

    std::vector<juce::String> ids;
    juce::String answerId;

    for (auto& record : records)
    {
        auto round = ClientRound::server (*this, record, plan);
        // The cache has to own the round before requestDescription, whose callbacks hold it
        // weakly, and before the conversation lists its id.
        storeRound (round);
        ids.push_back (record->id);

        if (round->role == ClientRound::Role::assistant)
        {
            if (round->description.isEmpty())
                requestDescription (round, choices.verbosity, choices.descriptionModelId);

            // The last assistant round wins. Records u1 (user), a1 and a2 (both assistant) give
            // ids {u1, a1, a2} and answerId a2, while a1 and a2 each get a description request if
            // theirs is empty.
            answerId = round->id;
        }
    }

    conversation.takeAnsweredRounds (ids, answerId);

    // Without an assistant round answerId stays empty and the host keeps its current settings.
    if (answerId.isNotEmpty() && &conversation == selectedConversation.get())
        loadSelectedRoundSettings (conversation, false);

    leaveActivity (&conversation);
}

// Shared by the failures of all three posting requests and by an answer without rounds. The
// conversation must be the one postPrompt entered the activity with.
void RyAssistantServer::failPost (ClientConversation& conversation, const juce::String& message)
{
    conversation.failPost (message);
    leaveActivity (&conversation);
}

void RyAssistantServer::requestDescription (std::shared_ptr<ClientRound> round, Verbosity level,
                                            std::optional<int> descriptionModel)
{
    round->beginDescription();
    // The round is the key here, not the conversation, so the activity of a post can end while
    // descriptions of its rounds are still on their way.
    enterActivity (round.get());

    std::weak_ptr<RyAssistantServer> weakServer = weak_from_this();
    std::weak_ptr<ClientRound> weakRound = round;

    api.requestDescription (
        round->id, level, descriptionModel,
        [weakServer, weakRound] (std::shared_ptr<Round> record) {
            withBoth (weakServer, weakRound, [&record] (RyAssistantServer& server, ClientRound& r) {
                r.takeDescription (record->description, modelInfoFromApiRound (server.api, *record));
                server.leaveActivity (&r);
            });
        },
        [weakServer, weakRound] (std::optional<int>, std::optional<int>, const juce::String& message) {
            withBoth (weakServer, weakRound, [&message] (RyAssistantServer& server, ClientRound& r) {
                r.failDescription (message);
                server.leaveActivity (&r);
            });
        });
}

// Never returns null for an id it does not know: it caches and returns a round of unknown role.
// With fetch false that round stays unloaded until a later call with fetch true requests it; calls
// during the request return the same object without a second request, and after a failure the next
// such call tries again.
std::shared_ptr<ClientRound> RyAssistantServer::getRound (const juce::String& roundId, bool fetch)
{
    if (auto it = roundsById.find (roundId); it != roundsById.end())
    {
        auto round = it->second;

        if (fetch && roundsBeingFetched.count (roundId) == 0
            && (round->role == ClientRound::Role::unknown || roundsFailedToFetch.count (roundId) > 0))
            fetchRound (round);

        return round;
    }

    auto loading = std::make_shared<ClientRound> (*this, roundId, juce::String(), ClientRound::Role::unknown, juce::String(),
                                                  juce::var(), "loading", ClientRound::ModelInfo(), std::nullopt);
    // Cached before the fetch, because fetchRound holds the round weakly and later fills in this
    // same object, so views that already have it see the result.
    roundsById[roundId] = loading;

    if (fetch)
        fetchRound (loading);

    return loading;
}

// Replaces an entry with the same id; holders of the old object keep that one.
// loadSelectedRoundSettings takes settings of a parentless round as the host's own when its id is
// not in this map, so local rounds do not belong here.
void RyAssistantServer::storeRound (std::shared_ptr<ClientRound> round)
{
    roundsById[round->id] = round;
}

void RyAssistantServer::fetchRound (std::shared_ptr<ClientRound> round)
{
    roundsFailedToFetch.erase (round->id);
    // Marked before the request starts, so the callback's erase cannot run ahead of it and leave
    // the id marked as being fetched, which would block later fetches.
    roundsBeingFetched.insert (round->id);

    std::weak_ptr<RyAssistantServer> weakServer = weak_from_this();
    std::weak_ptr<ClientRound> weakRound = round;
    const auto roundId = round->id;

    api.getRound (
        roundId,
        [weakServer, weakRound, roundId] (std::shared_ptr<Round> record) {
            if (auto r = weakRound.lock())
            {
                r->parentRoundId = record->parentRoundId;
                r->role = ClientRound::roleFromText (record->role);
                r->prompt = record->prompt;
                r->settings = record->settings;
                r->description = record->description;
                r->modelInfo = modelInfoFromApiRound (r->assistantServer.getApi(), *record);
                // Sent once all fields are filled, so listeners do not see a half-loaded round.
                r->sendChanged();
            }

            if (auto server = weakServer.lock())
            {
                server->roundsBeingFetched.erase (roundId);

                // A round selected before it was loaded had void settings, and
                // loadSelectedRoundSettings returned without applying them. Now that they have
                // arrived they are applied, provided the round is still the selected one.
                if (auto selected = server->selectedConversation; selected != nullptr && selected->selectedRoundId == roundId)
                    server->loadSelectedRoundSettings (*selected, false);
            }
        },
        [weakServer, roundId] (std::optional<int>, std::optional<int>, const juce::String&) {
            if (auto server = weakServer.lock())
            {
                server->roundsBeingFetched.erase (roundId);
                // Remembering the failure lets a later getRound with fetch true ask again; nothing
                // retries by itself.
                server->roundsFailedToFetch.insert (roundId);
            }
        });
}
} // namespace ry
