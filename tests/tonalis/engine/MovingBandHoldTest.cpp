// The bands the equaliser keeps out of its summed frames: those whose ramps move and, for
// a fixed number of samples after they land, those that moved.
#include <gtest/gtest.h>

#include "MovingBandHold.h"

#include <array>
#include <cstdint>
#include <limits>
#include <random>

namespace
{
constexpr int hold = 100;

/** A hold prepared for `hold` samples that saw band 2 ramp at samples 10 … 12 and band 5
    at sample 40. */
MovingBandHold<8> twoBandsMoved()
{
    MovingBandHold<8> h;
    h.prepare (hold);
    for (int t = 0; t < 60; ++t)
        h.update ((t >= 10 && t <= 12 ? 1u << 2 : 0u) | (t == 40 ? 1u << 5 : 0u), t);
    return h;
}
} // namespace

TEST (MovingBandHold, HoldsEachBandForItsOwnSpanAfterItsLastMoveThenReleasesIt)
{
    struct Case
    {
        int at;
        std::uint32_t held;
        bool releaseDue;
    };
    const Case cases[] = {
        { 60, (1u << 2) | (1u << 5), false },
        { 111, (1u << 2) | (1u << 5), false }, // band 2's last move, at 12, is 99 samples back
        { 112, 1u << 5, true },                // ... and 100 here: released
        { 139, 1u << 5, false },
        { 140, 0u, true },
        { 1000, 0u, false },
    };
    auto h = twoBandsMoved();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at);
        EXPECT_EQ (h.isReleaseDue (c.at), c.releaseDue);
        EXPECT_EQ (h.update (0u, c.at), c.held);
    }
}

TEST (MovingBandHold, AMoveWithinTheHoldRestartsItAndARampingBandIsAlwaysHeld)
{
    MovingBandHold<4> h;
    h.prepare (hold);
    // Automation every 64 samples, each step landing within 3: the band is never let go.
    for (int t = 0; t < 2000; ++t)
    {
        const bool ramping = t % 64 < 3;
        SCOPED_TRACE (t);
        ASSERT_EQ (h.update (ramping ? 1u << 1 : 0u, t), 1u << 1);
    }
    EXPECT_FALSE (h.isReleaseDue (2000));
    EXPECT_TRUE (h.isReleaseDue (1986 + hold));
}

TEST (MovingBandHold, ForgettingSettlesEveryBandAndAFreshHoldHoldsNone)
{
    MovingBandHold<8> fresh;
    fresh.prepare (hold);
    EXPECT_EQ (fresh.update (0u, 0), 0u);
    EXPECT_FALSE (fresh.isReleaseDue (1 << 30));

    auto h = twoBandsMoved();
    h.forget();
    EXPECT_FALSE (h.isReleaseDue (112));
    EXPECT_EQ (h.update (0u, 61), 0u);
}

TEST (MovingBandHold, ABandReleasedInTheSampleAnotherMovesIsLetGoAndTheMoverHeldOn)
{
    // Band 5's release at 140 falls on a sample where band 1 moves: band 5 goes, band 1
    // stays, and the next release is band 1's.
    auto h = twoBandsMoved();
    EXPECT_EQ (h.update (0u, 112), 1u << 5);
    EXPECT_EQ (h.update (1u << 1, 140), 1u << 1);
    EXPECT_FALSE (h.isReleaseDue (239));
    EXPECT_EQ (h.update (0u, 239), 1u << 1);
    EXPECT_TRUE (h.isReleaseDue (240));
    EXPECT_EQ (h.update (0u, 240), 0u);
}

// Against the hold's definition, band by band: a band is held at an update while it moves
// there or moved at an update less than `hold` samples before, and a release is due from
// the earliest sample at which a band held at the last update would be let go. Updates come at uneven gaps,
// bands stop, rest and move again (presets, automation) in every order.
TEST (MovingBandHold, EveryUpdateHoldsExactlyTheBandsThatMovedWithinTheHold)
{
    constexpr int bands = 8;
    for (const unsigned seed : { 1u, 2u, 3u })
    {
        SCOPED_TRACE (seed);
        std::mt19937 generator (seed);
        std::uniform_int_distribution<int> gap (1, 40), roll (0, 99);
        MovingBandHold<bands> h;
        h.prepare (hold);
        std::array<std::int64_t, bands> lastMove;
        lastMove.fill (-1000000);
        std::uint32_t moving = 0;
        std::int64_t now = 0, previous = 0;
        for (int update = 0; update < 4000; ++update)
        {
            now += gap (generator);
            // Each band keeps moving or resting for a while, with a few single steps.
            for (int k = 0; k < bands; ++k)
                if (roll (generator) < 15)
                    moving ^= 1u << k;
            std::uint32_t expected = 0;
            std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
            for (int k = 0; k < bands; ++k)
                if (lastMove[(std::size_t) k] + hold > previous && lastMove[(std::size_t) k] + hold < earliest)
                    earliest = lastMove[(std::size_t) k] + hold;
            SCOPED_TRACE (now);
            ASSERT_EQ (h.isReleaseDue (now), now >= earliest);
            for (int k = 0; k < bands; ++k)
            {
                if (((moving >> k) & 1u) != 0)
                    lastMove[(std::size_t) k] = now;
                if (now - lastMove[(std::size_t) k] < hold)
                    expected |= 1u << k;
            }
            ASSERT_EQ (h.update (moving, now), expected);
            previous = now;
        }
    }
}
