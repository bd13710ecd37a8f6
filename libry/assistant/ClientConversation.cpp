/*
 * Holds one conversation as two lists in sequence: the ids of rounds the service knows, then local
 * rounds kept only here. A post adds a local placeholder in beginPost; takeAnsweredRounds replaces
 * the local rounds by service ids, while failPost leaves them and sets the error. When the
 * selection moves through selectRound, the host's current settings are first saved into the local
 * round being left. Listeners are told after the state they ask about has changed.
 */
#include "ClientConversation.h"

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
    // Activity is tracked by bare address, so a conversation destroyed with a request in flight
    // has to take itself out.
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

    // Must run while selectedRoundId still names the old round; after the assignment the host's
    // settings would overwrite those of the newly selected one.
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
    storeInLocalRoundIfSelected (assistantServer.getHostSettings());
}

void ClientConversation::storeInLocalRoundIfSelected (const juce::var& hostSettings)
{
    // A selected service round matches nothing here, so its settings are left alone.
    for (auto& round : rounds)
    {
        if (round->id == selectedRoundId)
        {
            round->settings = hostSettings;
            return;
        }
    }
}

std::shared_ptr<ClientRound> ClientConversation::getLastRound() const
{
    // Local rounds follow the service's, so the service list counts only when there are none.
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
    // Erased before a new selection is sought, so selectLastRound cannot pick this round again.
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

    // With service ids {s, a} and a local round p, successive calls remove p, then a if it has a
    // parent; s, having none, stays.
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

bool ClientConversation::isAnswerPending() const
{
    // The placeholder from beginPost has the assistant role, so it marks a post under way for as
    // long as it is the last local round.
    return ! rounds.empty() && rounds.back()->role == ClientRound::Role::assistant;
}

void ClientConversation::beginPost (const juce::String& prompt, const juce::var& hostSettings)
{
    storeInLocalRoundIfSelected (hostSettings);
    rounds.push_back (ClientRound::local (assistantServer, ClientRound::Role::assistant, prompt, {}, "*generating settings"));
    sendRoundsChanged();
}

void ClientConversation::becomeServiceConversation (const juce::String& serviceId, const juce::String& serviceName,
                                                    UserIntent serviceIntent, const juce::String& systemRoundId)
{
    id = serviceId;
    name = serviceName;
    intent = serviceIntent;
    roundIds = { systemRoundId };

    // The opening round was the local stand-in for the system round; only the
    // placeholder of the post under way is left to post.
    const auto pending = isAnswerPending() ? rounds.back() : nullptr;
    rounds.clear();

    if (pending != nullptr)
        rounds.push_back (pending);

    // Set directly, not through selectRound: the local opening round is gone, so there is nowhere
    // to save the host's settings, and listeners hear only that the rounds changed.
    selectedRoundId = systemRoundId;
    sendRoundsChanged();
}

void ClientConversation::becomeServiceBranch (const juce::String& serviceId, const juce::String& serviceName)
{
    id = serviceId;
    name = serviceName;
    sendRoundsChanged();
}

void ClientConversation::takeAnsweredRounds (const std::vector<juce::String>& answeredIds, const juce::String& selectedId)
{
    // Service ids {s} and local rounds {p} with answers {u, a} become {s, u, a} and an empty list,
    // after which isAnswerPending is false.
    roundIds.insert (roundIds.end(), answeredIds.begin(), answeredIds.end());
    rounds.clear();

    if (selectedId.isNotEmpty())
        selectedRoundId = selectedId;

    sendRoundsChanged();
}

void ClientConversation::failPost (const juce::String& message)
{
    // The placeholder stays in the list, so isAnswerPending remains true until the round is
    // removed; popLastRound does that and clears the error too.
    error = message;
    sendErrorChanged();
}
} // namespace ry
