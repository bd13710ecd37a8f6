/*
 * Carries a prompt to the service and brings the answer back into the conversation. post() hands
 * the prompt to the conversation and picks one of three requests; createConversation() and
 * createBranch() rejoin the direct path through sendRoundsIfStillPending(), and sendRounds() ends
 * in takeAnswer() or failPost(). What enters `activity` has to leave it under the same pointer:
 * the conversation for a post, the round for a description request. The request callbacks hold
 * weak references and lock them first, so a reply does nothing to an object that has gone.
 */
#include "PromptPoster.h"

namespace ry
{
namespace
{
/** Runs `fn` with the poster and the other object when both still exist. */
template <typename Other, typename Fn>
void withBoth (const std::weak_ptr<PromptPoster>& weakPoster, const std::weak_ptr<Other>& weakOther, Fn&& fn)
{
    // The strong references last until `fn` returns, so neither object can be destroyed halfway
    // through it. `fn` runs at once, inside this call, which is why the callers' lambdas may
    // capture by reference.
    auto poster = weakPoster.lock();
    auto other = weakOther.lock();

    if (poster != nullptr && other != nullptr)
        fn (*poster, *other);
}
} // namespace

// Only references are kept, so all that is passed here must outlive the poster, including the time
// a callback holds it locked.
PromptPoster::PromptPoster (RyApi& a, const AssistantProduct& p, ConversationServices& o, RoundCache& r, HostSettingsExchange& s,
                            ConversationList& c, AssistantActivity& act, const AssistantPreferences& prefs)
    : api (a), product (p), owner (o), rounds (r), settings (s), conversations (c), activity (act), preferences (prefs)
{
}

// A prompt takes one path whatever the conversation: the placeholder is shown, the
// service makes the conversation when it does not hold it yet, then takes the rounds;
// the answer replaces the local rounds and its settings reach the host.
void PromptPoster::post (std::shared_ptr<ClientConversation> conversation, const juce::String& prompt)
{
    // One post at a time: the placeholder stays until the answer replaces it or a
    // failure is cancelled or retried.
    if (conversation == nullptr || conversation->isAnswerPending())
        return;

    // The choices of the moment of posting, not of the moment the service answers.
    const PostChoices choices { preferences.getVerbosity(), preferences.getModelChoices() };
    // sendRounds() gets no prompt argument, it posts `conversation->rounds`. The prompt and the
    // host's settings therefore have to be handed to the conversation here, before a request is
    // chosen.
    conversation->beginPost (prompt, owner.getHostSettings());
    activity.enter (conversation.get());

    // A conversation with an id is known to the service. Without one, `roundIds` decides: empty
    // means a wholly new conversation, while { "r1", "r2" } means a branch whose earlier rounds
    // the service already holds.
    if (conversation->id.isNotEmpty())
        sendRounds (conversation, choices);
    else if (conversation->roundIds.empty())
        createConversation (conversation, prompt, choices);
    else
        createBranch (conversation, choices);
}

void PromptPoster::redoLastPrompt (std::shared_ptr<ClientConversation> conversation)
{
    if (conversation == nullptr)
        return;

    auto last = conversation->getLastRound();

    if (last == nullptr)
        return;

    // The text is copied first because popLastRound() takes the round off the conversation, and
    // post() still needs the prompt afterwards.
    const auto prompt = last->prompt;
    // The pop must precede post(): a failed placeholder still counts as a pending answer, and
    // post() would return without sending anything.
    conversation->popLastRound();
    post (conversation, prompt);
}

void PromptPoster::retryRound (std::shared_ptr<ClientConversation> conversation, std::shared_ptr<ClientRound> round)
{
    if (round == nullptr)
        return;

    // A round with a parent failed only in its description; anything else failed as a
    // whole answer.
    if (round->parentRoundId.isNotEmpty())
        requestDescription (round, preferences.getVerbosity(), preferences.getModelChoices().description);
    else
        redoLastPrompt (std::move (conversation));
}

// The request under way is not stopped. Its callback still comes and takes the conversation out of
// `activity`; if the service was still making the conversation, sendRoundsIfStillPending() then
// posts nothing.
void PromptPoster::cancelLastRound (const std::shared_ptr<ClientConversation>& conversation)
{
    if (conversation != nullptr)
        conversation->popLastRound();
}

void PromptPoster::selectRound (const std::shared_ptr<ClientConversation>& conversation, const juce::String& roundId)
{
    if (conversation != nullptr && roundId != conversation->selectedRoundId)
        conversation->selectRound (roundId);
}

// `roundId` may refer to a string inside the round being removed or inside a view that is rebuilt,
// so the call passes a temporary copy that lasts until removeLocalRound() returns.
void PromptPoster::deleteLocalRound (const std::shared_ptr<ClientConversation>& conversation, const juce::String& roundId)
{
    // `conversation` holds it alive while its notification rebuilds the views that asked.
    if (conversation != nullptr)
        conversation->removeLocalRound (juce::String (roundId));
}

void PromptPoster::createConversation (std::shared_ptr<ClientConversation> conversation, const juce::String& prompt,
                                       const PostChoices& choices)
{
    std::weak_ptr<PromptPoster> weakPoster = weak_from_this();
    std::weak_ptr<ClientConversation> weakConversation = conversation;
    // `roundIds` is empty on this path, so the opening settings can only come from the first local
    // round; with no local round they are a void var.
    const auto openingSettings = conversation->rounds.empty() ? juce::var() : conversation->rounds.front()->settings;

    api.createEmptyConversation (
        product.productId, conversation->name, product.schema, product.schemaHash, product.systemMessage, prompt, openingSettings,
        HostSettingsExchange::welcomeText (false),
        [weakPoster, weakConversation, choices] (std::shared_ptr<Conversation> record, std::shared_ptr<Round> systemRecord) {
            // The two references are locked separately here, unlike in withBoth(): the system
            // round is worth caching even when the conversation has gone meanwhile.
            auto poster = weakPoster.lock();

            if (poster == nullptr)
                return;

            auto systemRound = ClientRound::server (poster->owner, systemRecord, std::nullopt);
            // Stored before the conversation learns the id, so that looking the id up finds this
            // round and does not make a loading one that must be fetched.
            poster->rounds.store (systemRound);

            if (auto c = weakConversation.lock())
            {
                // From here the conversation has its service id, so later prompts go straight to
                // sendRounds().
                c->becomeServiceConversation (record->id, record->name, ClientConversation::intentFromText (record->intent),
                                              systemRound->id);
                poster->applyIfSelected (*c);
                poster->sendRoundsIfStillPending (c, choices);
            }
        },
        [weakPoster, weakConversation] (std::optional<int>, std::optional<int>, const juce::String& message) {
            withBoth (weakPoster, weakConversation,
                      [&message] (PromptPoster& poster, ClientConversation& c) { poster.failPost (c, message); });
        });
}

// Requires a non-empty `roundIds`, which post() has checked; back() on an empty vector is
// undefined. With { "r1", "r2", "r3" } the service makes the branch with r3 as its head.
void PromptPoster::createBranch (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices)
{
    std::weak_ptr<PromptPoster> weakPoster = weak_from_this();
    std::weak_ptr<ClientConversation> weakConversation = conversation;

    api.createConversationWithHead (
        conversation->roundIds.back(), conversation->name,
        [weakPoster, weakConversation, choices] (std::shared_ptr<Conversation> record) {
            auto poster = weakPoster.lock();
            auto c = weakConversation.lock();

            if (poster == nullptr || c == nullptr)
                return;

            c->becomeServiceBranch (record->id, record->name);
            poster->sendRoundsIfStillPending (c, choices);
        },
        [weakPoster, weakConversation] (std::optional<int>, std::optional<int>, const juce::String& message) {
            withBoth (weakPoster, weakConversation,
                      [&message] (PromptPoster& poster, ClientConversation& c) { poster.failPost (c, message); });
        });
}

// Both ways settle the entry post() made in `activity`: sendRounds() leaves that to its callbacks,
// while the other way has no further callback and must leave here, or the server would stay busy.
void PromptPoster::sendRoundsIfStillPending (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices)
{
    // A placeholder dropped while the service made the conversation leaves nothing to post.
    if (conversation->isAnswerPending())
        sendRounds (conversation, choices);
    else
        activity.leave (conversation.get());
}

void PromptPoster::sendRounds (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices)
{
    std::weak_ptr<PromptPoster> weakPoster = weak_from_this();
    std::weak_ptr<ClientConversation> weakConversation = conversation;
    // The parent is the last round the service holds, and the local rounds follow it. With
    // `roundIds` { "r1", "r2" } and two local rounds, the request names r2 as parent and carries
    // both. An empty string means there is no parent.
    const auto parentRoundId = conversation->roundIds.empty() ? juce::String() : conversation->roundIds.back();

    // The new vector only converts the pointer type; the rounds themselves are shared with the
    // conversation, not copied.
    api.postRounds (
        conversation->id, parentRoundId,
        std::vector<std::shared_ptr<RoundContent>> (conversation->rounds.begin(), conversation->rounds.end()),
        choices.models.orchestrator, choices.models.worker,
        [weakPoster, weakConversation, choices] (std::vector<std::shared_ptr<Round>> records, ClientRound::Plan plan) {
            withBoth (weakPoster, weakConversation,
                      [&] (PromptPoster& poster, ClientConversation& c) { poster.takeAnswer (c, records, plan, choices); });
        },
        [weakPoster, weakConversation] (std::optional<int>, std::optional<int>, const juce::String& message) {
            withBoth (weakPoster, weakConversation,
                      [&message] (PromptPoster& poster, ClientConversation& c) { poster.failPost (c, message); });
        });
}

// Builds and caches every returned round first, then swaps them into the conversation by id, then
// updates the host. The order matters because takeAnsweredRounds() gets ids only, and the cache
// has to know them by then.
void PromptPoster::takeAnswer (ClientConversation& conversation, const std::vector<std::shared_ptr<Round>>& records,
                               const ClientRound::Plan& plan, const PostChoices& choices)
{
    // An answer without rounds would leave nothing in place of the prompt: it is a
    // failed post, and the prompt stays with the placeholder for a retry.
    if (records.empty())
    {
        // failPost() also leaves `activity`, so returning here does not skip that step.
        failPost (conversation, "The service answered the prompt with no rounds");
        return;
    }

    std::vector<juce::String> ids;
    juce::String answerId;

    for (auto& record : records)
    {
        auto round = ClientRound::server (owner, record, plan);
        rounds.store (round);
        ids.push_back (record->id);

        // The last assistant round wins: if a1 and a2 both have that role, `answerId` ends as a2.
        // With none it stays empty and the host keeps its settings.
        if (round->role == ClientRound::Role::assistant)
        {
            // Uses the choices captured at posting, so a preference changed while waiting does not
            // affect this answer. The request enters the round in `activity` on its own account.
            if (round->description.isEmpty())
                requestDescription (round, choices.verbosity, choices.models.description);

            answerId = round->id;
        }
    }

    conversation.takeAnsweredRounds (ids, answerId);

    if (answerId.isNotEmpty())
        applyIfSelected (conversation);

    // Comes last, when the description requests above have already entered their rounds, so the
    // end of the post does not hide work that is still running.
    activity.leave (&conversation);
}

void PromptPoster::failPost (ClientConversation& conversation, const juce::String& message)
{
    conversation.failPost (message);
    activity.leave (&conversation);
}

// Serves both a fresh answer and retryRound(). The caller's pointer is not kept: after the call
// the round lives on through its other holders, such as the cache, and a reply for a round that
// has gone is dropped.
void PromptPoster::requestDescription (std::shared_ptr<ClientRound> round, Verbosity level, std::optional<int> descriptionModel)
{
    round->beginDescription();
    activity.enter (round.get());

    std::weak_ptr<PromptPoster> weakPoster = weak_from_this();
    std::weak_ptr<ClientRound> weakRound = round;

    api.requestDescription (
        round->id, level, descriptionModel,
        [weakPoster, weakRound] (std::shared_ptr<Round> record) {
            withBoth (weakPoster, weakRound, [&record] (PromptPoster& poster, ClientRound& r) {
                r.takeDescription (record->description, modelInfoFromApiRound (poster.api, *record));
                poster.activity.leave (&r);
            });
        },
        [weakPoster, weakRound] (std::optional<int>, std::optional<int>, const juce::String& message) {
            withBoth (weakPoster, weakRound, [&message] (PromptPoster& poster, ClientRound& r) {
                // The round stays in place with its parent id, which is how retryRound() knows to
                // ask for the description alone.
                r.failDescription (message);
                poster.activity.leave (&r);
            });
        });
}

void PromptPoster::applyIfSelected (ClientConversation& conversation)
{
    // Compares addresses, not ids, since conversations the service has not made yet all have an
    // empty id. With nothing selected, get() is null and never matches.
    if (&conversation == conversations.getSelected().get())
        settings.applySelectedRound (conversation, false);
}
} // namespace ry
