/*
 * Runs the filter bank sample by sample while its layout changes, and checks when the new kernels
 * take over and what is heard meanwhile. A band count change through applyParameterChanges() fades
 * out, switches at a block start and fades in; a centre change switches at a block start with the
 * gain untouched. After clearState() with changeRequested set, the next processSample() installs
 * the layout at once. The fixture tests share a module that already has eight bands installed, and
 * the last two tests add a second thread that redesigns or holds the lock.
 */
#include "core/allocation/AllocatorInterceptor.h"
#include "dsp/filterbank/FilterBankModuleDSP.h"

#include "DspTestHelpers.h"
#include "FilterBankTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

using dsptest::installLayout;
using dsptest::latencyOf;

namespace
{
// A two-lane, eight-band module at n = 512 running a steady signal.
struct RunningModule : testing::Test
{
    FilterBankModuleDSP<2, 8> module { 512 };
    const std::vector<float> signal = dsptest::testSignal (1 << 15, 3);
    int time = 0;
    // Two lanes times eight bands, with band k of a lane at k * 2 + lane.
    float out[16] {};

    void SetUp() override { installLayout (module, { 0, 2500, 5000, 7500, 10000, 12500, 15000, 17500 }); }

    // A scale of zero feeds silence, yet time still advances through the signal, which wraps after
    // 32768 samples.
    void step (float scale = 1.0f)
    {
        const float x = scale * signal[(std::size_t) (time++ % (int) signal.size())];
        const float in[2] { x, -x };
        module.processSample (in, out);
    }
};
} // namespace

TEST_F (RunningModule, ABandCountChangeFadesOutSwitchesAtABlockAndFadesBackIn)
{
    for (int t = 0; t < 2000; ++t)
        step();

    // The same delay shows in the reset test, where an impulse fed at call 0 comes out at call
    // 895.
    const float latency = 895.0f;
    module.numBands = 4;
    for (int k = 0; k < 4; ++k)
        module.bandCentres[(std::size_t) k].current = 4000.0f * (float) k;
    module.applyParameterChanges();
    ASSERT_TRUE (module.fadingOut.load());

    int silentAt = -1, fadeOutEnd = -1, switchAt = -1, fullAgainAt = -1;
    // The limit leaves ample room: 895 calls of fade-out, up to 256 of waiting and 895 of fade-in
    // make about 2046. If the gain never returns, fullAgainAt stays -1 and the last check fails.
    for (int t = 0; t < 4000 && fullAgainAt < 0; ++t)
    {
        const float gainBefore = module.outputGain;
        step();
        // The steepest allowed slope is 2 / 895, about 0.0022 a sample, so going from 1 to 0 takes
        // at least about 447 samples.
        EXPECT_LE (std::abs (module.outputGain - gainBefore), 2.0f / latency + 1e-6f);
        if (silentAt < 0 && module.outputGain == 0.0f)
            silentAt = t;
        // Looked at before the switch, because the fade may end and the kernels switch within the
        // same call.
        if (fadeOutEnd < 0 && ! module.fadingOut.load())
            fadeOutEnd = t;
        if (switchAt < 0 && module.numActiveBands == 4)
        {
            switchAt = t;
            EXPECT_GE (t, fadeOutEnd) << "the kernels switch only once the fade-out has ended";
            EXPECT_TRUE (module.fadingIn.load());
        }
        if (switchAt >= 0 && module.outputGain >= 0.9999f)
            fullAgainAt = t;
    }

    // The gain is down to zero halfway, at about call 447, but the fade-out lasts until about call
    // 895. The two moments are therefore tracked separately.
    EXPECT_NEAR (silentAt, latency / 2, 2);
    EXPECT_NEAR (fadeOutEnd, latency, 2);
    ASSERT_GE (switchAt, 0);
    EXPECT_LE (switchAt - fadeOutEnd, 256) << "the switch waits at most one block";
    EXPECT_NEAR (fullAgainAt - switchAt, latency, 2);

    for (int t = 0; t < 1000; ++t)
    {
        step();
        ASSERT_GE (module.outputGain, 0.9999f);
        ASSERT_LE (module.outputGain, 1.0f);
    }
}

TEST_F (RunningModule, ACentreOnlyChangeSwitchesAtTheNextBlockWithoutMovingTheGain)
{
    for (int t = 0; t < 1000; ++t)
        step();

    // Band 3 moves from 7500 to 9000, still between its neighbours at 5000 and 10000.
    module.bandCentres[3].current = 9000.0f;
    module.applyParameterChanges();
    ASSERT_TRUE (module.kernelsPending());

    // A change of this slot marks the start of a block. The set must stay pending before every
    // step up to that one and be taken by that step.
    const int slot = module.nextBlockSlot;
    for (int t = 0; module.nextBlockSlot == slot; ++t)
    {
        ASSERT_TRUE (module.kernelsPending());
        ASSERT_LE (t, 256);
        step();
    }
    EXPECT_FALSE (module.kernelsPending());
    for (int i = 0; i < 3000; ++i)
    {
        step();
        // Exact equality is meant: without a fade the gain is never touched, so there is no
        // rounding to allow for.
        ASSERT_EQ (module.outputGain, 1.0f);
    }
}

