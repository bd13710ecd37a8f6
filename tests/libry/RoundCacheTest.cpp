/*
 * Checks the cache that hands out one shared round object per id. Asking for an unknown id gives a
 * loading round at once, and with fetch set a request follows whose answer fills that same object
 * and tells its listeners. The tests count recorded requests to show when the cache asks the
 * service and when it answers from what it holds.
 */
#include "AssistantPartsFixture.h"

using namespace rytest;

namespace
{
struct ChangeCounter : ry::ClientRound::Listener
{
    void roundChanged (ry::ClientRound&) override { ++changes; }
    int changes = 0;
};

/** The service's answer to a round request. */
juce::String roundAnswer (const juce::String& record)
{
    return R"({"round": )" + record + "}";
}

// The entries answer successive requests to a path in the order given, so a failure followed by a
// success is simply two entries.
juce::var scriptOf (std::initializer_list<juce::var> entries)
{
    return juce::var (juce::Array<juce::var> (entries.begin(), (int) entries.size()));
}
} // namespace

using RoundCacheTest = AssistantParts;

TEST_F (RoundCacheTest, AFetchedRoundTakesItsRecordOnceAndTellsItsListenersOnce)
{
    service.script (
        "/assistant/rounds/r9",
        scriptOf ({ makeObject ({ { "status", 200 }, { "body", roundAnswer (roundRecord ("r9", R"({"truepeak": -2.5})")) } }) }));
    ChangeCounter counter;
    std::shared_ptr<ry::ClientRound> round;

    onMessageThread ([&] {
        round = rounds->getRound ("r9", true);
        round->addListener (&counter);
        // The role stays unknown until the record arrives, which tells a loading round from a
        // filled one.
        EXPECT_EQ (round->role, ry::ClientRound::Role::unknown);
        // Asked for again while on its way: the same round, no second request.
        EXPECT_EQ (rounds->getRound ("r9", true), round);
    });

    ASSERT_TRUE (eventually ([&] { return arrived.contains ("r9"); }, 20000));
    onMessageThread ([&] {
        // The object handed out before the fetch has been filled in place, so holders need not ask
        // for it again.
        EXPECT_EQ (round->role, ry::ClientRound::Role::assistant);
        EXPECT_EQ (round->parentRoundId, "p");
        EXPECT_EQ (round->prompt, "warmer");
        EXPECT_EQ (round->description, "done");
        EXPECT_EQ (round->settings["truepeak"], juce::var (-2.5));
        EXPECT_EQ (counter.changes, 1);
        EXPECT_TRUE (rounds->contains ("r9"));
        // A round that has arrived is not fetched again.
        rounds->getRound ("r9", true);
        round->removeListener (&counter);
    });
    EXPECT_EQ (requestsTo ("/assistant/rounds/r9").size(), 1);
}

TEST_F (RoundCacheTest, ARoundWhoseFetchFailedIsFetchedAgainOnlyWhenAskedToFetch)
{
    // The first request fails and the second succeeds; only a repeated fetch can make the round
    // arrive.
    service.script ("/assistant/rounds/r7",
                    scriptOf ({ makeObject ({ { "status", 500 }, { "body", R"({"message": "busy"})" } }),
                                makeObject ({ { "status", 200 }, { "body", roundAnswer (roundRecord ("r7", "{}")) } }) }));

    onMessageThread ([this] { rounds->getRound ("r7", true); });
    ASSERT_TRUE (eventually ([this] { return requestsTo ("/assistant/rounds/r7").size() == 1; }, 20000));

    // Without fetch nothing is asked however often; with fetch the failed round is asked
    // for once more as soon as its failure is in, and then no more.
    ASSERT_TRUE (eventually (
        [this] {
            // Asked on each turn of the poll, so a cache that fetched without being told to would
            // push the request count below past two.
            rounds->getRound ("r7", false);
            rounds->getRound ("r7", true);
            return arrived.contains ("r7");
        },
        20000));
    onMessageThread ([this] {
        rounds->getRound ("r7", true);
        EXPECT_EQ (rounds->getRound ("r7", false)->role, ry::ClientRound::Role::assistant);
    });
    EXPECT_EQ (requestsTo ("/assistant/rounds/r7").size(), 2);
}

TEST_F (RoundCacheTest, AStoredRoundTakesThePlaceOfItsLoadingRound)
{
    onMessageThread ([this] {
        const auto loading = rounds->getRound ("r5", false);
        EXPECT_EQ (loading->description, "loading");

        auto record = ry::Round::fromJson (juce::JSON::parse (roundRecord ("r5", "{}")));
        const auto stored = ry::ClientRound::server (*owner, record, std::nullopt);
        rounds->store (stored);
        // Even with fetch set the stored round comes back, the very same object, because it counts
        // as arrived.
        EXPECT_EQ (rounds->getRound ("r5", true), stored);
        EXPECT_FALSE (rounds->contains ("elsewhere"));
    });
    // An empty request list proves something only after requests already under way have had time
    // to be recorded.
    waitForRequestsSoFar (*api);
    EXPECT_TRUE (requestsTo ("/assistant/rounds/r5").isEmpty());
}
