// The settings exchange between the host and the conversations of RyAssistantServer.

#include "RyAssistantServer.h"

namespace ry
{
namespace
{
const juce::String userModificationsHeading = "*user modifications:*\n";

void addDistinct (juce::StringArray& list, const juce::StringArray& texts)
{
    for (auto& text : texts)
        list.addIfNotAlreadyThere (text, false);
}
} // namespace

void RyAssistantServer::settingsChangedExternally()
{
    // A quarter of the ring per turn of the message thread: host threads that report
    // without pause refill the ring as fast as it drains, so an unbounded drain could
    // hold the thread for seconds. What is left is taken on the next turn, after the
    // messages queued meanwhile, into the same user-modifications round.
    constexpr int textsPerTurn = SettingsRing::numSlots / 4;
    settingsRing.drain ([this] (const char* text) { pendingSettingsChanges.addIfNotAlreadyThere (hostText (text), false); },
                        textsPerTurn);

    if (settingsRing.numUnread() > 0)
        triggerAsyncUpdate();

    auto conversation = selectedConversation;

    if (conversation != nullptr && ! conversation->roundIds.empty() && conversation->roundIds.back().isNotEmpty())
    {
        std::shared_ptr<ClientRound> selectedLocal;

        for (auto& round : conversation->rounds)
            if (round->id == conversation->selectedRoundId)
                selectedLocal = round;

        if (selectedLocal != nullptr)
        {
            addDistinct (conversation->userModifications, pendingSettingsChanges);

            if (selectedLocal->parentRoundId.isEmpty())
            {
                selectedLocal->description = userModificationsHeading + conversation->userModifications.joinIntoString ("\n");
                selectedLocal->sendChanged();
            }
        }
        else
        {
            conversation->userModifications.clear();
            addDistinct (conversation->userModifications, pendingSettingsChanges);
            auto round = ClientRound::local (*this, ClientRound::Role::user, {}, getHostSettings(),
                                             userModificationsHeading + conversation->userModifications.joinIntoString ("\n"));
            conversation->rounds.push_back (round);
            conversation->sendRoundsChanged();
            conversation->selectRound (round->id);
        }
    }

    pendingSettingsChanges.clear();
    markSettingsModified (true);
}

void RyAssistantServer::markSettingsModified (bool modified)
{
    settingsModified = modified;

    if (selectedConversation == nullptr || selectedConversation->rounds.empty())
        return;

    auto& opening = selectedConversation->rounds.front();

    if (opening->role == ClientRound::Role::system && opening->parentRoundId.isEmpty())
    {
        opening->description = modified ? WelcomeTextModify : WelcomeText;
        opening->sendChanged();
    }
}

void RyAssistantServer::loadSelectedRoundSettings (ClientConversation& conversation, bool isNewConversation)
{
    if (conversation.selectedRoundId.isEmpty())
        return;

    std::shared_ptr<ClientRound> round;

    for (auto& local : conversation.rounds)
        if (local->id == conversation.selectedRoundId)
            round = local;

    if (round == nullptr)
        round = getRound (conversation.selectedRoundId, false);

    if (round->settings.isVoid() || applyingSettings.load())
        return;

    // Settings are an object of named values; an array (which juce::var also counts as
    // an object) cannot be, so it falls back to the defaults like any other non-object.
    const bool usable = round->settings.getDynamicObject() != nullptr;

    // Settings of local rounds came from this host (its defaults or what it reported);
    // everything else came from the service.
    const bool fromHost = ! usable || (round->parentRoundId.isEmpty() && roundsById.find (round->id) == roundsById.end());

    applyingSettings = true;
    setHostSettings (usable ? round->settings : defaultSettings, isNewConversation, fromHost);
    applyingSettings = false;
}
} // namespace ry
