#include "HostSettingsExchange.h"

#include "SettingsFilter.h"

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

/** `text` with every control character written as an escape, so that what a service
    names can neither break a log line nor reach a terminal as a command. */
juce::String withControlCharactersEscaped (const juce::String& text)
{
    juce::MemoryOutputStream out;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            out << "\\u" << juce::String::toHexString (static_cast<int> (c)).paddedLeft ('0', 4);
        else
            out << juce::String::charToString (c);
    }

    return out.toString();
}

/** One log line for all that one proposal lost: a service that sends thousands of
    unknown keys gets one line, not thousands. */
juce::String droppedSettingsLine (const juce::StringArray& dropped)
{
    constexpr int namedAtMost = 10;
    juce::StringArray named;

    for (int i = 0; i < juce::jmin (dropped.size(), namedAtMost); ++i)
        named.add (withControlCharactersEscaped (dropped[i].substring (0, 200)));

    auto line = "R.Y. assistant: " + juce::String (dropped.size()) + " proposed setting"
                + (dropped.size() == 1 ? " was" : "s were") + " not applied (" + named.joinIntoString ("; ");

    if (dropped.size() > namedAtMost)
        line << "; and " << (dropped.size() - namedAtMost) << " more";

    return line + ")";
}
} // namespace

const char* HostSettingsExchange::welcomeText (bool settingsModified) noexcept
{
    return settingsModified ? "Hi. I'm R.Y. Please describe how you would like me to change the sound..."
                            : "Hi. I'm R.Y. Please describe the sound you'd like to hear...";
}

HostSettingsExchange::HostSettingsExchange (HostBridge& h, const AssistantProduct& p, RoundCache& r, ConversationServices& o)
    : host (h), product (p), rounds (r), owner (o)
{
}

bool HostSettingsExchange::hostReported (const char* change)
{
    if (change == nullptr || applying.load())
        return false;

    ring.push (change);
    return true;
}

bool HostSettingsExchange::takeHostReports (ClientConversation* conversation)
{
    // A quarter of the ring per turn of the message thread: host threads that report
    // without pause refill the ring as fast as it drains, so an unbounded drain could
    // hold the thread for seconds. What is left is taken on the next turn, after the
    // messages queued meanwhile, into the same user-modifications round.
    constexpr int textsPerTurn = SettingsRing::numSlots / 4;
    ring.drain ([this] (const char* text) { pendingChanges.addIfNotAlreadyThere (hostText (text), false); }, textsPerTurn);
    const bool reportsLeft = ring.numUnread() > 0;

    if (conversation != nullptr && ! conversation->roundIds.empty() && conversation->roundIds.back().isNotEmpty())
    {
        std::shared_ptr<ClientRound> selectedLocal;

        for (auto& round : conversation->rounds)
            if (round->id == conversation->selectedRoundId)
                selectedLocal = round;

        if (selectedLocal != nullptr)
        {
            addDistinct (conversation->userModifications, pendingChanges);

            if (selectedLocal->parentRoundId.isEmpty())
            {
                selectedLocal->description = userModificationsHeading + conversation->userModifications.joinIntoString ("\n");
                selectedLocal->sendChanged();
            }
        }
        else
        {
            conversation->userModifications.clear();
            addDistinct (conversation->userModifications, pendingChanges);
            auto round = ClientRound::local (owner, ClientRound::Role::user, {}, owner.getHostSettings(),
                                             userModificationsHeading + conversation->userModifications.joinIntoString ("\n"));
            conversation->rounds.push_back (round);
            conversation->sendRoundsChanged();
            conversation->selectRound (round->id);
        }
    }

    pendingChanges.clear();
    markModified (true, conversation);
    return reportsLeft;
}

void HostSettingsExchange::markModified (bool isModified, ClientConversation* conversation)
{
    modified = isModified;

    if (conversation == nullptr || conversation->rounds.empty())
        return;

    auto& opening = conversation->rounds.front();

    if (opening->role == ClientRound::Role::system && opening->parentRoundId.isEmpty())
    {
        opening->description = welcomeText (isModified);
        opening->sendChanged();
    }
}

void HostSettingsExchange::applySelectedRound (ClientConversation& conversation, bool isNewConversation)
{
    if (conversation.selectedRoundId.isEmpty())
        return;

    std::shared_ptr<ClientRound> round;

    for (auto& local : conversation.rounds)
        if (local->id == conversation.selectedRoundId)
            round = local;

    if (round == nullptr)
        round = rounds.getRound (conversation.selectedRoundId, false);

    if (round->settings.isVoid() || applying.load())
        return;

    // Settings are an object of named values; an array (which juce::var also counts as
    // an object) cannot be, so it falls back to the defaults like any other non-object.
    const bool usable = round->settings.getDynamicObject() != nullptr;

    // Settings of local rounds came from this host (its defaults or what it reported);
    // everything else came from the service.
    const bool fromHost = ! usable || (round->parentRoundId.isEmpty() && ! rounds.contains (round->id));

    applying = true;
    setHostSettings (usable ? round->settings : product.defaultSettings, isNewConversation, fromHost);
    applying = false;
}

void HostSettingsExchange::setHostSettings (const juce::var& settings, bool isNewConversation, bool fromHost)
{
    if (fromHost)
    {
        host.setSettings (settings, isNewConversation);
        return;
    }

    juce::StringArray dropped;
    const auto admitted = filterSettingsBySchema (settings, product.schema, dropped);

    if (! dropped.isEmpty())
        juce::Logger::writeToLog (droppedSettingsLine (dropped));

    host.setSettings (admitted, isNewConversation);
}
} // namespace ry
