/*
 * Keeps the listed conversations and the one selected among them, and fills the list page by page
 * from the service. New and branched conversations go through append, which puts them in front and
 * selects them. Selecting moves this object's listener registration from the old conversation to
 * the new one, so later round selections there pass their settings on to the host. Owners learn of
 * changes through the two notices, sent after the state has been updated.
 */
#include "ConversationList.h"

#include <algorithm>
#include <unordered_set>

namespace ry
{
ConversationList::ConversationList (RyApi& a, const AssistantProduct& p, ConversationServices& o, HostSettingsExchange& s,
                                    RoundCache& r, Notices toTell)
    : api (a), product (p), owner (o), settings (s), rounds (r), notices (std::move (toTell))
{
}

ConversationList::~ConversationList()
{
    // The conversation is shared and may outlive the list, so it must not keep a listener that is
    // gone.
    if (selected != nullptr)
        selected->removeListener (this);
}

void ConversationList::fetchMore()
{
    if (! listing.hasMore || listing.fetching)
        return;

    // Set before the request goes out, so a second call made while it is under way asks for
    // nothing.
    listing.fetching = true;
    // The list must already be held by a shared_ptr here; otherwise the weak reference is empty
    // and the answer is dropped with the fetching mark still set.
    std::weak_ptr<ConversationList> weak = weak_from_this();

    api.listConversations (
        product.productId, product.schemaHash, listing.nextLink, 20,
        [weak, followed = listing.nextLink] (std::vector<std::shared_ptr<Conversation>> records, juce::String link) {
            if (auto list = weak.lock())
                list->takePage (records, link, followed);
        },
        [weak] (std::optional<int>, std::optional<int>, const juce::String&) {
            // hasMore and nextLink stay as they were, so the next fetchMore asks for the same page
            // again.
            if (auto list = weak.lock())
                list->listing.fetching = false;
        });
}

void ConversationList::takePage (const std::vector<std::shared_ptr<Conversation>>& records, const juce::String& link,
                                 const juce::String& followed)
{
    // A conversation made here and created on the service meanwhile, or one a shifted
    // page repeats, is already listed: one entry per service id. The ids are looked up in
    // a set, so a page costs its own length, not the list's times the page's.
    std::unordered_set<juce::String, StringHash> listed;

    for (auto& c : conversations)
        if (c->id.isNotEmpty())
            listed.insert (c->id);

    bool broughtSomethingNew = false;

    for (auto& record : records)
    {
        // The insert fails for an id already in the set, which also catches a record repeated
        // within this page. Records with an empty id are not compared and are appended as they
        // come.
        if (record->id.isNotEmpty() && ! listed.insert (record->id).second)
            continue;

        broughtSomethingNew = true;

        conversations.push_back (std::make_shared<ClientConversation> (
            owner, record->id, record->name, ClientConversation::intentFromText (record->intent), record->roundIds,
            std::vector<std::shared_ptr<ClientRound>>(), record->modifiedAt));
    }

    // A service that points back at the page it just gave, or whose page holds nothing
    // new, has no more to give: following it again would ask without end.
    listing.nextLink = link;
    // With followed "p2", a link "p3" and one new record go on; a link "p2", an empty link, or a
    // page of known ids ends the list. The listing is settled before the notice, so an owner may
    // call fetchMore from it.
    listing.hasMore = link.isNotEmpty() && link != followed && broughtSomethingNew;
    listing.fetching = false;
    notices.conversationsChanged();
}

void ConversationList::openNew (bool modified, const juce::String& name, const juce::var& conversationSettings, bool loadSettings)
{
    const auto openingSettings = conversationSettings.isVoid() ? settings.getDefaultSettings() : conversationSettings;
    // Must come before the opening round is made, because the welcome text depends on isModified.
    // The conversation passed is the one selected until now.
    settings.markModified (modified, selected.get());

    auto opening = ClientRound::local (owner, ClientRound::Role::system, {}, openingSettings,
                                       HostSettingsExchange::welcomeText (settings.isModified()));
    auto conversation = std::make_shared<ClientConversation> (
        owner, juce::String(), name, ClientConversation::UserIntent::none, std::vector<juce::String>(),
        std::vector<std::shared_ptr<ClientRound>> { opening }, ClientConversation::DistantFuture);
    append (conversation, true, loadSettings);
}

void ConversationList::append (std::shared_ptr<ClientConversation> conversation, bool isNewConversation, bool loadSettings)
{
    conversations.insert (conversations.begin(), conversation);
    select (conversation, isNewConversation, loadSettings);
    notices.conversationsChanged();
}

void ConversationList::select (std::shared_ptr<ClientConversation> conversation, bool isNewConversation, bool loadSettings)
{
    if (selected != nullptr)
    {
        // The old conversation's selected local round takes the host's settings before the new
        // selection can overwrite them; done later, it would store the new conversation's settings
        // instead. Selecting the same conversation again is fine: the listener is removed and
        // added back once.
        selected->updateLocalRoundIfSelected();
        selected->removeListener (this);
    }

    selected = conversation;

    if (conversation != nullptr)
    {
        conversation->addListener (this);

        // Asks for each stored round now, so those not yet cached are on their way before a view
        // needs them.
        for (auto roundId : conversation->roundIds)
            rounds.getRound (roundId, true);

        if (loadSettings)
            settings.applySelectedRound (*conversation, isNewConversation);
    }

    notices.selectionChanged();
}

void ConversationList::branch (const std::shared_ptr<ClientConversation>& from, const juce::String& roundId)
{
    // Only a conversation the service knows has rounds to branch from.
    if (from == nullptr || from->id.isEmpty())
        return;

    // "Mix" becomes "Mix copy", and a branch of "Mix copy" keeps that name. The cut comes last, so
    // the suffix cannot push the name past 256 characters.
    auto name = from->name.endsWith ("copy") ? from->name : from->name + " copy";
    name = name.substring (0, 256);
    std::vector<juce::String> ids;

    for (auto& id : from->roundIds)
    {
        ids.push_back (id);

        // The test follows the push, so the chosen round is included: from a, b, c with b chosen
        // the branch gets a, b. An id that is not found copies all of them. Local rounds are not
        // carried over.
        if (id == roundId)
            break;
    }

    auto copy =
        std::make_shared<ClientConversation> (owner, juce::String(), name, from->intent, ids,
                                              std::vector<std::shared_ptr<ClientRound>>(), ClientConversation::DistantFuture);
    // Appending selects it: the settings of its last round reach the host once.
    append (copy, false, true);
}

bool ConversationList::remove (const std::shared_ptr<ClientConversation>& conversation)
{
    const bool wasSelected = conversation == selected;
    conversations.erase (std::remove (conversations.begin(), conversations.end(), conversation), conversations.end());
    notices.conversationsChanged();
    // The selected pointer still holds the conversation and its listener registration stays, so
    // the caller has to select another, or null, to let it go.
    return wasSelected;
}

void ConversationList::conversationSelectedRoundChanged (ClientConversation& conversation)
{
    if (selected.get() == &conversation)
        settings.applySelectedRound (conversation, false);
}
} // namespace ry
