// Prompt posting and the round cache of RyAssistantServer.

#include "RyAssistantServer.h"

namespace ry
{
namespace
{
/** Runs `fn` with the server and the conversation when both still exist. */
template <typename Fn>
void withBoth (const std::weak_ptr<RyAssistantServer>& weakServer, const std::weak_ptr<ClientConversation>& weakConversation,
               Fn&& fn)
{
    auto server = weakServer.lock();
    auto conversation = weakConversation.lock();

    if (server != nullptr && conversation != nullptr)
        fn (*server, *conversation);
}

struct PostChoices
{
    Verbosity verbosity;
    std::optional<int> orchestratorModelId, workerModelId, descriptionModelId;
};
} // namespace

std::function<void()> RyAssistantServer::postWhenCreated (std::shared_ptr<ClientConversation> conversation,
                                                          const juce::String& prompt)
{
    // The choices of the moment of posting, not of the moment the service answers.
    const PostChoices choices { verbosity, orchestratorModelId, workerModelId, descriptionModelId };
    std::weak_ptr<ClientConversation> weak = conversation;

    return [weak, prompt, choices] {
        if (auto c = weak.lock())
            c->post (prompt, choices.verbosity, choices.orchestratorModelId, choices.workerModelId, choices.descriptionModelId);
    };
}

void RyAssistantServer::post (const juce::String& prompt)
{
    if (selectedConversation == nullptr)
        return;

    if (selectedConversation->id.isNotEmpty())
        selectedConversation->post (prompt, verbosity, orchestratorModelId, workerModelId, descriptionModelId);
    else
        postConversation (selectedConversation, prompt, postWhenCreated (selectedConversation, prompt));
}

void RyAssistantServer::redoLastPrompt (std::shared_ptr<ClientConversation> conversation)
{
    if (conversation == nullptr)
        return;

    auto last = conversation->getLastRound();

    if (last == nullptr)
        return;

    const auto prompt = last->prompt;
    conversation->popLastRound();

    if (conversation->id.isNotEmpty())
        conversation->post (prompt, verbosity, orchestratorModelId, workerModelId, descriptionModelId);
    else
        postConversation (conversation, prompt, postWhenCreated (conversation, prompt));
}

void RyAssistantServer::retryRound (std::shared_ptr<ClientConversation> conversation, std::shared_ptr<ClientRound> round)
{
    if (round == nullptr)
        return;

    // A round with a parent failed only in its description; anything else failed as a
    // whole answer.
    if (round->parentRoundId.isNotEmpty())
        round->generateDescription (verbosity, descriptionModelId);
    else
        redoLastPrompt (std::move (conversation));
}

void RyAssistantServer::cancelLastRound (std::shared_ptr<ClientConversation> conversation)
{
    if (conversation != nullptr)
        conversation->popLastRound();
}

void RyAssistantServer::selectRound (std::shared_ptr<ClientConversation> conversation, const juce::String& roundId)
{
    if (conversation != nullptr && roundId != conversation->selectedRoundId)
        conversation->selectRound (roundId);
}

void RyAssistantServer::deleteLocalRound (std::shared_ptr<ClientConversation> conversation, const juce::String& roundId)
{
    // `conversation` holds it alive while its notification rebuilds the views that asked.
    if (conversation != nullptr)
        conversation->removeLocalRound (juce::String (roundId));
}

void RyAssistantServer::postConversation (std::shared_ptr<ClientConversation> conversation, const juce::String& prompt,
                                          std::function<void()> onPosted)
{
    conversation->updateLocalRoundIfSelected();
    conversation->pushLocalAssistantRound (prompt);
    enterActivity (conversation.get());

    if (conversation->roundIds.empty())
        postEmptyConversation (conversation, prompt, std::move (onPosted));
    else
        postNonEmptyConversation (conversation, prompt, std::move (onPosted));
}

void RyAssistantServer::postEmptyConversation (std::shared_ptr<ClientConversation> conversation, const juce::String& prompt,
                                               std::function<void()> onPosted)
{
    std::weak_ptr<RyAssistantServer> weakServer = weak_from_this();
    std::weak_ptr<ClientConversation> weakConversation = conversation;
    const auto openingSettings = conversation->rounds.empty() ? juce::var() : conversation->rounds.front()->settings;

    api.createEmptyConversation (
        productId, conversation->name, schema, schemaHash, systemMessage, prompt, openingSettings, WelcomeText,
        [weakServer, weakConversation, onPosted] (std::shared_ptr<Conversation> record, std::shared_ptr<Round> systemRecord) {
            auto server = weakServer.lock();

            if (server == nullptr)
                return;

            auto systemRound = ClientRound::server (*server, systemRecord, std::nullopt);
            server->storeRound (systemRound);

            auto c = weakConversation.lock();

            if (c == nullptr)
                return;

            server->leaveActivity (c.get());
            c->id = record->id;
            c->name = record->name;
            c->intent = ClientConversation::intentFromText (record->intent);
            c->roundIds = { systemRound->id };
            c->rounds.clear();
            c->sendRoundsChanged();
            c->selectRound (systemRound->id);
            onPosted();
        },
        [weakServer, weakConversation] (std::optional<int>, std::optional<int>, const juce::String& message) {
            withBoth (weakServer, weakConversation, [&message] (RyAssistantServer& server, ClientConversation& c) {
                c.error = message;
                c.sendErrorChanged();
                server.leaveActivity (&c);
            });
        });
}

void RyAssistantServer::postNonEmptyConversation (std::shared_ptr<ClientConversation> conversation, const juce::String&,
                                                  std::function<void()> onPosted)
{
    std::weak_ptr<RyAssistantServer> weakServer = weak_from_this();
    std::weak_ptr<ClientConversation> weakConversation = conversation;

    api.createConversationWithHead (
        conversation->roundIds.back(), conversation->name,
        [weakServer, weakConversation, onPosted] (std::shared_ptr<Conversation> record) {
            withBoth (weakServer, weakConversation, [&] (RyAssistantServer& server, ClientConversation& c) {
                server.leaveActivity (&c);
                c.id = record->id;
                c.name = record->name;

                if (! c.rounds.empty())
                    c.rounds.pop_back();

                c.sendRoundsChanged();
                onPosted();
            });
        },
        [weakServer, weakConversation] (std::optional<int>, std::optional<int>, const juce::String& message) {
            // The branch path leaves the activity set before it shows the error.
            withBoth (weakServer, weakConversation, [&message] (RyAssistantServer& server, ClientConversation& c) {
                server.leaveActivity (&c);
                c.error = message;
                c.sendErrorChanged();
            });
        });
}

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
    roundsById[roundId] = loading;

    if (fetch)
        fetchRound (loading);

    return loading;
}

void RyAssistantServer::storeRound (std::shared_ptr<ClientRound> round)
{
    roundsById[round->id] = round;
}

void RyAssistantServer::fetchRound (std::shared_ptr<ClientRound> round)
{
    roundsFailedToFetch.erase (round->id);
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
                r->sendChanged();
            }

            if (auto server = weakServer.lock())
            {
                server->roundsBeingFetched.erase (roundId);

                if (auto selected = server->selectedConversation; selected != nullptr && selected->selectedRoundId == roundId)
                    server->loadSelectedRoundSettings (*selected, false);
            }
        },
        [weakServer, roundId] (std::optional<int>, std::optional<int>, const juce::String&) {
            if (auto server = weakServer.lock())
            {
                server->roundsBeingFetched.erase (roundId);
                server->roundsFailedToFetch.insert (roundId);
            }
        });
}
} // namespace ry
