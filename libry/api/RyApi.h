#pragma once

#include "Auth.h"
#include "ObjectCaches.h"
#include "RAIIJuceGUI.h"
#include "RequestCore.h"
#include "RequestScheduler.h"

#include <Records.h>
#include <RoundContent.h>
#include <libry/Verbosity.h>

#include <memory>
#include <optional>
#include <vector>

namespace ry
{
/** The library's account client: request scheduler, sign-in state, the two service
    base addresses and the user and model caches. Created by CreateApi and kept alive
    by its own `self` reference until ReleaseApi.

    Every call runs on the message thread, takes a success callback and an error
    callback last, and reports on the message thread. */
class RyApi : public std::enable_shared_from_this<RyApi>
{
public:
    /** The most conversations one page of the list may hold; a longer page fails. */
    static constexpr int maxConversationsPerPage = 1000;

    struct Settings
    {
        juce::String assistantApiUrl;
        juce::String accountApiUrl;
        juce::String loginUrl;
        juce::String clientId;
        juce::String stage;
        juce::File dataFolder;

        /** Deadline of every request, in ms, from connecting to the reply's last byte. */
        int requestTimeoutMs = RequestScheduler::defaultRequestTimeoutMs;

        /** The largest reply body any request reads, in bytes; a longer reply fails. */
        juce::int64 maxReplyBytes = RequestScheduler::defaultMaxReplyBytes;
    };

    /** Builds the object and its parts; use create(). */
    RyApi (int abiVersion, const Settings& settings);
    ~RyApi();

    /** Creates an object that holds itself (`self`) until release(). */
    static std::shared_ptr<RyApi> create (int abiVersion, const Settings& settings);

    /** Drops `self`; the object goes when no other owner is left. */
    void release();

    // Account and models
    void getMe (std::function<void (std::shared_ptr<User>)> onSuccess, ErrorCallback onError);
    void getUser (const juce::String& userId, std::function<void (std::shared_ptr<User>)> onSuccess, ErrorCallback onError);
    void listModels (const juce::String& productId,
                     std::function<void (std::vector<std::shared_ptr<Model>>, int, int, int)> onSuccess, ErrorCallback onError);
    void getModel (int modelId, std::function<void (std::shared_ptr<Model>)> onSuccess, ErrorCallback onError);

    // Conversations and rounds
    void createEmptyConversation (const juce::String& productId, const juce::String& name, const juce::var& schema,
                                  const juce::String& schemaHash, const juce::String& systemMessage, const juce::String& prompt,
                                  const juce::var& settings, const juce::String& welcomeMessage,
                                  std::function<void (std::shared_ptr<Conversation>, std::shared_ptr<Round>)> onSuccess,
                                  ErrorCallback onError);
    void createConversationWithHead (const juce::String& roundId, const juce::String& name,
                                     std::function<void (std::shared_ptr<Conversation>)> onSuccess, ErrorCallback onError);
    void listConversations (const juce::String& productId, const juce::String& digest, const juce::String& link, int count,
                            std::function<void (std::vector<std::shared_ptr<Conversation>>, juce::String)> onSuccess,
                            ErrorCallback onError);
    void
    postRounds (const juce::String& conversationId, const juce::String& parentRoundId,
                std::vector<std::shared_ptr<RoundContent>> rounds, std::optional<int> orchestratorModelId,
                std::optional<int> workerModelId,
                std::function<void (std::vector<std::shared_ptr<Round>>, std::optional<std::vector<std::shared_ptr<PlanEntry>>>)>
                    onSuccess,
                ErrorCallback onError);
    void getRound (const juce::String& roundId, std::function<void (std::shared_ptr<Round>)> onSuccess, ErrorCallback onError);
    void requestDescription (const juce::String& roundId, Verbosity verbosity, std::optional<int> descriptionModelId,
                             std::function<void (std::shared_ptr<Round>)> onSuccess, ErrorCallback onError);

    // Datasets
    void uploadDataset (const juce::String& productId, const juce::String& name, const juce::String& description,
                        const juce::var& schema, const juce::String& schemaHash, const juce::var& data,
                        std::function<void (std::shared_ptr<Dataset>)> onSuccess, ErrorCallback onError);

    int getAbiVersion() const noexcept { return abiVersion; }
    const std::shared_ptr<Auth>& getAuth() const noexcept { return auth; }
    const std::shared_ptr<RequestScheduler>& getScheduler() const noexcept { return scheduler; }
    const std::shared_ptr<UserCache>& getUserCache() const noexcept { return userCache; }
    const std::shared_ptr<ModelCache>& getModelCache() const noexcept { return modelCache; }

private:
    juce::SharedResourcePointer<RAIIJuceGUI> gui;
    std::shared_ptr<RequestScheduler> scheduler;
    int abiVersion;
    juce::String accountApiUrl;
    juce::String assistantApiUrl;
    std::shared_ptr<Auth> auth;
    std::shared_ptr<UserCache> userCache;
    std::shared_ptr<ModelCache> modelCache;
    std::shared_ptr<RyApi> self;

    JUCE_DECLARE_NON_COPYABLE (RyApi)
};
} // namespace ry
