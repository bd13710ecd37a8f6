/*
 * Checks the per-lane and per-band arithmetic of the filter bank against tabulated numbers and
 * closed formulas. The tests share no state: each builds its own arrays or objects, drives them
 * through setters or free functions, and then reads public fields directly, so renaming a field or
 * changing what it stores breaks them. Many comparisons are exact float equality, so a rewrite
 * that only changes rounding can fail here. The time-based expectations rest on exp(-2.2 /
 * (seconds * sampleRate)).
 */
#include "dsp/filterbank/BandLookAheadEnvelope.h"
#include "dsp/filterbank/LaneCount.h"
#include "dsp/filterbank/LaneHelpers.h"
#include "dsp/filterbank/SlewedValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

TEST (LaneHelpers, TheLaneCountCoversThePreparedChannelsWithinTheEnginesLanes)
{
    struct Case
    {
        int maxLanes, preparedChannels, expected;
    };
    // Mono and stereo get loops of their own; wider layouts (and counts a caller got
    // wrong) run every lane, so that no prepared channel is ever left out.
    const Case cases[] = { { 4, 0, 1 }, { 4, 1, 1 }, { 4, 2, 2 }, { 4, 3, 4 }, { 4, 4, 4 }, { 4, 9, 4 },
                           { 2, 1, 1 }, { 2, 2, 2 }, { 2, 5, 2 }, { 1, 1, 1 }, { 1, 3, 1 } };
    for (const auto& c : cases)
    {
        int calls = 0, lanes = 0;
        // The count arrives as a type whose value is a compile-time constant, so it is read
        // through decltype rather than from the argument.
        const auto record = [&] (auto count) {
            ++calls;
            lanes = decltype (count)::value;
        };
        // The maximum is a template argument, so the runtime value has to be mapped by hand; a new
        // row with a maximum other than 4 or 2 would run the one-lane version.
        if (c.maxLanes == 4)
            withLaneCount<4> (c.preparedChannels, record);
        else if (c.maxLanes == 2)
            withLaneCount<2> (c.preparedChannels, record);
        else
            withLaneCount<1> (c.preparedChannels, record);
        // Exactly one call matters as much as the count, since a second call would process the
        // same block twice.
        EXPECT_EQ (calls, 1) << c.maxLanes << " lanes, " << c.preparedChannels << " channels";
        EXPECT_EQ (lanes, c.expected) << c.maxLanes << " lanes, " << c.preparedChannels << " channels";
    }
}

TEST (LaneHelpers, FastExpTwoIsExactAtPowersOfTwoAndCloseElsewhere)
{
    EXPECT_EQ (fastExp2 (0.0f), 1.0f);
    EXPECT_EQ (fastExp2 (-1.0f), 0.5f);
    EXPECT_EQ (fastExp2 (-0.5f), 0.70710683f);
    // x + 127 is formed in single precision, which costs up to about 5e-6 relative.
    for (float x = -3.1739292f; x <= 0.0f; x += 0.01f)
        ASSERT_NEAR (fastExp2 (x), std::exp2 (x), 6e-6 * std::exp2 (x)) << x;

    alignas (16) float x[24], split[24], fractions[24], polynomial[24], direct[24];
    alignas (16) std::int32_t patterns[24];
    for (int i = 0; i < 24; ++i)
        x[i] = split[i] = -3.1739292f * (float) i / 23.0f;
    fastExp2Lanes<24> (x, direct);
    // The split works in place: split goes in holding x and comes out holding x + 127, which is
    // why x is kept separately for the comparison below.
    fastExp2Split<24> (split, fractions, patterns);
    fastExp2Polynomial<24> (fractions, polynomial);
    for (int i = 0; i < 24; ++i)
    {
        float scale;
        // The integer pattern holds the bits of a float scale, so it is copied bytewise, not
        // converted; polynomial times scale must equal the one-step result exactly.
        std::memcpy (&scale, &patterns[i], sizeof (scale));
        EXPECT_EQ (polynomial[i] * scale, direct[i]);
        EXPECT_EQ (split[i], x[i] + 127.0f);
    }
}

TEST (LaneHelpers, BallisticCoefficientsMatchTheirTimesAndFloorAtOneSample)
{
    struct Case
    {
        float seconds, coefficient;
    };
    // For example, 0.001 s at 48000 Hz is 48 samples, and exp(-2.2 / 48) = 0.955201.
    const Case cases[] = { { 0.001f, 0.9552010f }, { 0.01f, 0.9954256f }, { 5e-4f, 0.9124087f },
                           { 0.2f, 0.9997727f },   { 0.3f, 0.9998466f },  { 0.4f, 0.9998837f } };

    BandBallistics<16> ballistics;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seconds);
        ballistics.setReleaseTime (c.seconds);
        for (float coefficient : ballistics.releaseCoefficient)
            EXPECT_NEAR (coefficient, c.coefficient, 1.5e-7f);
        EXPECT_NEAR (c.coefficient, std::exp (-2.2 / (c.seconds * 48000.0)), 2e-6);
    }

    for (float rate : { 44100.0f, 96000.0f, 768000.0f })
    {
        ballistics.setSampleRate (rate);
        // One microsecond is less than a sample at all three rates (0.768 at 768000 Hz), so the
        // time is held at one sample and the coefficient is exp(-2.2) = 0.1108 each time.
        ballistics.setAttackTime (1e-6f);
        EXPECT_NEAR (ballistics.attackCoefficient[5], 0.1108033f, 1e-7f) << rate;
    }

    // Without any setter call the coefficients already equal those for 1 ms attack and 10 ms
    // release at 48000 Hz.
    BandBallistics<28> fresh;
    EXPECT_NEAR (fresh.attackCoefficient[27], 0.9552010f, 1.5e-7f);
    EXPECT_NEAR (fresh.releaseCoefficient[0], 0.9954256f, 1.5e-7f);
}

