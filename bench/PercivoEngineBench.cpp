// CPU cost of the transient shaper engines: seconds of CPU per second of stereo audio
// for band counts, rates and block sizes; a decaying tail against programme material;
// the worst block right after an engine swap, with the new layout designed ahead on
// another thread (as the processor does) and without; and sixteen instances in one
// thread against one (as separate cases, and in turn within one case, so that the ratio
// is taken over the same stretch of time), with the memory one block touches.

#include <benchmark/benchmark.h>

#include "BlockWorkingSet.h"
#include "FlushToZero.h"
#include "FreshCopyTiming.h"
#include "InstanceMix.h"
#include "TransientTestRig.h"
#include "WorstBlockTime.h"

namespace
{
Signal programme (int length)
{
    auto audio = noise (2, length, 0.3f, 9);
    for (auto& ch : audio)
        for (size_t i = 0; i < ch.size(); ++i)
            ch[i] *= (i % 11025) < 400 ? 2.0f : 0.5f;
    return audio;
}

/** One hit and then a tail that decays far into the subnormal range. */
Signal decayingTail (int length)
{
    auto audio = noise (2, length, 0.5f, 4);
    for (auto& ch : audio)
        for (size_t i = 0; i < ch.size(); ++i)
            ch[i] *= std::exp (-(float) i / 200.0f);
    return audio;
}

void runBlocks (EngineSet& set, OrvaneAlgorithm& engine, const ShaperSettings& p, float rate, Signal& work, int blockSize)
{
    const int length = (int) work[0].size();
    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min (blockSize, length - start);
        writeSnapshot (set.state, p, rate, false);
        float* channels[] = { work[0].data() + start, work[1].data() + start };
        engine.process (channels, 0, n, 2, nullptr, 0);
    }
}

void cost (benchmark::State& state, bool tail)
{
    const int bands = (int) state.range (0);
    const float rate = (float) state.range (1);
    const int blockSize = (int) state.range (2);
    const FlushToZero ftz;

    auto set = std::make_unique<EngineSet>();
    ShaperSettings p;
    p.bands = bands;
    p.halfWidth = bands / 4;
    p.lengthMs = 200.0f;
    auto& engine = *set->forBands (bands);
    auto warmUp = programme (engine.getLatencySamples() + 16384);
    render (*set, p, warmUp, rate, blockSize);

    // A quarter of a second per iteration.
    const int length = (int) rate / 4;
    const auto input = tail ? decayingTail (length) : programme (length);
    Signal work;
    timeEachPassOnAFreshCopy (state, input, work, [&] { runBlocks (*set, engine, p, rate, work, blockSize); });
    countCpuSecondsPerAudioSecond (state, 0.25);
}

void engineCost (benchmark::State& state)
{
    cost (state, false);
}
void decayingTailCost (benchmark::State& state)
{
    cost (state, true);
}

void worstBlockAfterSwap (benchmark::State& state)
{
    const int bands = (int) state.range (0);
    const float rate = (float) state.range (1);
    const bool designedAhead = state.range (2) != 0;
    const int blockSize = 512;
    const FlushToZero ftz;

    auto set = std::make_unique<EngineSet>();
    ShaperSettings p;
    p.bands = bands;
    auto* engine = set->forBands (bands);
    writeSnapshot (set->state, p, rate, true);
    engine->prepare (rate);
    auto audio = programme (blockSize);

    // Alternate between two layouts one band apart within the engine's range.
    const int other = bands - 1;
    WorstBlockTime worst;
    bool flip = false;
    for (auto _ : state)
    {
        flip = ! flip;
        p.bands = flip ? other : bands;
        if (designedAhead)
        {
            const auto centres = melCentres (p.bands);
            if (bands == 4)
                set->e4.designAhead (p.bands, centres.data());
            else if (bands == 8)
                set->e8.designAhead (p.bands, centres.data());
            else if (bands == 16)
                set->e16.designAhead (p.bands, centres.data());
            else
                set->e28.designAhead (p.bands, centres.data());
        }
        writeSnapshot (set->state, p, rate, false);
        float* channels[] = { audio[0].data(), audio[1].data() };
        worst.time (state, [&] {
            engine->reset();
            engine->process (channels, 0, blockSize, 2, nullptr, 0);
        });
    }
    worst.report (state, blockSize, rate);
}

/** One running shaper as a processor holds it: its engines over their shared state, warmed
    up past the latency, and its own programme. 26 bands stereo, blocks of 512. */
struct ShaperInstance
{
    ShaperInstance (float rate, const ShaperSettings& s) : settings (s), sampleRate (rate)
    {
        auto warmUp = programme (set->forBands (settings.bands)->getLatencySamples() + 16384);
        render (*set, settings, warmUp, rate, 512);
        audio = programme ((int) rate / 4);
    }

    void processBlock (int start, int numSamples) noexcept
    {
        writeSnapshot (set->state, settings, sampleRate, false);
        float* channels[] = { audio[0].data() + start, audio[1].data() + start };
        set->forBands (settings.bands)->process (channels, 0, numSamples, 2, nullptr, 0);
    }

    std::unique_ptr<EngineSet> set = std::make_unique<EngineSet>();
    ShaperSettings settings;
    float sampleRate;
    Signal audio;
};

/** Many instances in one thread, each with its own engines and audio, block by block in
    turn as a host's mix runs them: the counter is CPU seconds per second of audio of one
    instance, so 16 instances against one shows what a working set that leaves the caches
    costs; "block_touched_KB" is what one instance's block reads and writes (whole
    pages, mean of 32 blocks). 26 bands stereo, 48 kHz, blocks of 512. The alternating case
    measures one instance alone and the whole mix in turn within each iteration (see
    runAlternatingInstanceMix()), so that their ratio is taken over the same stretch of the
    machine's time. state.range (0) instances. */
void runShaperMix (benchmark::State& state, bool alternating)
{
    const float rate = 48000.0f;
    const FlushToZero ftz;
    ShaperSettings p;
    p.bands = 26;
    p.halfWidth = p.bands / 4;
    p.lengthMs = 200.0f;
    runMadeInstanceMix (state, rate, 512, alternating, [&] (int) { return std::make_unique<ShaperInstance> (rate, p); });
}

void manyInstances (benchmark::State& state)
{
    runShaperMix (state, false);
}

void manyInstancesAlternating (benchmark::State& state)
{
    runShaperMix (state, true);
}
} // namespace

BENCHMARK (manyInstancesAlternating)->ArgName ("instances")->Arg (16)->Unit (benchmark::kMillisecond);
BENCHMARK (manyInstances)->ArgName ("instances")->Arg (1)->Arg (16)->Unit (benchmark::kMillisecond);

BENCHMARK (engineCost)
    ->ArgNames ({ "bands", "rate", "block" })
    ->ArgsProduct ({ { 4, 8, 16, 26 }, { 48000, 96000, 192000 }, { 32, 64, 512 } })
    ->Unit (benchmark::kMillisecond)
    ->MinTime (0.2);

BENCHMARK (decayingTailCost)
    ->ArgNames ({ "bands", "rate", "block" })
    ->ArgsProduct ({ { 26 }, { 48000 }, { 512 } })
    ->Unit (benchmark::kMillisecond)
    ->MinTime (0.2);

BENCHMARK (worstBlockAfterSwap)
    ->ArgNames ({ "bands", "rate", "ahead" })
    ->ArgsProduct ({ { 4, 8, 16, 26 }, { 48000, 192000 }, { 0, 1 } })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (20);
