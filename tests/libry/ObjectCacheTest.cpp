/*
 * Stores models in a cache and checks what lookups return and which listeners hear of each store.
 * The fixture builds the cache on an API object, and listeners registered under an identifier
 * record the names they are told, so order is compared as well as content.
 */
#include "RyTestSupport.h"

#include <ObjectCaches.h>
#include <RyApi.h>

using namespace ry;

namespace
{
struct CountingListener : ObjectCache<Model>::Listener
{
    std::vector<juce::String> heard;
    std::function<void()> onHeard;

    void objectChanged (std::shared_ptr<Model> m) override
    {
        heard.push_back (m->name);

        if (onHeard)
            onHeard();
    }
};

// Storing and reading never reach the API object; fetching does, and is tested with the calls.
struct CacheFixture : ::testing::Test
{
    rytest::TempFolder data;
    std::shared_ptr<RyApi> api =
        RyApi::create (3, { "http://127.0.0.1:9/a", "http://127.0.0.1:9/b", "http://127.0.0.1:9", "c", "cache", data.folder });
    ModelCache cache { *api, 300 };

    // This body runs before the members are destroyed, so the API object is released while the
    // cache still exists, and the shared pointer outlives the cache built on it.
    ~CacheFixture() override { api->release(); }

    static std::shared_ptr<Model> model (int id, const char* name)
    {
        auto m = std::make_shared<Model>();
        m->id = id;
        m->name = name;
        return m;
    }
};
} // namespace

TEST_F (CacheFixture, StoresReplaceByIdentifierAndTellOnlyThatIdentifiersListeners)
{
    EXPECT_EQ (cache.getCachedObject (7), nullptr);

    CountingListener ofThree, ofFive;
    cache.addListener ("3", &ofThree);
    cache.addListener ("5", &ofFive);

    cache.storeObjects ({});
    EXPECT_TRUE (ofThree.heard.empty());

    cache.storeObjects ({ model (3, "a"), model (5, "b"), model (3, "c") });
    EXPECT_EQ (ofThree.heard, (std::vector<juce::String> { "a", "c" }));
    EXPECT_EQ (ofFive.heard, (std::vector<juce::String> { "b" }));
    EXPECT_EQ (cache.getCachedObject (3)->name, "c");
    // Both came from one storeObjects call, so the second halves of their entries must match.
    EXPECT_EQ (cache.getEntry ("3").second, cache.getEntry ("5").second);

    // A listener that removes itself while being told is not called again.
    ofThree.onHeard = [&] { cache.removeListener ("3", &ofThree); };
    cache.storeObjects ({ model (3, "d"), model (3, "e") });
    EXPECT_EQ (ofThree.heard, (std::vector<juce::String> { "a", "c", "d" }));
    // Removal ends only the telling: the listener heard d but not e, yet e is stored.
    EXPECT_EQ (cache.getCachedObject (3)->name, "e");
}
