// CPU cost of the saturator engine: seconds of CPU per second of stereo audio for each
// oversampling set (1, 2, 4, 8) with anti-aliasing off and on, at 48 and 96 kHz, in
// blocks of 64 and 512, with the detail split on and heavy drive (the default sound);
// the cost of a block that switches the set, both directions alternating; and sixteen
// instances in one thread against one (as separate cases, and in turn within one case, so
// that the ratio is taken over the same stretch of time), with the memory one block touches.

#include <benchmark/benchmark.h>

#include "BlockWorkingSet.h"
#include "FlushToZero.h"
#include "FreshCopyTiming.h"
#include "InstanceMix.h"
#include "FervidaProgramme.h"
#include "FervidaTestRig.h"

#include <algorithm>
#include <array>
#include <random>

namespace
{
FervidaSettings heavySettings (int factor, bool antiAliasing)
{
    FervidaSettings settings;
    settings.factor = factor;
    settings.antiAliasing = antiAliasing;
    settings.driveDb = 18.0f;
    settings.shape = 0.3f;
    settings.detailOn = true;
    settings.detail = 1.0f;
    return settings;
}

void runBlocks (FervidaRig& rig, std::vector<float>& left, std::vector<float>& right, int blockSize)
{
    const int length = (int) left.size();
    for (int start = 0; start < length; start += blockSize)
    {
        float* channels[] = { left.data() + start, right.data() + start };
        rig.engine->process (channels, 0, std::min (blockSize, length - start), 2, nullptr, 0);
    }
}

void engineCost (benchmark::State& state)
{
    const int factor = (int) state.range (0);
    const bool antiAliasing = state.range (1) != 0;
    const float rate = (float) state.range (2);
    const int blockSize = (int) state.range (3);
    const FlushToZero ftz;

    FervidaRig rig (rate, heavySettings (factor, antiAliasing));
    // A quarter of a second per iteration, after the rings have filled.
    const int length = (int) rate / 4;
    const auto inputLeft = fervidaProgramme (length, 1), inputRight = fervidaProgramme (length, 2);
    auto left = fervidaProgramme (settleSamples (rig), 3), right = left;
    runBlocks (rig, left, right, blockSize);

    for (auto _ : state)
    {
        state.PauseTiming();
        left = inputLeft;
        right = inputRight;
        state.ResumeTiming();
        runBlocks (rig, left, right, blockSize);
        benchmark::DoNotOptimize (left.data());
    }
    countCpuSecondsPerAudioSecond (state, 0.25);
}

/** One 512-sample block at 48 kHz in which the set changes (factor 1 and 2 in turn): the
    switch itself is a pointer change and resets; the new set's band split redesigns in
    its first sample. */
void switchingBlock (benchmark::State& state)
{
    const float rate = 48000.0f;
    const int blockSize = 512;
    const FlushToZero ftz;
    FervidaRig rig (rate, heavySettings (1, false));
    auto left = fervidaProgramme (blockSize, 4), right = fervidaProgramme (blockSize, 5);
    bool on = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        on = ! on;
        rig.state->antiAliasing = on;
        rig.state->requestedOversampling = on ? 2 : 1;
        // Run the 10 ms fade out so that the measured block is the one that switches.
        while (rig.engine->getSwitchGate().current > 0.0f)
            runBlocks (rig, left, right, blockSize);
        state.ResumeTiming();
        runBlocks (rig, left, right, blockSize);
        benchmark::DoNotOptimize (left.data());
    }
}
/** One running saturator with its own programme; each block is copied in fresh, as a
    host hands it over. */
struct SaturatorInstance
{
    SaturatorInstance (float rate, const FervidaSettings& settings, unsigned seed)
        : rig (rate, settings), left (fervidaProgramme ((int) rate / 4, seed)),
          right (fervidaProgramme ((int) rate / 4, seed + 1))
    {
        auto settleLeft = fervidaProgramme (settleSamples (rig), 3), settleRight = settleLeft;
        runBlocks (rig, settleLeft, settleRight, 512);
    }

    void processBlock (int start, int numSamples) noexcept
    {
        std::copy_n (left.data() + start, numSamples, block[0].data());
        std::copy_n (right.data() + start, numSamples, block[1].data());
        float* channels[] = { block[0].data(), block[1].data() };
        rig.engine->process (channels, 0, numSamples, 2, nullptr, 0);
    }

    FervidaRig rig;
    std::vector<float> left, right;
    std::array<std::array<float, 512>, 2> block {};
};

/** Many instances in one thread, block by block in turn as a host's mix runs them: the
    counter is CPU seconds per second of audio of one instance, so 16 against one shows
    what a working set that leaves the caches costs. "block_touched_KB" is what one
    instance's block of 512 reads and writes (whole pages, mean of 32 blocks). 48 kHz.
    The alternating case measures one instance alone and the whole mix in turn within each
    iteration (see runAlternatingInstanceMix()), so that their ratio is taken over the same
    stretch of the machine's time. state.range (0) instances, each with its own programme, at
    heavy drive with the detail split, anti-aliasing (its default, twice oversampled) on where
    state.range (1) is not 0. */
void runSaturatorMix (benchmark::State& state, bool alternating)
{
    const float rate = 48000.0f;
    const FlushToZero ftz;
    const bool antiAliasing = state.range (1) != 0;
    runMadeInstanceMix (state, rate, 512, alternating, [&] (int i) {
        return std::make_unique<SaturatorInstance> (rate, heavySettings (antiAliasing ? 2 : 1, antiAliasing),
                                                    10u + 2u * (unsigned) i);
    });
}

void manyInstances (benchmark::State& state)
{
    runSaturatorMix (state, false);
}

void manyInstancesAlternating (benchmark::State& state)
{
    runSaturatorMix (state, true);
}
} // namespace

BENCHMARK (manyInstancesAlternating)
    ->ArgNames ({ "instances", "aa" })
    ->ArgsProduct ({ { 16 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);

BENCHMARK (manyInstances)
    ->ArgNames ({ "instances", "aa" })
    ->ArgsProduct ({ { 1, 16 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);

BENCHMARK (engineCost)
    ->ArgNames ({ "factor", "aa", "rate", "block" })
    ->ArgsProduct ({ { 1, 2, 4, 8 }, { 0, 1 }, { 48000, 96000 }, { 64, 512 } })
    ->Unit (benchmark::kMillisecond)
    ->MinTime (0.2);

BENCHMARK (switchingBlock)->Unit (benchmark::kMicrosecond)->Iterations (200);