TEST (LaneHelpers, SelectPerBandTakesTheFirstOnTiesAndTheSecondOnNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    alignas (16) float a[8] { 1, 2, 3, nan, 5, 0, -1, 7 };
    alignas (16) float b[8] { 1, 3, 2, 0, nan, 0, -2, 8 };
    alignas (16) float ifTrue[8] { 10, 10, 10, 10, 10, 10, 10, 10 };
    alignas (16) float ifFalse[8] { 20, 20, 20, 20, 20, 20, 20, 20 };
    alignas (16) float out[8];
    selectPerBand<8> (out, a, b, ifTrue, ifFalse);
    // The choice is a >= b: ties at indices 0 and 5 give 10, and a NaN on either side (3 and 4)
    // makes the comparison false and gives 20.
    const float expected[8] { 10, 20, 10, 20, 20, 10, 10, 20 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (out[i], expected[i]) << i;

    alignas (16) float x[4] { 1, 5, -3, 2 }, y[4] { 4, 2, -1, 2 };
    // Output, first operand and first choice are the same array, so each element must be read
    // before it is overwritten; the result is the larger of x and y.
    selectPerBand<4> (x, x, y, x, y);
    EXPECT_EQ (x[0], 4.0f);
    EXPECT_EQ (x[1], 5.0f);
    EXPECT_EQ (x[2], -1.0f);
    EXPECT_EQ (x[3], 2.0f);
}

TEST (LaneHelpers, LookAheadEnvelopeBandsTakeTheirWindowLengthAndDecay)
{
    BandLookAheadEnvelope<8> envelope;
    EXPECT_EQ (envelope.activeBands, 8);
    EXPECT_EQ (envelope.windows.getCapacity(), 8192u);
    EXPECT_EQ (envelope.smoothed[3], 0.0f);

    envelope.setSampleRate (48000.0f);
    const float c = std::exp (-2.2f / (0.01f * 48000.0f));
    for (int b = 0; b < 8; ++b)
    {
        // The window length is the look-ahead plus one, floored at 0: band 0 gets -2 and ends at
        // 0, band 2 gets 0 and ends at 1, band 7 gets 5 and ends at 6.
        envelope.setLookAhead (b, b - 2);
        envelope.setTime (b, 0.01f);
    }
    // This envelope stores 1 - c, whereas the ballistics above store c itself.
    EXPECT_NEAR (envelope.releaseCoefficient[0], 1.0f - c, 1e-7f);
    EXPECT_EQ (envelope.windowLength[0], 0);
    EXPECT_NEAR (envelope.windowDecay[0], c, 1e-6f) << "a negative look-ahead decays over one step";
    EXPECT_EQ (envelope.windowLength[2], 1);
    EXPECT_NEAR (envelope.windowDecay[2], c * c, 1e-6f);
    EXPECT_EQ (envelope.windowLength[7], 6);
    // The decay is c raised to the window length plus one, hence 7 for a length of 6.
    EXPECT_NEAR (envelope.windowDecay[7], std::pow (c, 7.0f), 1e-6f);
    EXPECT_EQ (envelope.windows.getWindowLength (7), 6u);

    envelope.setLookAhead (1, 100000);
    EXPECT_EQ (envelope.windowLength[1], 100001);
    EXPECT_EQ (envelope.windows.getWindowLength (1), 8192u) << "the window itself stops at its capacity";
}

TEST (SlewedValue, MovesByAtMostOneStepAndLandsExactlyOnTheTarget)
{
    struct Case
    {
        const char* name;
        SlewedValue start;
        std::vector<float> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The initialisers are target, current, step. A NaN in current or step lands on the target at
    // once, so it cannot persist in the value.
    const std::vector<Case> cases = {
        { "rising", { 1.0f, 0.0f, 0.25f }, { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f } },
        { "falling past the target", { 0.1f, 1.0f, 0.5f }, { 0.5f, 0.1f, 0.1f } },
        { "frozen by a zero step", { 5.0f, 2.0f, 0.0f }, { 2.0f, 2.0f } },
        { "NaN current", { 0.3f, nan, 0.01f }, { 0.3f, 0.3f } },
        { "NaN step", { 0.7f, 0.2f, nan }, { 0.7f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SlewedValue value = c.start;
        for (float expected : c.expected)
        {
            value.advance();
            EXPECT_EQ (value.current, expected);
        }
    }

    SlewedValue ramps[2] { { 1.0f, 0.0f, 100.0f / 48000.0f }, { 0.0f, 1.0f, 100.0f / 48000.0f } };
    int steps = 0;
    // The exact comparison can end the loop because the last step lands on the target itself; the
    // bound of 1000 stops a ramp that never arrives.
    while (ramps[0].current != 1.0f && steps < 1000)
    {
        stepParameterRamps (ramps, 2);
        ++steps;
        if (steps == 100)
            ramps[1].target = 2.0f;
    }
    // A distance of 1 at 100 / 48000 per step takes 480 steps. The other ramp falls to about 0.79
    // in its first 100, then climbs for 380 to about 1.58.
    EXPECT_EQ (steps, 480);
    EXPECT_EQ (ramps[0].current, 1.0f);
    EXPECT_GT (ramps[1].current, 1.0f) << "a moved target is followed from where the value stands";
}