TEST_F (RunningModule, AResetSilencesThePastAndTheNextCallInstallsTheLayoutAtOnce)
{
    for (int t = 0; t < 3000; ++t)
        step();

    module.numBands = 3;
    module.bandCentres[1].current = 3000.0f;
    module.bandCentres[2].current = 12000.0f;
    // The past is cleared first, so the new layout can start at full gain without a fade.
    module.clearState();
    module.changeRequested = true;

    // A single impulse in lane 0. The bands must add up to it once, 895 calls later, and any
    // remainder of the 3000 earlier samples would show as a nonzero sum.
    const float in[2] { 1.0f, 0.0f };
    module.processSample (in, out);
    EXPECT_FALSE (module.changeRequested.load());
    EXPECT_FALSE (module.kernelsPending());
    EXPECT_EQ (module.numActiveBands, 3);
    EXPECT_EQ (module.outputGain, 1.0f);

    const float silence[2] {};
    for (int t = 1; t < 1200; ++t)
    {
        module.processSample (silence, out);
        float sum = 0.0f;
        for (int k = 0; k < 8; ++k)
            sum += out[k * 2];
        ASSERT_NEAR (sum, t == 895 ? 1.0f : 0.0f, 1e-5f) << t;
        ASSERT_EQ (out[1], 0.0f);
    }
}

TEST_F (RunningModule, ClearStateDropsAPendingSetAndKeepsTheActiveOne)
{
    for (int t = 0; t < 1000; ++t)
        step();
    // Makes the pending set a two-band one, so that installing it by mistake would show in
    // numActiveBands.
    module.previousNumBands = 2;
    module.updateFilters();
    ASSERT_TRUE (module.kernelsPending());

    module.clearState();
    EXPECT_FALSE (module.kernelsPending());
    // 3000 calls pass several block starts, at each of which a set that was still waiting could be
    // taken.
    for (int t = 0; t < 3000; ++t)
        step();
    EXPECT_EQ (module.numActiveBands, 8);
}

TEST_F (RunningModule, BandsAndLanesOutsideTheActiveRangeAreExactlyZero)
{
    installLayout (module, { 0.0f, 5000.0f, 10000.0f });
    // Lane 1 still receives -x from step(), so its zeros come from being out of use, not from
    // silent input.
    module.numLanesInUse = 1;
    for (int t = 0; t < 4000; ++t)
    {
        step();
        for (int k = 0; k < 8; ++k)
        {
            ASSERT_EQ (out[k * 2 + 1], 0.0f);
            if (k >= 3)
            {
                ASSERT_EQ (out[k * 2], 0.0f);
            }
        }
    }
}

TEST_F (RunningModule, LoweringTheLaneCountBetweenJobsNeverRunsPastTheEnd)
{
    for (int t = 0; t < 2000; ++t)
    {
        // numLanes runs through 2, 1 and 0, changing every 97 calls, while the lanes in use
        // alternate every 51 and are capped by it. At t = 97 that gives 1 and min (1, 2) = 1; at t
        // = 194 both are 0. Neither period divides a 256-sample block, so the changes fall at
        // varying places within it.
        module.numLanes = 2 - (t / 97) % 3;
        module.numLanesInUse = std::min (module.numLanes, 1 + (t / 51) % 2);
        step();
        for (float v : out)
            ASSERT_TRUE (std::isfinite (v)) << "step " << t;
    }
    module.numLanes = 2;
    module.numLanesInUse = 2;
    for (int t = 0; t < 2000; ++t)
        step();
    for (float v : out)
        EXPECT_TRUE (std::isfinite (v));
}

TEST_F (RunningModule, AfterABandCountIncreaseSilentInputGivesExactlySilentBands)
{
    for (bool faded : { false, true })
    {
        SCOPED_TRACE (faded ? "timer road with fade" : "reset road");
        // Both passes use the same module, so the second one has to get its eight bands back
        // first.
        installLayout (module, { 0, 2500, 5000, 7500, 10000, 12500, 15000, 17500 });
        for (int t = 0; t < 3000; ++t)
            step();

        // Four bands with signal, then long enough silence to flush them.
        module.numBands = 4;
        // Bands 4 to 7 go out of use having last run on signal. Anything they kept from then would
        // be heard when they return below.
        module.applyParameterChanges();
        for (int t = 0; t < 3000; ++t)
            step();
        for (int t = 0; t < 3000; ++t)
            step (0.0f);
        // The precondition for the rest: with all entries at zero now, a later nonzero value can
        // only be old state coming back.
        for (float value : out)
            ASSERT_EQ (value, 0.0f);

        module.numBands = 8;
        if (faded)
        {
            module.applyParameterChanges();
        }
        else
        {
            module.clearState();
            module.changeRequested = true;
        }
        for (int t = 0; t < 4000; ++t)
        {
            step (0.0f);
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ (out[i], 0.0f) << "call " << t << ", entry " << i;
        }
        // Shows that the increase really took effect, as zeros alone would also come from a switch
        // that never happened.
        EXPECT_EQ (module.numActiveBands, 8);
    }
}

