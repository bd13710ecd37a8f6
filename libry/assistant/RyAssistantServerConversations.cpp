// The account data, the conversation list and the selection of RyAssistantServer.

#include "RyAssistantServer.h"

#include <algorithm>
#include <unordered_set>

namespace ry
{
void RyAssistantServer::fetchUser()
{
    userRetry.stopTimer();

    if (user != nullptr)
        return;

    const auto expectedUserId = api.getAuth()->getCurrentUserId();
    std::weak_ptr<RyAssistantServer> weak = weak_from_this();

    api.getMe (
        [weak] (std::shared_ptr<User> record) {
            auto server = weak.lock();

            if (server == nullptr)
                return;

            // An answer for a user who has signed out meanwhile is not this session's.
            const auto auth = server->api.getAuth();

            if (auth->getSession() != nullptr && record != nullptr && record->id == auth->getCurrentUserId())
            {
                server->userFetchFailures = 0;
                server->user = record;
                server->sendUserChanged();
                server->clearError();
            }
        },
        [weak, expectedUserId] (std::optional<int>, std::optional<int>, const juce::String& message) {
            auto server = weak.lock();

            if (server == nullptr || server->api.getAuth()->getCurrentUserId() != expectedUserId)
                return;

            server->user = nullptr;
            server->sendUserChanged();
            server->errorText = message;
            server->sendErrorChanged();

            // The timer belongs to the server, so its call never outlives it.
            auto* s = server.get();
            s->userRetry.onTime = [s] {
                if (s->user == nullptr && s->api.getAuth()->getSessionState() == Auth::SessionState::signedIn)
                    s->fetchUser();
            };
            s->userRetry.startTimer (juce::jmin (60000, 1000 << juce::jmin (s->userFetchFailures++, 6)));
        });
}

void RyAssistantServer::fetchModels()
{
    // The API object fills its model cache, which names the models of rounds.
    api.listModels (
        productId, [] (std::vector<std::shared_ptr<Model>>, int, int, int) {},
        [] (std::optional<int>, std::optional<int>, const juce::String&) {});
}

void RyAssistantServer::fetchMoreConversations()
{
    if (! hasMoreConversations || fetchingConversations)
        return;

    fetchingConversations = true;
    std::weak_ptr<RyAssistantServer> weak = weak_from_this();

    api.listConversations (
        productId, schemaHash, nextConversationsLink, 20,
        [weak, followed = nextConversationsLink] (std::vector<std::shared_ptr<Conversation>> records, juce::String link) {
            if (auto server = weak.lock())
                server->takeConversationPage (records, link, followed);
        },
        [weak] (std::optional<int>, std::optional<int>, const juce::String&) {
            if (auto server = weak.lock())
                server->fetchingConversations = false;
        });
}

void RyAssistantServer::takeConversationPage (const std::vector<std::shared_ptr<Conversation>>& records, const juce::String& link,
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
        if (record->id.isNotEmpty() && ! listed.insert (record->id).second)
            continue;

        broughtSomethingNew = true;

        conversations.push_back (std::make_shared<ClientConversation> (
            *this, record->id, record->name, ClientConversation::intentFromText (record->intent), record->roundIds,
            std::vector<std::shared_ptr<ClientRound>>(), record->modifiedAt));
    }

    // A service that points back at the page it just gave, or whose page holds nothing
    // new, has no more to give: following it again would ask without end.
    nextConversationsLink = link;
    hasMoreConversations = link.isNotEmpty() && link != followed && broughtSomethingNew;
    fetchingConversations = false;
    sendConversationsChanged();
}

void RyAssistantServer::startNewConversation (bool modified, const juce::String& name, const juce::var& settings,
                                              bool loadSettings)
{
    if (generatingExamples)
        return;

    const auto conversationSettings = settings.isVoid() ? defaultSettings : settings;
    markSettingsModified (modified);

    auto opening = ClientRound::local (*this, ClientRound::Role::system, {}, conversationSettings,
                                       settingsModified.load() ? WelcomeTextModify : WelcomeText);
    auto conversation = std::make_shared<ClientConversation> (
        *this, juce::String(), name, ClientConversation::UserIntent::none, std::vector<juce::String>(),
        std::vector<std::shared_ptr<ClientRound>> { opening }, ClientConversation::DistantFuture);
    appendConversation (conversation, true, loadSettings);
}

void RyAssistantServer::appendConversation (std::shared_ptr<ClientConversation> conversation, bool isNewConversation,
                                            bool loadSettings)
{
    conversations.insert (conversations.begin(), conversation);
    setSelectedConversation (conversation, isNewConversation, loadSettings);
    sendConversationsChanged();
}

void RyAssistantServer::setSelectedConversation (std::shared_ptr<ClientConversation> conversation, bool isNewConversation,
                                                 bool loadSettings)
{
    if (selectedConversation != nullptr)
    {
        selectedConversation->updateLocalRoundIfSelected();
        selectedConversation->removeListener (this);
    }

    selectedConversation = conversation;

    if (conversation != nullptr)
    {
        conversation->addListener (this);

        for (auto roundId : conversation->roundIds)
            getRound (roundId, true);

        if (loadSettings)
            loadSelectedRoundSettings (*conversation, isNewConversation);
    }

    listeners.call ([] (Listener& l) { l.assistantConversationSelectionChanged(); });
}

void RyAssistantServer::selectConversation (std::shared_ptr<ClientConversation> conversation)
{
    setSelectedConversation (std::move (conversation), false, true);
}

void RyAssistantServer::branchConversation (std::shared_ptr<ClientConversation> from, const juce::String& roundId)
{
    // Only a conversation the service knows has rounds to branch from.
    if (from == nullptr || from->id.isEmpty())
        return;

    auto name = from->name.endsWith ("copy") ? from->name : from->name + " copy";
    name = name.substring (0, 256);
    std::vector<juce::String> ids;

    for (auto& id : from->roundIds)
    {
        ids.push_back (id);

        if (id == roundId)
            break;
    }

    auto branch =
        std::make_shared<ClientConversation> (*this, juce::String(), name, from->intent, ids,
                                              std::vector<std::shared_ptr<ClientRound>>(), ClientConversation::DistantFuture);
    // Appending selects it: the settings of its last round reach the host once.
    appendConversation (branch, false, true);
}

void RyAssistantServer::deleteConversation (std::shared_ptr<ClientConversation> conversation)
{
    const bool wasSelected = conversation == selectedConversation;
    conversations.erase (std::remove (conversations.begin(), conversations.end(), conversation), conversations.end());
    sendConversationsChanged();

    if (conversations.empty())
        startNewConversation (false, {}, {}, true);

    if (wasSelected && ! conversations.empty())
        setSelectedConversation (conversations.front(), false, true);
}

void RyAssistantServer::setPage (Page newPage)
{
    if (newPage == page)
        return;

    page = newPage;
    listeners.call ([] (Listener& l) { l.assistantPageChanged(); });
}

void RyAssistantServer::clearError()
{
    errorText = {};
    sendErrorChanged();
}
} // namespace ry
