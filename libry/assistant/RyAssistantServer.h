#pragma once

#include "AssistantView.h"
#include "ClientConversation.h"
#include "ClientRound.h"
#include "ConversationServices.h"
#include "DatasetBuilder.h"
#include "DatasetServices.h"
#include "HostBridge.h"
#include "OwnerOnlyPropertiesFile.h"
#include "SettingsRing.h"

#include <Auth.h>
#include <ObjectCache.h>
#include <RyApi.h>

#include <libry/AssistantClient.h>
#include <libry/AssistantServer.h>

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ry
{
/** The assistant of one plug-in instance: the host bridge, the conversations and their
    rounds with the remote service, the queue of the host's settings changes, the round
    cache, the dataset builder and the assistant's properties.

    Created by create() (CreateAssistantServer) and kept alive by its own reference
    until releaseFromHost() (ReleaseAssistantServer); destroyed on the message thread.
    The five AssistantServer operations may be called on any thread; everything else
    runs on the message thread. Request callbacks and posted calls hold only weak
    references and do nothing once the server is gone. */
class RyAssistantServer : public AssistantServer,
                          public ConversationServices,
                          public DatasetServices,
                          public ClientConversation::Listener,
                          public Auth::Listener,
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

    /** Which model the user chose for each stage of a round; none is the service's own choice. */
    struct ModelChoices
    {
        std::optional<int> orchestrator, worker, description;
    };

    enum class ModelStage
    {
        orchestrator,
        worker,
        description
    };

    /** Where paging through the user's conversations stands. */
    struct ConversationListing
    {
        bool hasMore = true;
        bool fetching = false;
        juce::String nextLink;
    };

    // What the window shows: read-only views of the server's state.
    bool isBusy() const { return ! activity.empty(); }
    const std::vector<std::shared_ptr<ClientConversation>>& getConversations() const { return conversations; }
    const std::shared_ptr<ClientConversation>& getSelectedConversation() const { return selectedConversation; }
    /** The signed-in user's account once it has arrived, else null. */
    const User* getUser() const { return user.get(); }
    /** True when the signed-in user owns the product's datasets. Only a convenience of the
        window's menu: the service decides who may upload one. */
    bool userOwnsDatasets() const { return user != nullptr && user->id == datasetOwnerUserId; }
    Page getPage() const { return page; }
    const juce::String& getErrorText() const { return errorText; }
    Verbosity getVerbosity() const { return verbosity; }
    ModelChoices getModelChoices() const { return { orchestratorModelId, workerModelId, descriptionModelId }; }
    bool isAnimationEnabled() const { return animationEnabled; }
    ConversationListing getConversationListing() const
    {
        return { hasMoreConversations, fetchingConversations, nextConversationsLink };
    }
    /** False once the tour has been shown to this user on this machine. */
    bool shouldRunTutorial() const;
    /** The sign-in the window shows and drives. */
    Auth& getAuth() const { return *api.getAuth(); }
    /** The dataset wizard's models, which its pages drive themselves. */
    DatasetBuilder& getDatasetBuilder() { return datasetBuilder; }

    // What a test observes of the server's inner state.
    const juce::PropertiesFile& getProperties() const { return properties; }
    std::optional<WindowBounds> getPendingBounds() const { return pendingBounds; }
    bool isGeneratingExamples() const { return generatingExamples; }
    AssistantView* getView() const { return view.get(); }
    std::uint64_t numUnreadSettingsChanges() const noexcept { return settingsRing.numUnread(); }

    // Commands of the window: the only ways it changes the server's state. The listeners
    // hear of every change the window shows as it stands; the menu's choices are read when
    // the menu opens.
    /** Asks for the next page of the user's conversations. */
    void fetchMoreConversations();
    /** Takes a page of the service's conversation list as a list request brings it
        (`followed`: the link that asked for it): new entries are appended, and the list
        ends at an empty link, a link back at `followed` or a page with nothing new. */
    void takeConversationPage (const std::vector<std::shared_ptr<Conversation>>& records, const juce::String& link,
                               const juce::String& followed);
    /** Opens a fresh conversation on the host's current settings and selects it. */
    void openNewConversation() { startNewConversation (false, {}, {}, true); }
    void selectConversation (std::shared_ptr<ClientConversation> conversation);
    void deleteConversation (std::shared_ptr<ClientConversation> conversation);
    void setPage (Page newPage);
    void clearError();
    void setVerbosity (Verbosity newVerbosity);
    /** A choice of none leaves the stage's model to the service. */
    void setModelChoice (ModelStage stage, std::optional<int> modelId);
    void setAnimationEnabled (bool enabled);
    /** Remembers that the tour has been shown, so that it is not shown again. */
    void markTutorialShown();

    /** Posts the prompt to the selected conversation: straight to it once the service
        knows it, else after the service has made it. Ignored while an answer is pending.
        The conversation tells its views of the placeholder, then of the answer in its
        place (or of the failure); the host gets the answer's settings. */
    void post (const juce::String& prompt);
    /** Posts the last prompt of the conversation again in place of its last round. */
    void redoLastPrompt (std::shared_ptr<ClientConversation> conversation);
    /** Asks again for what failed in the round: its description when it has a parent
        round, else the whole answer to the last prompt. */
    void retryRound (std::shared_ptr<ClientConversation> conversation, std::shared_ptr<ClientRound> round);
    /** Drops the round the service is still working on (nothing is sent to it). */
    void cancelLastRound (std::shared_ptr<ClientConversation> conversation);
    void selectRound (std::shared_ptr<ClientConversation> conversation, const juce::String& roundId);
    /** Removes a round that exists on this side only. The conversation's notification
        rebuilds its views, so the caller's view may be gone when this returns. */
    void deleteLocalRound (std::shared_ptr<ClientConversation> conversation, const juce::String& roundId);
    /** Starts a new conversation with the rounds of `from` up to and including `roundId`,
        and selects it; the service makes it when the first prompt is posted to it. */
    void branchConversation (std::shared_ptr<ClientConversation> from, const juce::String& roundId);

    /** The cached round of that id, else a loading round in its place (ConversationServices). */
    std::shared_ptr<ClientRound> getRound (const juce::String& roundId, bool fetch) override;

private:
    /** Adds or removes a model object with a request in flight; tells the listeners
        when the set changes. A conversation or round that goes with a request in flight
        leaves through ConversationServices. */
    void enterActivity (void* object);
    void leaveActivity (void* object) override;
    void storeRound (std::shared_ptr<ClientRound> round);

    // ConversationServices and DatasetServices: what the conversations, their rounds and
    // the dataset wizard reach through those interfaces, and nobody else.
    /** The host bridge's reader, for conversations and the dataset builder. */
    juce::var getHostSettings() override { return host.getSettings(); }
    /** The dataset wizard's upload, generation mark and way out. */
    void uploadDataset (const juce::String& name, const juce::String& description, const juce::var& examples,
                        std::function<void (std::shared_ptr<Dataset>)> onSuccess, ErrorCallback onError) override;
    void setGeneratingExamples (bool generating) override { generatingExamples = generating; }
    void showChatPage() override { setPage (Page::chat); }

    struct RetryTimer : juce::Timer
    {
        std::function<void()> onTime;
        void timerCallback() override
        {
            stopTimer();
            onTime();
        }
    };

    void sendUserChanged();
    void sendErrorChanged();
    void sendConversationsChanged();
    void sendActivityChanged();

    // Account data and the conversation list
    /** Asks for the signed-in user's account; a failed request is asked again, a second
        later and then twice as long each time up to a minute, until it arrives or the
        session ends, so that one failure at start does not leave the window without it. */
    void fetchUser();
    void fetchModels();

    void startNewConversation (bool modified, const juce::String& name, const juce::var& settings, bool loadSettings);
    void appendConversation (std::shared_ptr<ClientConversation> conversation, bool isNewConversation, bool loadSettings);
    void setSelectedConversation (std::shared_ptr<ClientConversation> conversation, bool isNewConversation, bool loadSettings);

    // Settings between the host and the conversations
    void settingsChangedExternally();
    void markSettingsModified (bool modified);
    void loadSelectedRoundSettings (ClientConversation& conversation, bool isNewConversation);

    /** Applies settings to the host. Settings that did not come from the host itself
        are first reduced to what the schema admits (see filterSettingsBySchema); what
        is dropped is logged by key, never by value. */
    void setHostSettings (const juce::var& settings, bool isNewConversation, bool fromHost);

    /** The choices a post goes by, taken when it starts. */
    struct PostChoices
    {
        Verbosity verbosity;
        std::optional<int> orchestratorModelId, workerModelId, descriptionModelId;
    };

    // The steps of a post and of a description request (RyAssistantServerRounds.cpp).
    void postPrompt (std::shared_ptr<ClientConversation> conversation, const juce::String& prompt);
    void createConversation (std::shared_ptr<ClientConversation> conversation, const juce::String& prompt,
                             const PostChoices& choices);
    void createBranch (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices);
    void sendRoundsIfStillPending (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices);
    void sendRounds (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices);
    void takeAnswer (ClientConversation& conversation, const std::vector<std::shared_ptr<Round>>& records,
                     const ClientRound::Plan& plan, const PostChoices& choices);
    void failPost (ClientConversation& conversation, const juce::String& message);
    void requestDescription (std::shared_ptr<ClientRound> round, Verbosity level, std::optional<int> descriptionModel);
    void fetchRound (std::shared_ptr<ClientRound> round);

    RetryTimer userRetry;
    int userFetchFailures = 0;
    std::shared_ptr<RyApi> apiOwner;
    juce::String productId;
    juce::String datasetOwnerUserId;
    juce::var schema;
    juce::String schemaHash;
    juce::String systemMessage;
    HostBridge host;
    juce::var defaultSettings;
    std::shared_ptr<RyAssistantServer> self;
    std::unordered_set<void*> activity;
    std::vector<std::shared_ptr<ClientConversation>> conversations;
    std::shared_ptr<ClientConversation> selectedConversation;
    SettingsRing settingsRing;
    juce::StringArray pendingSettingsChanges;
    Verbosity verbosity = Verbosity::medium;
    bool animationEnabled = true;
    std::optional<int> orchestratorModelId, workerModelId, descriptionModelId;
    std::atomic<bool> applyingSettings { false };
    std::atomic<bool> settingsModified { true };
    std::shared_ptr<User> user;
    juce::String errorText;
    Auth::SessionState lastSessionState;
    juce::String lastSessionUserId;
    Page page = Page::chat;
    juce::String nextConversationsLink;
    bool hasMoreConversations = true;
    bool fetchingConversations = false;
    std::unordered_map<juce::String, std::shared_ptr<ClientRound>, StringHash> roundsById;
    std::unordered_set<juce::String, StringHash> roundsBeingFetched;
    std::unordered_set<juce::String, StringHash> roundsFailedToFetch;
    DatasetBuilder datasetBuilder;
    juce::ListenerList<Listener> listeners;
    std::optional<WindowBounds> pendingBounds;
    std::atomic<bool> visible { false };
    bool generatingExamples = false;
    AssistantViewFactory viewFactory;
    std::unique_ptr<AssistantView> view;
    OwnerOnlyPropertiesFile properties;

    void handleAsyncUpdate() override;
    void authSessionChanged() override;
    void conversationRoundsChanged (ClientConversation&) override {}
    void conversationSelectedRoundChanged (ClientConversation& conversation) override;
    void conversationErrorChanged (ClientConversation&) override {}

    void readProperties();

    JUCE_DECLARE_NON_COPYABLE (RyAssistantServer)
};
} // namespace ry
