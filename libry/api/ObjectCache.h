#pragma once

#include <juce_events/juce_events.h>

#include <ctime>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ry
{
class RyApi;

struct StringHash
{
    size_t operator() (const juce::String& s) const noexcept { return static_cast<size_t> (s.hash()); }
};

/** The latest fetched record of each identifier of one record type, with its fetch
    time, and per-identifier listeners told when a new record arrives. Message thread
    only; no locks. */
template <typename T> class ObjectCache
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void objectChanged (std::shared_ptr<T> object) = 0;
        virtual void objectBeingFetchedChanged (const juce::String& id) { juce::ignoreUnused (id); }
    };

    ObjectCache (RyApi& owner, int maximumAgeSeconds) : api (owner), maxAge (maximumAgeSeconds) {}

    virtual ~ObjectCache()
    {
        listeners.clear();
        objectsBeingFetched.clear();
        objects.clear();
    }

    /** Fetches one record through the API; the call stores it here before onSuccess. */
    virtual void fetchObject (const juce::String& id, std::function<void (std::shared_ptr<T>)> onSuccess,
                              std::function<void()> onFailure) = 0;

    /** Stores every record (one fetch time for all) and tells each identifier's
        listeners, record by record. */
    void storeObjects (const std::vector<std::shared_ptr<T>>& records)
    {
        const auto now = static_cast<long> (std::time (nullptr));

        for (auto& record : records)
        {
            const auto key = keyOf (*record);
            objects[key] = { record, now };

            if (auto it = listeners.find (key); it != listeners.end())
                it->second->call ([record] (Listener& l) { l.objectChanged (record); });
        }
    }

    void addListener (const juce::String& id, Listener* l)
    {
        auto& list = listeners[id];

        if (list == nullptr)
            list = std::make_unique<juce::ListenerList<Listener>>();

        list->add (l);
    }

    void removeListener (const juce::String& id, Listener* l)
    {
        if (auto it = listeners.find (id); it != listeners.end())
            it->second->remove (l);
    }

    /** The stored record and its fetch time (seconds since 1970), if any. */
    std::pair<std::shared_ptr<T>, long> getEntry (const juce::String& id) const
    {
        if (auto it = objects.find (id); it != objects.end())
            return it->second;

        return { nullptr, 0 };
    }

    int getMaxAge() const noexcept { return maxAge; }

protected:
    static juce::String keyOf (const T& record) { return juce::String (record.id); }

    RyApi& api;
    int maxAge;
    std::unordered_map<juce::String, std::pair<std::shared_ptr<T>, long>, StringHash> objects;
    std::unordered_set<juce::String, StringHash> objectsBeingFetched;
    std::unordered_map<juce::String, std::unique_ptr<juce::ListenerList<Listener>>, StringHash> listeners;
};
} // namespace ry
