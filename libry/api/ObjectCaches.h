#pragma once

#include "ObjectCache.h"
#include <Records.h>

namespace ry
{
/** Users fetched through RyApi::getUser. */
class UserCache : public ObjectCache<User>, public std::enable_shared_from_this<UserCache>
{
public:
    using ObjectCache<User>::ObjectCache;

    void fetchObject (const juce::String& id, std::function<void (std::shared_ptr<User>)> onSuccess,
                      std::function<void()> onFailure) override;
};

/** Models fetched through RyApi::getModel and RyApi::listModels. */
class ModelCache : public ObjectCache<Model>, public std::enable_shared_from_this<ModelCache>
{
public:
    using ObjectCache<Model>::ObjectCache;

    void fetchObject (const juce::String& id, std::function<void (std::shared_ptr<Model>)> onSuccess,
                      std::function<void()> onFailure) override;

    /** The stored model of that id, whatever its age; null when none is stored. */
    std::shared_ptr<Model> getCachedObject (int modelId) const;
};
} // namespace ry
