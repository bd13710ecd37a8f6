/*
 * Exercises the state object that carries parameters, meters and the band layout between threads.
 * Ramped values move towards their target on each stepParameterRamps call. A band layout is first
 * staged, then taken over by latchBandLayout, and the live fields are read after that call has
 * returned true. One test runs the two sides on separate threads; the others stay on one.
 */
#include <gtest/gtest.h>

#include "AltivoSharedState.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <chrono>
#include <thread>

TEST (AltivoSharedState, SlewedValuesRampByOneStepPerSampleAndLandExactly)
{
    AltivoSharedState state;
    EXPECT_EQ (state.ceiling.current, 0.0f); // until the first forced update

    // The initialiser order is target, current, step. The distance of 1 at 100 / 48000 per call
    // takes 480 calls, and the bound of 1000 ends the loop if the value never lands.
    state.outputGain = { 1.0f, 0.0f, 100.0f / 48000.0f };
    int steps = 0;
    while (state.outputGain.current != 1.0f && steps < 1000)
    {
        state.stepParameterRamps();
        ++steps;
    }
    EXPECT_EQ (steps, 480);
    state.stepParameterRamps();
    EXPECT_EQ (state.outputGain.current, 1.0f);

    // A target that moves during the ramp is followed from where the value stands.
    state.inputGain = { 1.0f, 0.0f, 0.1f };
    float previous = 0.0f;
    for (int i = 0; i < 40; ++i)
    {
        // After five steps the value stands near 0.5, so the new target lies below it and the ramp
        // must turn round, without a jump, and come down to 0.2.
        if (i == 5)
            state.inputGain.target = 0.2f;
        state.stepParameterRamps();
        EXPECT_LE (std::abs (state.inputGain.current - previous), 0.1f + 1e-6f);
        EXPECT_LE (state.inputGain.current, i < 5 ? 1.0f : std::max (previous, 0.2f));
        previous = state.inputGain.current;
    }
    EXPECT_EQ (state.inputGain.current, 0.2f);

    // A current value of NaN cannot be ramped from, so one step must put it on the target at once
    // rather than 0.01 closer.
    state.wetMix = { 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.01f };
    state.stepParameterRamps();
    EXPECT_EQ (state.wetMix.current, 0.5f);
}

TEST (AltivoSharedState, RampsCountAsSteadyExactlyWhenAStepWouldLeaveEveryValueAsItIs)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At the target, a step of zero or NaN still counts as steady, but a negative step does not.
    // Two NaNs are not steady either, since NaN never compares equal to itself.
    const struct
    {
        SlewedValue value;
        bool steady;
    } cases[] = {
        { { 0.5f, 0.5f, 0.01f }, true },  { { 0.5f, 0.5f, 0.0f }, true },    { { 0.5f, 0.5f, nan }, true },
        { { 0.5f, 0.4f, 0.01f }, false }, { { 0.5f, 0.5f, -0.01f }, false }, { { 0.5f, nan, 0.01f }, false },
        { { nan, nan, 0.01f }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.value.target << " " << c.value.current << " " << c.value.step);
        AltivoSharedState state;
        // A fresh state must be steady, or the result below would not depend on deltaMix alone.
        EXPECT_TRUE (state.parameterRampsAreSteady());
        state.deltaMix = c.value;
        EXPECT_EQ (state.parameterRampsAreSteady(), c.steady);

        // Steady means the step changes nothing, bit for bit.
        state.stepParameterRamps();
        // The bits are compared because == would call 0.0f and -0.0f equal and a NaN different
        // from itself.
        const bool unchanged = std::memcmp (&state.deltaMix.current, &c.value.current, sizeof (float)) == 0;
        // This checks one direction only: a ramp reported as not steady may still come out
        // unchanged.
        EXPECT_TRUE (! c.steady || unchanged);
    }
}

TEST (AltivoSharedState, MeterIndicesMapToTheirChannelsAndEverythingElseToTheOverCeilingHistory)
{
    AltivoSharedState s;
    // The per-band blocks are 26 indices apart: 12 to 37 for gain, then starts at 38, 64, 90 and
    // 116. Band b of the input block is therefore index 38 + b, so 63 is band 25. The first rows
    // probe index 0, a negative index and the gaps around 168 and 169.
    const struct
    {
        int index;
        const DisplayChannelMutableBase* channel;
    } cases[] = {
        { 0, &s.inputOverCeilingHistory },   { -1, &s.inputOverCeilingHistory },  { 142, &s.inputOverCeilingHistory },
        { 167, &s.inputOverCeilingHistory }, { 170, &s.inputOverCeilingHistory }, { 200, &s.inputOverCeilingHistory },
        { 1, &s.inputPeakHistory },          { 2, &s.outputPeakHistory },         { 3, &s.gainReductionMeter },
        { 4, &s.inputPeakMeters[0] },        { 5, &s.inputPeakMeters[1] },        { 6, &s.outputPeakMeters[0] },
        { 7, &s.outputPeakMeters[1] },       { 8, &s.inputRmsMeters[0] },         { 9, &s.inputRmsMeters[1] },
        { 10, &s.outputRmsMeters[0] },       { 11, &s.outputRmsMeters[1] },       { 12, &s.bandGainMeters[0] },
        { 37, &s.bandGainMeters[25] },       { 38, &s.bandInputMeters[0] },       { 63, &s.bandInputMeters[25] },
        { 64, &s.bandOutputMeters[0] },      { 90, &s.bandReductionMeters[0] },   { 116, &s.bandTransientMeters[0] },
        { 141, &s.bandTransientMeters[25] }, { 168, &s.curveInputMeter },         { 169, &s.curveOutputMeter },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        EXPECT_EQ (s.getDisplayChannel (c.index), c.channel);
    }
}

