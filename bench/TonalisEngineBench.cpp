// CPU cost of the equaliser engine per second of stereo audio: band counts 8, 16 and 26,
// 48 and 96 kHz, Match EQ off and on, blocks of 64 and 512 samples; 26 bands also with
// the band meters shown; and 26 bands with host automation moving one band gain, or every
// band gain, a little in every block, beside the same engine with steady gains; and
// sixteen instances in one thread against one (as separate cases, and in turn within one
// case, so that the ratio is taken over the same stretch of time); and the worst block of a
// change of every band gain against the worst steady block, at 48, 96 and 192 kHz.
#include <benchmark/benchmark.h>

#include "BlockWorkingSet.h"
#include "FreshCopyTiming.h"
#include "InstanceMix.h"
#include "TonalisChangeBlocks.h"
#include "TonalisEngineRig.h"
#include "TonalisGainAutomation.h"
#include "TonalisMeterEntries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <memory>

namespace
{
template <int N> void runEngine (benchmark::State& state, int bands, int meterViews = 0)
{
    const float rate = (float) state.range (0);
    const bool match = state.range (1) != 0;
    const int blockSize = (int) state.range (2);

    // Prepared for the blocks it is given, as a host prepares it.
    tonalistest::Rig<N> rig (bands, rate, 2, blockSize);
    // Without a view of the band meters (an editor closed) the engine needs no band signals.
    rig.state.bandMeterViews.store (meterViews);
    meterEntriesAsTheProcessorMakesThem (rig, rate);
    rig.state.matchActive = match;
    rig.state.matchChanged = match;
    std::vector<float> gains;
    for (int k = 0; k < bands; ++k)
        gains.push_back (k % 2 == 0 ? 1.5f : 0.7f);
    rig.setGains (gains);

    const int length = (int) rate; // one second
    std::vector<std::vector<float>> io { tonalistest::whiteNoise (length, 1), tonalistest::whiteNoise (length, 2) };
    std::vector<std::vector<float>> side { tonalistest::whiteNoise (length, 3), tonalistest::whiteNoise (length, 4) };
    const auto input = io;

    timeEachPassOnAFreshCopy (state, input, io, [&] { rig.run (io, blockSize, &side); });
    state.SetLabel ("per second of stereo audio");
}

void argumentsFor (benchmark::internal::Benchmark* b)
{
    for (long rate : { 48000L, 96000L })
        for (long match : { 0L, 1L })
            for (long block : { 64L, 512L })
                b->Args ({ rate, match, block });
    b->ArgNames ({ "rate", "match", "block" })->Unit (benchmark::kMillisecond);
}

void bands8 (benchmark::State& state)
{
    runEngine<8> (state, 8);
}
void bands16 (benchmark::State& state)
{
    runEngine<16> (state, 16);
}
void bands26 (benchmark::State& state)
{
    runEngine<28> (state, 26);
}
void bands26MetersShown (benchmark::State& state)
{
    runEngine<28> (state, 26, 1);
}

enum class Automation
{
    none,
    oneBand,
    allBands
};

/** 26 bands stereo, no Match EQ, band meters unseen: the settings under which the engine may
    sum its bands. With automation, the moved gains follow a slow sine (one cycle in two
    seconds, ±6 dB) with a new target at every block, as a host's automation lane gives. */
void automatedBands26 (benchmark::State& state)
{
    const float rate = (float) state.range (0);
    const int blockSize = (int) state.range (1);
    const auto automation = (Automation) state.range (2);
    constexpr int bands = 26;

    tonalistest::Rig<28> rig (bands, rate, 2, blockSize);
    meterEntriesAsTheProcessorMakesThem (rig, rate);
    std::vector<float> gains;
    for (int k = 0; k < bands; ++k)
        gains.push_back (k % 2 == 0 ? 1.5f : 0.7f);
    rig.setGains (gains);
    // The processor's ramp: a gain moves by at most 500 per second.
    rig.state.setBandGainStep (500.0f / rate);

    const int length = (int) rate; // one second
    std::vector<std::vector<float>> io { tonalistest::whiteNoise (length, 1), tonalistest::whiteNoise (length, 2) };
    const auto input = io;
    const int moved = automation == Automation::allBands ? bands : automation == Automation::oneBand ? 1 : 0;
    long block = 0;

    const auto runSecond = [&] {
        std::array<float*, 2> pointers {};
        for (int start = 0; start < length; start += blockSize, ++block)
        {
            automateBandGains (rig, gains, moved, block, blockSize, rate);
            const int n = std::min (blockSize, length - start);
            pointers = { io[0].data() + start, io[1].data() + start };
            rig.engine->process (pointers.data(), 0, n, 2, nullptr, 0);
        }
    };
    runSecond(); // past the latency, into the steady state

    timeEachPassOnAFreshCopy (state, input, io, runSecond);
    state.SetLabel ("per second of stereo audio");
}

double threadSeconds() noexcept
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1e-9 * (double) now.tv_nsec;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

/** Every band gain stepping at once between two presets (see ChangeBlockRun), on the
    thread's CPU clock block by block: each iteration runs from one change to the next, and
    its worst change block (the change and six frame lengths after it) is set against its
    worst steady block (the frame length before the next change), both from the same
    stretch of the machine's time. "change_over_steady" is the median of those ratios over
    the iterations; "change_of_budget" and "steady_of_budget" the medians of the two worst
    blocks against the block's own length of audio. */
void changeBlocks (benchmark::State& state)
{
    const float rate = (float) state.range (0);
    const int blockSize = (int) state.range (1);
    ChangeBlockRun run (rate, blockSize);
    const long period = run.changeEvery / blockSize;
    long index = 0;
    for (; index < period; ++index) // past the latency, to the first change
    {
        run.prepareBlock (index);
        run.processBlock (index);
    }

    std::vector<double> ratios, changeShares, steadyShares;
    const double budget = (double) blockSize / (double) rate;
    for (auto _ : state)
    {
        double worstChange = 0.0, worstSteady = 0.0;
        for (const long end = index + period; index < end; ++index)
        {
            const auto kind = run.prepareBlock (index);
            const double start = threadSeconds();
            run.processBlock (index);
            const double spent = threadSeconds() - start;
            if (kind == ChangeBlockRun::Kind::change)
                worstChange = std::max (worstChange, spent);
            else if (kind == ChangeBlockRun::Kind::steady)
                worstSteady = std::max (worstSteady, spent);
        }
        ratios.push_back (worstChange / std::max (worstSteady, 1e-9));
        changeShares.push_back (worstChange / budget);
        steadyShares.push_back (worstSteady / budget);
    }
    state.counters["change_over_steady"] = median (ratios);
    state.counters["change_of_budget"] = median (changeShares);
    state.counters["steady_of_budget"] = median (steadyShares);
    state.SetLabel ("a change of every band gain, against the steady blocks before the next");
}

/** One running equaliser with its own engine and white noise, 26 bands stereo with steady
    gains, no Match EQ, band meters unseen, prepared for the blocks it is given and run past
    its latency. */
struct EqualiserInstance
{
    EqualiserInstance (float rate, int blockSize, unsigned seed) : rig (bands, rate, 2, blockSize)
    {
        meterEntriesAsTheProcessorMakesThem (rig, rate);
        std::vector<float> gains;
        for (int k = 0; k < bands; ++k)
            gains.push_back (k % 2 == 0 ? 1.5f : 0.7f);
        rig.setGains (gains);
        const int length = (int) rate / 4;
        audio = { tonalistest::whiteNoise (length, seed), tonalistest::whiteNoise (length, seed + 1) };
        auto warmUp = audio;
        for (int pass = 0; pass < 4; ++pass)
            rig.run (warmUp, blockSize);
    }

