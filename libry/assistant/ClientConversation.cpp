#include "ClientConversation.h"

#include <RyApi.h>

#include <algorithm>

namespace ry
{
const juce::Time ClientConversation::DistantFuture = juce::Time::fromISO8601 ("3000-01-01T00:00:00.000Z");

ClientConversation::ClientConversation (ConversationServices& owner, const juce::String& conversationId, const juce::String& n,
                                        UserIntent i, const std::vector<juce::String>& ids,
                                        const std::vector<std::shared_ptr<ClientRound>>& localRounds, juce::Time modified)
    : assistantServer (owner), id (conversationId), name (n), intent (i), roundIds (ids), rounds (localRounds),
      modifiedAt (modified)
{
    selectLastRound();
}

ClientConversation::~ClientConversation()
{
    assistantServer.leaveActivity (this);
}

ClientConversation::UserIntent ClientConversation::intentFromText (const juce::String& text)
{
    if (text == "create")
        return UserIntent::create;

    if (text == "modify")
        return UserIntent::modify;

    return UserIntent::none;
}

void ClientConversation::sendRoundsChanged()
{
    listeners.call ([this] (Listener& l) { l.conversationRoundsChanged (*this); });
}

void ClientConversation::sendSelectedRoundChanged()
{
    listeners.call ([this] (Listener& l) { l.conversationSelectedRoundChanged (*this); });
}

void ClientConversation::sendErrorChanged()
{
    listeners.call ([this] (Listener& l) { l.conversationErrorChanged (*this); });
}

void ClientConversation::selectRound (const juce::String& roundId)
{
    if (roundId == selectedRoundId)
        return;

    updateLocalRoundIfSelected();
    selectedRoundId = roundId;
    sendSelectedRoundChanged();
}

void ClientConversation::selectLastRound()
{
    const auto last = getLastRoundId();

    if (last.isNotEmpty())
        selectRound (last);
}

void ClientConversation::updateLocalRoundIfSelected()
{
    for (auto& round : rounds)
    {
        if (round->id == selectedRoundId)
        {
            round->settings = assistantServer.getHostSettings();
            return;
        }
    }
}

std::shared_ptr<ClientRound> ClientConversation::getLastRound() const
{
    if (! rounds.empty())
        return rounds.back();

    if (! roundIds.empty())
        return assistantServer.getRound (roundIds.back(), false);

    return nullptr;
}

juce::String ClientConversation::getLastRoundId() const
{
    if (! rounds.empty())
        return rounds.back()->id;

    return roundIds.empty() ? juce::String() : roundIds.back();
}

void ClientConversation::removeLocalRound (const juce::String& roundId)
{
    const auto it = std::find_if (rounds.begin(), rounds.end(), [&roundId] (auto& r) { return r->id == roundId; });

    if (it == rounds.end())
        return;

    const auto wasSelected = selectedRoundId == roundId;
    rounds.erase (it);

    if (wasSelected)
        selectLastRound();

    sendRoundsChanged();
}

void ClientConversation::popLastRound()
{
    error = {};
    sendErrorChanged();

    auto last = getLastRound();

    if (last == nullptr)
        return;

    const bool wasSelected = last->id == selectedRoundId;

    if (! rounds.empty())
    {
        rounds.pop_back();
    }
    else if (last->parentRoundId.isNotEmpty())
    {
        roundIds.pop_back();
    }
    else
    {
        // Neither a local round nor a service round with a parent: the lists stay whole.
        return;
    }

    if (wasSelected)
        selectLastRound();

    sendRoundsChanged();
}

void ClientConversation::pushLocalAssistantRound (const juce::String& prompt)
{
    rounds.push_back (ClientRound::local (assistantServer, ClientRound::Role::assistant, prompt, {}, "*generating settings"));
    sendRoundsChanged();
}

void ClientConversation::post (const juce::String& prompt, Verbosity verbosity, std::optional<int> orchestratorModelId,
                               std::optional<int> workerModelId, std::optional<int> descriptionModelId)
{
    if (! rounds.empty() && rounds.back()->role == ClientRound::Role::assistant)
        return;

    updateLocalRoundIfSelected();
    pushLocalAssistantRound (prompt);
    assistantServer.enterActivity (this);

    std::weak_ptr<ClientConversation> weak = weak_from_this();
    const auto parentRoundId = roundIds.empty() ? juce::String() : roundIds.back();

    assistantServer.getApi().postRounds (
        id, parentRoundId, std::vector<std::shared_ptr<RoundContent>> (rounds.begin(), rounds.end()), orchestratorModelId,
        workerModelId,
        [weak, verbosity, descriptionModelId] (std::vector<std::shared_ptr<Round>> records, ClientRound::Plan plan) {
            auto conversation = weak.lock();

            if (conversation == nullptr)
                return;

            auto& server = conversation->assistantServer;

            // An answer without rounds would leave nothing in place of the prompt: it is a
            // failed post, and the prompt stays with the placeholder for a retry.
            if (records.empty())
            {
                conversation->error = "The service answered the prompt with no rounds";
                conversation->sendErrorChanged();
                server.leaveActivity (conversation.get());
                return;
            }

            for (auto& record : records)
            {
                auto round = ClientRound::server (server, record, plan);
                server.storeRound (round);
                conversation->roundIds.push_back (record->id);

                if (round->role == ClientRound::Role::assistant)
                {
                    if (round->description.isEmpty())
                        round->generateDescription (verbosity, descriptionModelId);

                    conversation->selectRound (round->id);
                }
            }

            conversation->rounds.clear();
            conversation->sendRoundsChanged();
            server.leaveActivity (conversation.get());
        },
        [weak] (std::optional<int>, std::optional<int>, const juce::String& message) {
            if (auto conversation = weak.lock())
            {
                conversation->error = message;
                conversation->sendErrorChanged();
                conversation->assistantServer.leaveActivity (conversation.get());
            }
        });
}
} // namespace ry
