// How the API object's caches fetch their records: through the API itself.

#include "RyApi.h"

#include "ObjectCaches.h"

#include <cstdlib>

namespace ry
{
void UserCache::fetchObject (const juce::String& id, std::function<void (std::shared_ptr<User>)> onSuccess,
                             std::function<void()> onFailure)
{
    std::weak_ptr<UserCache> weakThis = shared_from_this();
    api.getUser (
        id,
        [weakThis, onSuccess] (std::shared_ptr<User> user) {
            if (weakThis.lock() != nullptr)
                onSuccess (user);
        },
        [weakThis, onFailure] (std::optional<int>, std::optional<int>, const juce::String&) {
            if (weakThis.lock() != nullptr)
                onFailure();
        });
}

void ModelCache::fetchObject (const juce::String& id, std::function<void (std::shared_ptr<Model>)> onSuccess,
                              std::function<void()> onFailure)
{
    std::weak_ptr<ModelCache> weakThis = shared_from_this();
    api.getModel (
        std::atoi (id.toRawUTF8()),
        [weakThis, onSuccess] (std::shared_ptr<Model> model) {
            if (weakThis.lock() != nullptr)
                onSuccess (model);
        },
        [weakThis, onFailure] (std::optional<int>, std::optional<int>, const juce::String&) {
            if (weakThis.lock() != nullptr)
                onFailure();
        });
}

std::shared_ptr<Model> ModelCache::getCachedObject (int modelId) const
{
    return getEntry (juce::String (modelId)).first;
}
} // namespace ry