TEST (AltivoSharedState, ChannelsAreBuiltWithTheirRingsAndResetValues)
{
    AltivoSharedState s;
    struct Case
    {
        const DisplayChannelMutableBase* channel;
        int length, perEntry;
        float entryValue;
    };
    const Case cases[] = {
        { &s.inputOverCeilingHistory, 1024, 1024, -144.0f },
        { &s.gainReductionMeter, 512, 512, 0.0f },
        { &s.inputPeakMeters[27], 32, 1, -144.0f },
        { &s.bandGainMeters[3], 1024, 2048, 0.0f },
        { &s.bandTransientMeters[0], 512, 2048, -144.0f },
        { &s.bandReductionMeters[27], 512, 2048, -144.0f },
        { &s.curveOutputMeter, 2048, 32, 0.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.channel->getLength(), c.length);
        EXPECT_EQ (c.channel->getSamplesPerEntry(), c.perEntry);
        // Nothing has been written yet, so even the last slot of the ring must hold the reset
        // value, which is -144 for some channels and 0 for others.
        EXPECT_EQ (c.channel->readEntry (c.length - 1).maximum, c.entryValue);
    }
    EXPECT_EQ (s.bandSoloGain[27], 1.0f);
    EXPECT_EQ (s.bandTime[0], 1.0f);
    EXPECT_EQ (s.bandCount.live, 28);
}

TEST (AltivoSharedState, StagedBandLayoutIsLatchedWholeWhileTheMessageThreadWritesIt)
{
    AltivoSharedState state;
    std::atomic<bool> stop { false };
    {
        // This layout is staged before the writer starts and follows the same rule, 28 bands at
        // 100 * 28 = 2800, so the first latch can be checked like the later ones.
        float first[AltivoSharedState::maxBands];
        std::fill (std::begin (first), std::end (first), 2800.0f);
        state.stageBandLayout (28, first, 28);
    }

    // Every staged layout has centres that encode its band count, so a latch that
    // mixes two layouts shows up as a centre that does not match the live count.
    std::thread writer ([&] {
        float centres[AltivoSharedState::maxBands];
        for (int round = 0; ! stop.load(); ++round)
        {
            // The count runs from 1 to maxBands and starts over. The centres are whole multiples
            // of 100, exact in a float, so the reader can compare them with !=.
            const int count = 1 + round % AltivoSharedState::maxBands;
            for (auto& c : centres)
                c = 100.0f * (float) count;
            state.stageBandLayout (count, centres, count);
        }
    });

    // On a loaded machine either thread may be starved for a while: run until
    // enough layouts were latched, within a generous bound.
    int latched = 0, torn = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    // The clock is read only on passes where i is a multiple of 4096, which keeps the loop tight.
    // It ends at 2000 latches or, on such a pass, once 20 seconds are over.
    for (int i = 0; latched < 2000 && (i % 4096 != 0 || std::chrono::steady_clock::now() < giveUp); ++i)
    {
        if (! state.latchBandLayout())
        {
            if (i % 64 == 0)
                std::this_thread::yield();
            continue;
        }
        ++latched;
        const int count = state.bandCount.live;
        for (int b = 0; b < count; ++b)
            if (state.bandCentre[(size_t) b].live != 100.0f * (float) count)
                ++torn;
    }
    // The writer holds references to state and stop, so it must be joined before they go out of
    // scope; destroying a thread that is still joinable would end the program.
    stop = true;
    writer.join();

    EXPECT_GT (latched, 0);
    EXPECT_EQ (torn, 0);
}

TEST (AltivoSharedState, StagedCentresAreClampedToTheAudibleRange)
{
    AltivoSharedState state;
    // One centre for each case: below the range, NaN, above it and inside it. NaN must land on 0
    // like the negative value, which a plain pair of comparisons may let through.
    const float centres[] = { -50.0f, std::numeric_limits<float>::quiet_NaN(), 25000.0f, 440.0f };
    state.stageBandLayout (4, centres, 4);
    ASSERT_TRUE (state.latchBandLayout());
    EXPECT_EQ (state.bandCount.live, 4);
    EXPECT_EQ (state.bandCentre[0].live, 0.0f);
    EXPECT_EQ (state.bandCentre[1].live, 0.0f);
    EXPECT_EQ (state.bandCentre[2].live, 20000.0f);
    EXPECT_EQ (state.bandCentre[3].live, 440.0f);
}