    void processBlock (int start, int numSamples) noexcept
    {
        std::array<float*, 2> pointers { audio[0].data() + start, audio[1].data() + start };
        rig.engine->process (pointers.data(), 0, numSamples, 2, nullptr, 0);
    }

    static constexpr int bands = 26;
    tonalistest::Rig<28> rig;
    std::vector<std::vector<float>> audio;
};

/** Many instances in one thread, each with its own engine and audio, block by block in turn
    as a host's mix runs them: the counter is CPU seconds per second of audio of one
    instance, so 16 instances against one shows what a working set that leaves the caches
    costs; "block_touched_KB" is what one instance's block reads and writes (whole
    pages, mean of 32 blocks). The alternating case measures one instance alone and the
    whole mix in turn within each iteration (see runAlternatingInstanceMix()), so that their
    ratio is taken over the same stretch of the machine's time. state.range (0) instances at
    state.range (1) Hz in blocks of state.range (2). */
void runEqualiserMix (benchmark::State& state, bool alternating)
{
    const float rate = (float) state.range (1);
    const int blockSize = (int) state.range (2);
    runMadeInstanceMix (state, rate, blockSize, alternating,
                        [&] (int i) { return std::make_unique<EqualiserInstance> (rate, blockSize, 1u + 2u * (unsigned) i); });
}

void manyInstances (benchmark::State& state)
{
    runEqualiserMix (state, false);
}

void manyInstancesAlternating (benchmark::State& state)
{
    runEqualiserMix (state, true);
}
} // namespace

BENCHMARK (manyInstancesAlternating)
    ->ArgNames ({ "instances", "rate", "block" })
    ->ArgsProduct ({ { 16 }, { 48000, 96000 }, { 64, 512 } })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (manyInstances)
    ->ArgNames ({ "instances", "rate", "block" })
    ->ArgsProduct ({ { 1, 16 }, { 48000, 96000 }, { 64, 512 } })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (bands8)->Apply (argumentsFor);
BENCHMARK (bands16)->Apply (argumentsFor);
BENCHMARK (bands26)->Apply (argumentsFor);
BENCHMARK (bands26MetersShown)->Apply (argumentsFor);
// The short blocks people track with at high rates, where the longer frames leave a host
// block room for the split of only part of the bands: summed against the band-by-band path
// (band meters shown) in one run.
BENCHMARK (bands26)
    ->Name ("bands26ShortBlocks")
    ->ArgNames ({ "rate", "match", "block" })
    ->ArgsProduct ({ { 96000, 192000 }, { 0 }, { 32, 64, 128, 256 } })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (bands26MetersShown)
    ->Name ("bands26MetersShownShortBlocks")
    ->ArgNames ({ "rate", "match", "block" })
    ->ArgsProduct ({ { 96000, 192000 }, { 0 }, { 32, 64, 128, 256 } })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (changeBlocks)
    ->ArgNames ({ "rate", "block" })
    ->ArgsProduct ({ { 96000, 192000 }, { 32, 64, 128, 256, 512 } })
    ->Args ({ 48000, 64 })
    ->Args ({ 48000, 512 })
    ->Iterations (9)
    ->Unit (benchmark::kMillisecond);
BENCHMARK (automatedBands26)
    ->ArgNames ({ "rate", "block", "moved" })
    ->ArgsProduct ({ { 48000, 96000 },
                     { 64, 256, 512 },
                     { (long) Automation::none, (long) Automation::oneBand, (long) Automation::allBands } })
    ->Unit (benchmark::kMillisecond);