TEST (FilterBankConcurrency, RedesignsFromAnotherThreadNeverBreakTheSumOfTheBands)
{
    FilterBankModuleDSP<1, 8> module (512);
    installLayout (module, { 0, 2500, 5000, 7500, 10000, 12500, 15000, 17500 });

    std::atomic<bool> running { true };
    std::atomic<int> designs { 0 };
    std::thread designer ([&] {
        std::mt19937 generator (99);
        std::uniform_real_distribution<float> centre (0.0f, 24000.0f);
        while (running.load())
        {
            // Only centres change and the count stays at eight, so no fade scales the sum and it
            // can be compared with the delayed input at every sample.
            for (int k = 0; k < 8; ++k)
                module.bandCentres[(std::size_t) k].current = centre (generator);
            module.applyParameterChanges();
            ++designs;
        }
    });

    const auto x = dsptest::testSignal (1 << 16, 21);
    const int latency = latencyOf (module);
    float out[8];
    int installs = 0;
    // Runs until enough redesigns have been switched in (the designer thread may be slow to
    // get scheduled on a busy machine), checking every sample on the way.
    for (int t = 0; t < 200000 || (installs < 20 && t < 5000000); ++t)
    {
        const float in = x[(std::size_t) (t % (int) x.size())];
        // An install is seen as a set pending before the call and none after it. One handed over
        // between this read and the call can go uncounted.
        const bool pendingBefore = module.kernelsPending();
        module.processSample (&in, out);
        installs += pendingBefore && ! module.kernelsPending() ? 1 : 0;

        float sum = 0.0f;
        for (float v : out)
            sum += v;
        const float expected = t >= latency ? x[(std::size_t) ((t - latency) % (int) x.size())] : 0.0f;
        if (std::abs (sum - expected) > 3e-4f)
        {
            // FAIL() returns from the test, and destroying a thread that is still joinable ends
            // the program, so the designer is stopped and joined first.
            running = false;
            designer.join();
            FAIL() << "sample " << t << ": " << sum << " instead of " << expected;
        }
    }
    running = false;
    designer.join();
    EXPECT_GE (designs.load(), 20);
    EXPECT_GE (installs, 20);
}

TEST (FilterBankConcurrency, ProcessingNeitherAllocatesNorWaitsForADesignInProgress)
{
    FilterBankModuleDSP<2, 8> module (512);
    installLayout (module, { 0, 2500, 5000, 7500, 10000, 12500, 15000, 17500 });
    const auto x = dsptest::testSignal (1 << 14, 8);
    float out[16];
    int t = 0;
    auto run = [&] (int count) {
        for (int i = 0; i < count; ++i, ++t)
        {
            const float in[2] { x[(std::size_t) (t % (int) x.size())], 0.5f };
            module.processSample (in, out);
        }
    };
    run (100);

    // A finished redesign waits, then a thread holds the module's lock as a design would,
    // while the audio thread runs on and switches to the pending set.
    module.bandCentres[2].current = 6000.0f;
    module.numBands = 6;
    // Has to finish before the holder thread starts, since a design needs the lock which that
    // thread then keeps.
    module.applyParameterChanges();
    std::atomic<bool> locked { false }, release { false };
    std::thread holder ([&] {
        const std::lock_guard<std::mutex> lock (module.mutex);
        locked = true;
        while (! release.load())
            std::this_thread::yield();
    });
    // Without this wait the samples below might run before the lock is taken and prove nothing.
    while (! locked.load())
        std::this_thread::yield();

    AllocatorInterceptor::takeViolationCount();
    {
        const ScopedAllocationDisabler noAllocation;
        // The lock is released only after this returns, so a processSample() that waited for it
        // would hang the test. 6000 calls are enough for fade-out, switch and fade-in.
        run (6000);
    }
    release = true;
    holder.join();
    EXPECT_EQ (AllocatorInterceptor::takeViolationCount(), 0);
    // No sample has run since the release, so the switch to six bands happened while the lock was
    // held.
    EXPECT_EQ (module.numActiveBands, 6);

    // The reset road takes the lock but still allocates nothing.
    module.clearState();
    module.numBands = 3;
    module.changeRequested = true;
    {
        const ScopedAllocationDisabler noAllocation;
        // The holder has been joined, so the lock is free for the design that the first of these
        // calls makes.
        run (1000);
    }
    EXPECT_EQ (AllocatorInterceptor::takeViolationCount(), 0);
    EXPECT_EQ (module.numActiveBands, 3);
}
