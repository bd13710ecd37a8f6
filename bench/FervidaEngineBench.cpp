// CPU cost of the saturator engine: seconds of CPU per second of stereo audio for each
// oversampling set (1, 2, 4, 8) with anti-aliasing off and on, at 48 and 96 kHz, in
// blocks of 64 and 512, with the detail split on and heavy drive (the default sound);
// and the cost of a block that switches the set, both directions alternating.

#include <benchmark/benchmark.h>

#include "FervidaProgramme.h"
#include "FervidaTestRig.h"

#include <random>
#include <xmmintrin.h>

namespace
{
/** Blocks run with flush-to-zero and denormals-are-zero, as the processor runs them. */
struct FlushToZero
{
    unsigned int saved = _mm_getcsr();
    FlushToZero() { _mm_setcsr (saved | 0x8040); }
    ~FlushToZero() { _mm_setcsr (saved); }
};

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
    state.counters["cpu_s_per_audio_s"] =
        benchmark::Counter ((double) state.iterations() * 0.25, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
} // namespace

BENCHMARK (engineCost)
    ->ArgNames ({ "factor", "aa", "rate", "block" })
    ->ArgsProduct ({ { 1, 2, 4, 8 }, { 0, 1 }, { 48000, 96000 }, { 64, 512 } })
    ->Unit (benchmark::kMillisecond)
    ->MinTime (0.2);

BENCHMARK (switchingBlock)->Unit (benchmark::kMicrosecond)->Iterations (200);
