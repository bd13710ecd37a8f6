#pragma once

#include "AssistantProduct.h"
#include "ClientConversation.h"
#include "HostSettingsExchange.h"
#include "RoundCache.h"

#include <RyApi.h>

#include <functional>
#include <memory>
#include <vector>

namespace ry
{
/** The user's conversations as the window lists them, newest made here first and then
    the service's pages in its order, and the selected one, whose selected round's
    settings reach the host. Always held by std::shared_ptr; its requests hold only weak
    references. Message thread. */
class ConversationList : public ClientConversation::Listener, public std::enable_shared_from_this<ConversationList>
{
public:
    /** What the owner is told of; each called on the message thread. */
    struct Notices
    {
        std::function<void()> conversationsChanged;
        std::function<void()> selectionChanged;
    };

    /** Where paging through the user's conversations stands. */
    struct Listing
    {
        bool hasMore = true;
        bool fetching = false;
        juce::String nextLink;
    };

    /** `owner` is what the conversations and rounds it makes belong to. */
    ConversationList (RyApi& api, const AssistantProduct& product, ConversationServices& owner, HostSettingsExchange& settings,
                      RoundCache& rounds, Notices notices);
    ~ConversationList() override;

    const std::vector<std::shared_ptr<ClientConversation>>& getAll() const noexcept { return conversations; }
    const std::shared_ptr<ClientConversation>& getSelected() const noexcept { return selected; }
    Listing getListing() const { return listing; }

    /** Asks for the next page of the user's conversations, unless one is on its way or
        the list has ended. */
    void fetchMore();
    /** Takes a page of the service's conversation list as a list request brings it
        (`followed`: the link that asked for it): new entries are appended, and the list
        ends at an empty link, a link back at `followed` or a page with nothing new. */
    void takePage (const std::vector<std::shared_ptr<Conversation>>& records, const juce::String& link,
                   const juce::String& followed);

    /** Opens a conversation of its own opening round, on `settings` (void: the
        defaults), in front of the others and selects it; `modified` says whether the
        host's settings differ from the defaults. */
    void openNew (bool modified, const juce::String& name, const juce::var& settings, bool loadSettings);
    /** Selects the conversation; its rounds are fetched, and with loadSettings the
        selected round's settings reach the host. */
    void select (std::shared_ptr<ClientConversation> conversation, bool isNewConversation, bool loadSettings);
    /** Starts a new conversation with the rounds of `from` up to and including `roundId`,
        and selects it; a conversation the service does not know yet gives none. */
    void branch (const std::shared_ptr<ClientConversation>& from, const juce::String& roundId);
    /** Removes the conversation from the list; returns whether it was the selected one
        (which stays selected until the caller selects another). */
    bool remove (const std::shared_ptr<ClientConversation>& conversation);

private:
    void append (std::shared_ptr<ClientConversation> conversation, bool isNewConversation, bool loadSettings);

    void conversationRoundsChanged (ClientConversation&) override {}
    void conversationSelectedRoundChanged (ClientConversation& conversation) override;
    void conversationErrorChanged (ClientConversation&) override {}

    RyApi& api;
    const AssistantProduct& product;
    ConversationServices& owner;
    HostSettingsExchange& settings;
    RoundCache& rounds;
    Notices notices;
    std::vector<std::shared_ptr<ClientConversation>> conversations;
    std::shared_ptr<ClientConversation> selected;
    Listing listing;

    JUCE_DECLARE_NON_COPYABLE (ConversationList)
};
} // namespace ry
