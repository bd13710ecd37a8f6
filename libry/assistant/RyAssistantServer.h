#pragma once

#include "AssistantAccount.h"
#include "AssistantActivity.h"
#include "AssistantDatasets.h"
#include "AssistantPreferences.h"
#include "AssistantProduct.h"
#include "AssistantView.h"
#include "ConversationList.h"
#include "HostBridge.h"
#include "HostSettingsExchange.h"
#include "PromptPoster.h"
#include "RoundCache.h"

#include <Auth.h>
#include <RyApi.h>

#include <libry/AssistantClient.h>
#include <libry/AssistantServer.h>

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace ry
{
/** The assistant of one plug-in instance, as the host and the window see it: the host's
    five operations, the window and its page, and the window's commands, each handed to
    the part whose role it is (the account, the conversation list, the prompt poster,
    the settings exchange with the host, the round cache, the preferences and the
    datasets).

    Created by create() (CreateAssistantServer) and kept alive by its own reference
    until releaseFromHost() (ReleaseAssistantServer); destroyed on the message thread.
    The five AssistantServer operations may be called on any thread; everything else
    runs on the message thread. Request callbacks and posted calls hold only weak
    references and do nothing once the server is gone. */
class RyAssistantServer : public AssistantServer,
                          public ConversationServices,
                          public juce::AsyncUpdater,
                          public std::enable_shared_from_this<RyAssistantServer>
{
public:
    enum class Page
    {
        chat = 0,
        history = 1,
        datasets = 2
    };

    /** The window and its pages. Called on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void assistantUserChanged() = 0;
        virtual void assistantPageChanged() = 0;
        virtual void assistantErrorChanged() = 0;
        virtual void assistantConversationsChanged() = 0;
        virtual void assistantConversationSelectionChanged() = 0;
        virtual void assistantActivityChanged() = 0;
        virtual void assistantVisibilityChanged() = 0;
    };

    /** Screen position and size of the window, in pixels. */
    struct WindowBounds
    {
        int x = 0, y = 0, width = 0, height = 0;
    };

    static const juce::String WelcomeText;
    static const juce::String WelcomeTextModify;

    /** Builds the server; use create(). Texts are the host's (one byte per character). */
    RyAssistantServer (RyApi& api, const char* productId, const char* datasetOwnerUserId, const char* schemaJson,
                       const char* systemMessage, const char* defaultSettingsJson, void (*freeString) (void*),
                       AssistantClient* client, AssistantViewFactory viewFactory = {});
    ~RyAssistantServer() override;

    /** CreateAssistantServer: builds the server holding itself, opens the first
        conversation (applying the default settings to the host on the calling thread)
        and, on the message thread, registers for sign-in changes and starts the
        account requests. The window is built by `viewFactory` on the first visibility
        request; without one the server has no window. Any thread. */
    static std::shared_ptr<RyAssistantServer> create (RyApi& api, const char* productId, const char* datasetOwnerUserId,
                                                      const char* schemaJson, const char* systemMessage,
                                                      const char* defaultSettingsJson, void (*freeString) (void*),
                                                      AssistantClient* client, AssistantViewFactory viewFactory = {});

    /** ReleaseAssistantServer: detaches the client at once, then drops the server's own
        reference on the message thread and waits (bounded) for that to happen, so that
        the library is idle when the host goes on to release the API object. Any thread. */
    void releaseFromHost();

    // AssistantServer, any thread
    void startNewConversation (const char* name) override;
    void settingsChanged (const char* change) override;
    bool isVisible() const override;
    void setVisible (bool visible) override;
    void setBounds (int x, int y, int width, int height) override;

    // Message thread from here on.
    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    using ModelChoices = AssistantPreferences::ModelChoices;
    using ModelStage = AssistantPreferences::ModelStage;
    using ConversationListing = ConversationList::Listing;

    // What the window shows: read-only views of the server's state.
    bool isBusy() const { return activity.isBusy(); }
    const std::vector<std::shared_ptr<ClientConversation>>& getConversations() const { return conversations->getAll(); }
    const std::shared_ptr<ClientConversation>& getSelectedConversation() const { return conversations->getSelected(); }
    /** The signed-in user's account once it has arrived, else null. */
    const User* getUser() const { return account->getUser(); }
    /** True when the signed-in user owns the product's datasets. Only a convenience of the
        window's menu: the service decides who may upload one. */
    bool userOwnsDatasets() const { return getUser() != nullptr && getUser()->id == product.datasetOwnerUserId; }
    Page getPage() const { return page; }
    const juce::String& getErrorText() const { return account->getErrorText(); }
    Verbosity getVerbosity() const { return preferences.getVerbosity(); }
    ModelChoices getModelChoices() const { return preferences.getModelChoices(); }
    bool isAnimationEnabled() const { return preferences.isAnimationEnabled(); }
    ConversationListing getConversationListing() const { return conversations->getListing(); }
    /** False once the tour has been shown to this user on this machine. */
    bool shouldRunTutorial() const { return preferences.shouldRunTutorial(); }
    /** The sign-in the window shows and drives. */
    Auth& getAuth() const { return *api.getAuth(); }
    /** The dataset wizard's models, which its pages drive themselves. */
    DatasetBuilder& getDatasetBuilder() { return datasets.getBuilder(); }

    // What a test observes of the server's inner state.
    const juce::PropertiesFile& getProperties() const { return preferences.getProperties(); }
    std::optional<WindowBounds> getPendingBounds() const { return pendingBounds; }
    bool isGeneratingExamples() const { return datasets.isGeneratingExamples(); }
    AssistantView* getView() const { return view.get(); }
    std::uint64_t numUnreadSettingsChanges() const noexcept { return settings.numUnreadReports(); }

    // Commands of the window: the only ways it changes the server's state. The listeners
    // hear of every change the window shows as it stands; the menu's choices are read when
    // the menu opens.
    /** Asks for the next page of the user's conversations. */
    void fetchMoreConversations() { conversations->fetchMore(); }
    /** Takes a page of the service's conversation list as a list request brings it
        (`followed`: the link that asked for it): new entries are appended, and the list
        ends at an empty link, a link back at `followed` or a page with nothing new. */
    void takeConversationPage (const std::vector<std::shared_ptr<Conversation>>& records, const juce::String& link,
                               const juce::String& followed)
    {
        conversations->takePage (records, link, followed);
    }
    /** Opens a fresh conversation on the host's current settings and selects it. */
    void openNewConversation() { startNewConversation (false, {}, {}, true); }
    void selectConversation (std::shared_ptr<ClientConversation> conversation);
    void deleteConversation (std::shared_ptr<ClientConversation> conversation);
    void setPage (Page newPage);
    void clearError() { account->clearError(); }
    void setVerbosity (Verbosity newVerbosity) { preferences.setVerbosity (newVerbosity); }
    /** A choice of none leaves the stage's model to the service. */
    void setModelChoice (ModelStage stage, std::optional<int> modelId) { preferences.setModelChoice (stage, modelId); }
    void setAnimationEnabled (bool enabled);
    /** Remembers that the tour has been shown, so that it is not shown again. */
    void markTutorialShown() { preferences.markTutorialShown(); }

    /** Posts the prompt to the selected conversation: straight to it once the service
        knows it, else after the service has made it. Ignored while an answer is pending.
        The conversation tells its views of the placeholder, then of the answer in its
        place (or of the failure); the host gets the answer's settings. */
    void post (const juce::String& prompt) { poster->post (conversations->getSelected(), prompt); }
    /** Posts the last prompt of the conversation again in place of its last round. */
    void redoLastPrompt (std::shared_ptr<ClientConversation> conversation) { poster->redoLastPrompt (std::move (conversation)); }
    /** Asks again for what failed in the round: its description when it has a parent
        round, else the whole answer to the last prompt. */
    void retryRound (std::shared_ptr<ClientConversation> conversation, std::shared_ptr<ClientRound> round)
    {
        poster->retryRound (std::move (conversation), std::move (round));
    }
    /** Drops the round the service is still working on (nothing is sent to it). */
    void cancelLastRound (std::shared_ptr<ClientConversation> conversation) { poster->cancelLastRound (conversation); }
    void selectRound (std::shared_ptr<ClientConversation> conversation, const juce::String& roundId)
    {
        poster->selectRound (conversation, roundId);
    }
    /** Removes a round that exists on this side only. The conversation's notification
        rebuilds its views, so the caller's view may be gone when this returns. */
    void deleteLocalRound (std::shared_ptr<ClientConversation> conversation, const juce::String& roundId)
    {
        poster->deleteLocalRound (conversation, roundId);
    }
    /** Starts a new conversation with the rounds of `from` up to and including `roundId`,
        and selects it; the service makes it when the first prompt is posted to it. */
    void branchConversation (std::shared_ptr<ClientConversation> from, const juce::String& roundId)
    {
        conversations->branch (from, roundId);
    }

    // ConversationServices: what the conversations and their rounds reach, and nobody else.
    /** The cached round of that id, else a loading round in its place. */
    std::shared_ptr<ClientRound> getRound (const juce::String& roundId, bool fetch) override
    {
        return rounds->getRound (roundId, fetch);
    }

private:
    void leaveActivity (void* object) override { activity.leave (object); }
    juce::var getHostSettings() override { return host.getSettings(); }

    void startNewConversation (bool modified, const juce::String& name, const juce::var& settings, bool loadSettings);
    /** A fetched round reaches the host when it is the selected conversation's selected one. */
    void roundArrived (const juce::String& roundId);
    void handleAsyncUpdate() override;

    void sendToListeners (void (Listener::*notice)());

    std::shared_ptr<RyApi> apiOwner;
    const AssistantProduct product;
    HostBridge host;
    std::shared_ptr<RyAssistantServer> self;
    juce::ListenerList<Listener> listeners;
    // Declared before the parts that hold rounds: a round that goes leaves it.
    AssistantActivity activity;
    AssistantPreferences preferences;
    std::shared_ptr<AssistantAccount> account;
    std::shared_ptr<RoundCache> rounds;
    HostSettingsExchange settings;
    std::shared_ptr<ConversationList> conversations;
    std::shared_ptr<PromptPoster> poster;
    AssistantDatasets datasets;
    Page page = Page::chat;
    std::optional<WindowBounds> pendingBounds;
    std::atomic<bool> visible { false };
    AssistantViewFactory viewFactory;
    std::unique_ptr<AssistantView> view;

    JUCE_DECLARE_NON_COPYABLE (RyAssistantServer)
};
} // namespace ry
