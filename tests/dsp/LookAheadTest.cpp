#include "dsp/filterbank/BandLookAheadWindows.h"
#include "dsp/filterbank/LookAheadEnvelope.h"
#include "dsp/filterbank/LookAheadWindow.h"
#include "dsp/filterbank/SlidingWindowMaximum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

TEST (LookAheadWindow, HoldsTheMaximumOfTheLastWindowLengthValues)
{
    LookAheadWindow window (64, 128);
    std::mt19937 generator (4);
    std::uniform_int_distribution<int> value (0, 20);
    std::deque<double> history;

    std::uint32_t length = 64;
    int sinceChange = 1000;
    for (int i = 0; i < 20000; ++i)
    {
        if (i % 997 == 0)
        {
            length = 1 + (std::uint32_t) (i / 997 * 13 % 80);
            window.setWindowLength (length);
            sinceChange = 0;
        }
        const double v = value (generator);
        window.pushWindowMax (v);
        history.push_front (v);
        ++sinceChange;

        // After a shrink the stale entries leave one per push; compare once they are gone.
        const auto w = std::min<std::uint32_t> (length, 64);
        if (sinceChange < 64)
            continue;
        const double expected = *std::max_element (history.begin(), history.begin() + w);
        ASSERT_EQ (window.getWindowMax(), expected) << "push " << i << ", window " << w;
        ASSERT_LE (window.getNumLiveEntries(), w + 1);
    }

    LookAheadWindow empty (8, 16);
    empty.setWindowLength (0);
    for (double v : { 3.0, 1.0, 2.0 })
    {
        empty.pushWindowMax (v);
        EXPECT_EQ (empty.getWindowMax(), v) << "a window of length 0 holds the newest value";
    }

    LookAheadWindow ties (8, 16);
    ties.pushWindowMax (3.0);
    ties.pushWindowMax (3.0);
    EXPECT_EQ (ties.getNumLiveEntries(), 2u) << "an equal value removes nothing";
}

TEST (SlidingWindowMaximum, HoldsTheMaximumOfTheValuesSinceTheLengthWasSetUpToItsLength)
{
    // Lengths around the block edges (1, 2, capacity), 0 acting as 1, and more than the
    // capacity; values on a coarse grid so ties are common.
    const std::uint32_t capacity = 37;
    SlidingWindowMaximum window (capacity);
    std::mt19937 generator (9);
    std::uniform_int_distribution<int> value (-3, 20);
    for (std::uint32_t length : { 37u, 5u, 1u, 0u, 2u, 36u, 100u, 17u })
    {
        window.setWindowLength (length);
        const auto w = std::clamp<std::uint32_t> (length, 1, capacity);
        ASSERT_EQ (window.getWindowLength(), w);
        std::vector<float> since;
        for (int i = 0; i < 300; ++i)
        {
            since.push_back ((float) value (generator));
            const auto first = since.size() > w ? since.end() - w : since.begin();
            const float expected = *std::max_element (first, since.end());
            ASSERT_EQ (window.push (since.back()), expected) << "length " << length << ", push " << i;
            ASSERT_EQ (window.getWindowMax(), expected);
        }
    }

    // Setting the length it has keeps what the window holds.
    window.setWindowLength (4);
    for (float v : { 9.0f, 1.0f, 2.0f })
        window.push (v);
    window.setWindowLength (4);
    EXPECT_EQ (window.push (0.0f), 9.0f);
    EXPECT_EQ (window.push (0.0f), 2.0f);
}

namespace
{
/** One band's window written out plainly: every value kept with the length the window had
    when it came in; the window runs from the oldest value still within that many pushes of
    the newest, and its maximum is searched afresh. */
struct PlainBandWindow
{
    std::vector<float> values;
    std::vector<std::uint32_t> owed;
    std::uint32_t requested;

    explicit PlainBandWindow (std::uint32_t capacity) : requested (capacity) {}

    void setLength (std::uint32_t n, std::uint32_t capacity) { requested = std::min (n, capacity); }

    float push (float x)
    {
        values.push_back (x);
        owed.push_back (std::max (requested, 1u));
        const std::size_t newest = values.size() - 1;
        std::size_t first = newest;
        for (std::size_t i = newest > 8192 ? newest - 8192 : 0; i < newest; ++i)
            if (newest - i < owed[i])
            {
                first = i;
                break;
            }
        return *std::max_element (values.begin() + (std::ptrdiff_t) first, values.end());
    }
};
} // namespace

