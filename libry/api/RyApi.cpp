#include "RyApi.h"

#include "WebAddress.h"

namespace ry
{
RyApi::RyApi (int version, const Settings& settings)
    : scheduler (std::make_shared<RequestScheduler> (settings.requestTimeoutMs, settings.maxReplyBytes)), abiVersion (version),
      accountApiUrl (settings.accountApiUrl), assistantApiUrl (settings.assistantApiUrl),
      auth (std::make_shared<Auth> (scheduler, settings.loginUrl, settings.clientId, settings.stage, settings.dataFolder)),
      userCache (std::make_shared<UserCache> (*this, 300)), modelCache (std::make_shared<ModelCache> (*this, 300))
{
}

RyApi::~RyApi()
{
    scheduler->shutdown (10000);

    // The sign-in state runs a timer on the message thread and the caches are used only
    // there: they are destroyed there too, never under a callback that may be running.
    auto parts = std::make_shared<std::tuple<std::shared_ptr<ModelCache>, std::shared_ptr<UserCache>, std::shared_ptr<Auth>>> (
        std::move (modelCache), std::move (userCache), std::move (auth));
    RAIIJuceGUI::callOnMessageThreadAndWait ([parts] { *parts = {}; }, 15000);
}

std::shared_ptr<RyApi> RyApi::create (int version, const Settings& settings)
{
    auto api = std::make_shared<RyApi> (version, settings);
    api->self = api;
    return api;
}

void RyApi::release()
{
    auto last = std::move (self);
    last.reset();
}

void RyApi::getMe (std::function<void (std::shared_ptr<User>)> onSuccess, ErrorCallback onError)
{
    struct Response
    {
        std::shared_ptr<User> user;
        static std::shared_ptr<Response> fromJson (const juce::var& json)
        {
            return std::make_shared<Response> (Response { User::fromJson (json.getProperty ("user", {})) });
        }
    };

    sendGetRequest<Response> (
        scheduler, auth, accountApiUrl, "me", [onSuccess] (std::shared_ptr<Response> r) { onSuccess (r->user); }, onError);
}

void RyApi::getUser (const juce::String& userId, std::function<void (std::shared_ptr<User>)> onSuccess, ErrorCallback onError)
{
    struct Response
    {
        std::shared_ptr<User> user;
        static std::shared_ptr<Response> fromJson (const juce::var& json)
        {
            return std::make_shared<Response> (Response { User::fromJson (json.getProperty ("user", {})) });
        }
    };

    std::weak_ptr<UserCache> cache = userCache;
    sendGetRequest<Response> (
        scheduler, auth, accountApiUrl, "me/users/" + percentEncode (userId),
        [cache, onSuccess] (std::shared_ptr<Response> r) {
            if (auto c = cache.lock())
                c->storeObjects ({ r->user });

            onSuccess (r->user);
        },
        onError);
}

void RyApi::listModels (const juce::String& productId,
                        std::function<void (std::vector<std::shared_ptr<Model>>, int, int, int)> onSuccess, ErrorCallback onError)
{
    struct Response
    {
        std::vector<std::shared_ptr<Model>> models;
        int orchestratorModelId = 0, workerModelId = 0, descriptionModelId = 0;

        static std::shared_ptr<Response> fromJson (const juce::var& json)
        {
            auto r = std::make_shared<Response>();

            for (auto& element : arrayOf (json, "models"))
                r->models.push_back (Model::fromJson (element));

            r->orchestratorModelId = static_cast<int> (json.getProperty ("orchestratorModelId", {}));
            r->workerModelId = static_cast<int> (json.getProperty ("workerModelId", {}));
            r->descriptionModelId = static_cast<int> (json.getProperty ("descriptionModelId", {}));
            return r;
        }
    };

    std::weak_ptr<ModelCache> cache = modelCache;
    sendGetRequest<Response> (
        scheduler, auth, assistantApiUrl, "models?productId=" + percentEncode (productId),
        [cache, onSuccess] (std::shared_ptr<Response> r) {
            if (auto c = cache.lock())
                c->storeObjects (r->models);

            onSuccess (r->models, r->orchestratorModelId, r->workerModelId, r->descriptionModelId);
        },
        onError);
}

void RyApi::getModel (int modelId, std::function<void (std::shared_ptr<Model>)> onSuccess, ErrorCallback onError)
{
    struct Response
    {
        std::shared_ptr<Model> model;
        static std::shared_ptr<Response> fromJson (const juce::var& json)
        {
            return std::make_shared<Response> (Response { Model::fromJson (json.getProperty ("model", {})) });
        }
    };

    std::weak_ptr<ModelCache> cache = modelCache;
    sendGetRequest<Response> (
        scheduler, auth, assistantApiUrl, "models/" + juce::String (modelId),
        [cache, onSuccess] (std::shared_ptr<Response> r) {
            if (auto c = cache.lock())
                c->storeObjects ({ r->model });

            onSuccess (r->model);
        },
        onError);
}
} // namespace ry
