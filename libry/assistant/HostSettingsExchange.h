#pragma once

#include "AssistantProduct.h"
#include "ClientConversation.h"
#include "HostBridge.h"
#include "RoundCache.h"
#include "SettingsRing.h"

#include <atomic>

namespace ry
{
/** The settings between the host and the conversations: the host's reported changes,
    queued from any thread and taken on the message thread into the selected
    conversation's user-modifications round; the settings of a selected round applied to
    the host (a service's proposal first reduced to what the schema admits); and whether
    the host's settings differ from the conversation's opening ones, which the opening
    round's welcome text tells. Message thread unless a function says otherwise. */
class HostSettingsExchange
{
public:
    /** The opening round's text, as the host's settings are the defaults or not. */
    static const char* welcomeText (bool settingsModified) noexcept;

    /** `owner` is what the rounds it makes belong to. */
    HostSettingsExchange (HostBridge& host, const AssistantProduct& product, RoundCache& rounds, ConversationServices& owner);

    /** Queues the host's report of a change; false (nothing queued) while the exchange
        is applying settings itself, whose echo is not the user's. Any thread. */
    bool hostReported (const char* change);
    /** Takes a share of the queued reports into the selected conversation (none: they
        only mark the settings modified). Returns true when reports are left for
        another turn. */
    bool takeHostReports (ClientConversation* selected);
    std::uint64_t numUnreadReports() const noexcept { return ring.numUnread(); }

    /** Marks the host's settings as modified or not; the selected conversation's
        opening round says so. */
    void markModified (bool modified, ClientConversation* selected);
    bool isModified() const noexcept { return modified.load(); }

    /** Applies the selected round's settings to the host: a round without settings
        changes nothing, one whose settings are no object gives the defaults. */
    void applySelectedRound (ClientConversation& conversation, bool isNewConversation);

    const juce::var& getDefaultSettings() const noexcept { return product.defaultSettings; }

private:
    /** Applies settings to the host. Settings that did not come from the host itself
        are first reduced to what the schema admits (see filterSettingsBySchema); what
        is dropped is logged by key, never by value. */
    void setHostSettings (const juce::var& settings, bool isNewConversation, bool fromHost);

    HostBridge& host;
    const AssistantProduct& product;
    RoundCache& rounds;
    ConversationServices& owner;
    SettingsRing ring;
    juce::StringArray pendingChanges;
    std::atomic<bool> applying { false };
    std::atomic<bool> modified { true };

    JUCE_DECLARE_NON_COPYABLE (HostSettingsExchange)
};
} // namespace ry