TEST (BandLookAheadWindows, GiveTheMaximumOfTheirWindowWhileLengthsAndActiveBandsChange)
{
    // Values on a coarse grid so ties are common; window lengths grow, shrink, shrink
    // again before they have settled, and drop to 0; some pushes leave the top bands'
    // maxima out, though every band takes every value. The windows are built for twice
    // the longest length they are then told to expect.
    constexpr int bands = 8;
    constexpr std::uint32_t capacity = 64;
    BandLookAheadWindows<bands> lanes (2 * capacity);
    lanes.setLongestWindow (capacity);
    std::vector<PlainBandWindow> plain (bands, PlainBandWindow (capacity));

    std::minstd_rand random (11);
    std::uniform_int_distribution<int> level (0, 12), length (0, 80), chance (0, 99);
    float in[bands], maxima[bands];
    std::array<std::uint32_t, bands> settledFor {};
    for (int step = 0; step < 20000; ++step)
    {
        // Now and then a stretch where lengths change on almost every push, so a window
        // is owed to many lengths at once.
        const bool restless = step % 5000 < 300;
        if (chance (random) < (restless ? 60 : 5))
        {
            const int b = chance (random) % bands;
            const auto n = (std::uint32_t) length (random);
            lanes.setWindowLength (b, n);
            plain[(std::size_t) b].setLength (n, capacity);
            settledFor[(std::size_t) b] = 0;
        }
        const int active = chance (random) < 5 ? bands - 3 : bands;
        for (int b = 0; b < bands; ++b)
            in[b] = (float) level (random) * 0.25f;
        std::fill (std::begin (maxima), std::end (maxima), -1.0f);
        lanes.push (in, maxima, active);
        for (int b = 0; b < bands; ++b)
        {
            auto& band = plain[(std::size_t) b];
            const float expected = band.push (in[b]);
            ++settledFor[(std::size_t) b];
            if (b >= active)
            {
                ASSERT_EQ (maxima[b], -1.0f);
                continue;
            }
            ASSERT_EQ (maxima[b], expected) << "step " << step << ", band " << b;

            // Once a length has stood for two capacities, the window is exactly its last values.
            if (settledFor[(std::size_t) b] > 2 * capacity)
            {
                const auto w = std::max (band.requested, 1u);
                ASSERT_EQ (maxima[b], *std::max_element (band.values.end() - w, band.values.end()));
            }
        }
    }
}

TEST (LookAheadEnvelope, AnIsolatedPeakIsReachedOneLookAheadLater)
{
    LookAheadEnvelope envelope;
    envelope.setSampleRate (384000.0f);
    envelope.setReleaseTime (0.01f);
    envelope.setLookAheadSamples (3840);
    ASSERT_EQ (envelope.averageLength, 1920);
    ASSERT_EQ (envelope.averageRing.size(), 2048u);

    float maximum = 0.0f;
    for (int i = 0; i <= 3840; ++i)
    {
        const float out = envelope.processSample (i == 0 ? 1.0f : 0.0f);
        ASSERT_LT (out, 1.0f) << i;
        if (i == 3840)
        {
            EXPECT_NEAR (out, 0.99986f, 5e-5f);
        }
    }
    // Exact arithmetic gives 0.9999989; the single-precision running sum lands 1.6e-5 above.
    EXPECT_NEAR (envelope.processSample (0.0f), 1.0f, 2e-5f);
    for (int i = 0; i < 1000; ++i)
        maximum = std::max (maximum, envelope.processSample (0.0f));
    EXPECT_GT (maximum, 1.02f);
    EXPECT_LT (maximum, 1.03f);
}

// A peak that arrives while the envelope is still falling from a larger one must be
// reached by the time it leaves the look-ahead, whatever the earlier peak left in the
// smoothing and the average: a true-peak limiter that delays its audio by the
// look-ahead lets through whatever the envelope falls short by.
TEST (LookAheadEnvelope, APeakDuringTheReleaseOfALargerOneIsReachedOneLookAheadLater)
{
    struct Case
    {
        int gap;      // samples from the larger peak to the smaller one
        float second; // the smaller peak's height, the first being 1
    };
    for (const Case c : { Case { 4000, 0.9f }, Case { 5000, 0.8f }, Case { 6000, 0.9f }, Case { 8000, 0.6f } })
    {
        SCOPED_TRACE (testing::Message() << "gap " << c.gap << ", second peak " << c.second);
        LookAheadEnvelope envelope;
        envelope.setSampleRate (384000.0f);
        envelope.setReleaseTime (0.01f);
        envelope.setLookAheadSamples (3840);
        float reached = 0.0f;
        for (int i = 0; i <= c.gap + 3841; ++i)
        {
            const float out = envelope.processSample (i == 0 ? 1.0f : (i == c.gap ? c.second : 0.0f));
            if (i == c.gap + 3841)
                reached = out;
        }
        EXPECT_GE (reached, c.second * (1.0f - 2e-5f));
    }
}

TEST (LookAheadEnvelope, AConstantIsAFixedPointAndShortLookAheadsAverageOneValue)
{
    LookAheadEnvelope envelope;
    envelope.setSampleRate (48000.0f);
    envelope.setReleaseTime (0.005f);
    envelope.setLookAheadSamples (480);
    float out = 0.0f;
    for (int i = 0; i < 20000; ++i)
        out = envelope.processSample (i % 2 == 0 ? 0.5f : -0.5f);
    EXPECT_NEAR (out, 0.5f, 1e-5f);

    envelope.setLookAheadSamples (3);
    EXPECT_EQ (envelope.targetAverageLength, 1);
    EXPECT_EQ (envelope.averageLength, 1);
    for (int i = 0; i < 100; ++i)
        out = envelope.processSample (0.5f);
    EXPECT_EQ (out, envelope.smoothedPeak);

    envelope.setLookAheadSamples (5000);
    EXPECT_EQ (envelope.window.getWindowLength(), 3841u);
    EXPECT_EQ (envelope.lookAheadSamples, 5000);

    envelope.reset();
    EXPECT_EQ (envelope.smoothedPeak, 0.0f);
    EXPECT_EQ (envelope.lastOutput, 0.0f);

    envelope.resizeAverage (2048.0f / 48000.0f);
    EXPECT_EQ (envelope.averageRing.size(), 4096u);
}
