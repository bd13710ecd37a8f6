// CPU cost of the equaliser engine per second of stereo audio: band counts 8, 16 and 26,
// 48 and 96 kHz, Match EQ off and on, blocks of 64 and 512 samples; 26 bands also with
// the band meters shown; and 26 bands with host automation moving one band gain, or every
// band gain, a little in every block, beside the same engine with steady gains.
#include <benchmark/benchmark.h>

#include "BlockWorkingSet.h"
#include "InstanceMix.h"
#include "TonalisEngineRig.h"
#include "TonalisGainAutomation.h"
#include "TonalisMeterEntries.h"

#include <cmath>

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

    for (auto _ : state)
    {
        rig.run (io, blockSize, &side);
        benchmark::DoNotOptimize (io[0].data());
        state.PauseTiming();
        io = input;
        state.ResumeTiming();
    }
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

    for (auto _ : state)
    {
        runSecond();
        benchmark::DoNotOptimize (io[0].data());
        state.PauseTiming();
        io = input;
        state.ResumeTiming();
    }
    state.SetLabel ("per second of stereo audio");
}

/** Many instances in one thread, each with its own engine and audio, block by block in turn
    as a host's mix runs them: the counter is CPU seconds per second of audio of one
    instance, so 16 instances against one shows what a working set that leaves the caches
    costs; "block_touched_KB" is what one instance's block reads and writes (whole
    pages, mean of 32 blocks). 26 bands stereo with steady gains, no Match EQ, band meters unseen. */
void manyInstances (benchmark::State& state)
{
    const int instances = (int) state.range (0);
    const float rate = (float) state.range (1);
    const int blockSize = (int) state.range (2);
    constexpr int bands = 26;

    std::vector<std::unique_ptr<tonalistest::Rig<28>>> rigs;
    std::vector<std::vector<std::vector<float>>> audio;
    const int length = (int) rate / 4;
    for (int i = 0; i < instances; ++i)
    {
        rigs.push_back (std::make_unique<tonalistest::Rig<28>> (bands, rate, 2, blockSize));
        meterEntriesAsTheProcessorMakesThem (*rigs.back(), rate);
        std::vector<float> gains;
        for (int k = 0; k < bands; ++k)
            gains.push_back (k % 2 == 0 ? 1.5f : 0.7f);
        rigs.back()->setGains (gains);
        audio.push_back ({ tonalistest::whiteNoise (length, 1u + 2u * (unsigned) i),
                           tonalistest::whiteNoise (length, 2u + 2u * (unsigned) i) });
        auto warmUp = audio.back();
        for (int pass = 0; pass < 4; ++pass)
            rigs.back()->run (warmUp, blockSize);
    }

    int measured = 0;
    countBlockWorkingSet (state, [&] {
        const int start = (measured++ * blockSize) % (length - blockSize);
        std::array<float*, 2> pointers { audio[0][0].data() + start, audio[0][1].data() + start };
        rigs[0]->engine->process (pointers.data(), 0, blockSize, 2, nullptr, 0);
    });

    runInstanceMix (state, instances, length, blockSize, rate, [&] (int i, int start, int samples) {
        std::array<float*, 2> pointers { audio[(std::size_t) i][0].data() + start, audio[(std::size_t) i][1].data() + start };
        rigs[(std::size_t) i]->engine->process (pointers.data(), 0, samples, 2, nullptr, 0);
    });
}
} // namespace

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
BENCHMARK (automatedBands26)
    ->ArgNames ({ "rate", "block", "moved" })
    ->ArgsProduct ({ { 48000, 96000 },
                     { 64, 256, 512 },
                     { (long) Automation::none, (long) Automation::oneBand, (long) Automation::allBands } })
    ->Unit (benchmark::kMillisecond);
