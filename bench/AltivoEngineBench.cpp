// CPU cost of the limiter engines: seconds of CPU per second of stereo audio for
// every engine size, rate, feature set and block size, and the worst block right
// after an engine swap (reset, then the first block redesigns both banks); sixteen
// instances in one thread against one (as separate cases, and in turn within one case,
// so that the ratio is taken over the same stretch of time), and the memory one block
// touches.

#include <benchmark/benchmark.h>

#include "AltivoWholeEngineSettings.h"
#include "BlockWorkingSet.h"
#include "FreshCopyTiming.h"
#include "InstanceMix.h"
#include "LimiterTestRig.h"
#include "WorstBlockTime.h"

#include <random>

namespace
{
std::unique_ptr<OrvaneAlgorithm> engineForBands (int bands, AltivoSharedState& state)
{
    switch (bands)
    {
    case 4:
        return makeEngine<4> (state);
    case 8:
        return makeEngine<8> (state);
    case 12:
        return makeEngine<12> (state);
    case 16:
        return makeEngine<16> (state);
    case 20:
        return makeEngine<20> (state);
    case 24:
        return makeEngine<24> (state);
    default:
        return makeEngine<28> (state);
    }
}

LimiterSettings settingsFor (int bands, bool everyFeature)
{
    LimiterSettings s;
    s.bands = bands;
    s.gainDb = 6.0f;
    s.truePeak = everyFeature;
    s.detail = everyFeature;
    s.clipperDriveDb = everyFeature ? 3.0f : 0.0f;
    s.adaptiveSpectrumDb = everyFeature ? 6.0f : 0.0f;
    s.eq = everyFeature;
    s.transientEmphasis = everyFeature;
    s.ditherChoice = everyFeature ? 1 : 0;
    s.showMeters = everyFeature;
    s.meterSelect = everyFeature ? 2 : 1;
    return s;
}

std::vector<std::vector<float>> programme (int length)
{
    std::minstd_rand random (9);
    std::normal_distribution<float> noise (0.0f, 0.3f);
    std::vector<std::vector<float>> audio (2, std::vector<float> ((size_t) length));
    for (int i = 0; i < length; ++i)
    {
        const float beat = (i % 11025) < 400 ? 2.0f : 0.5f;
        audio[0][(size_t) i] = noise (random) * beat;
        audio[1][(size_t) i] = noise (random) * beat;
    }
    return audio;
}

void engineCost (benchmark::State& state)
{
    const int bands = (int) state.range (0);
    const float rate = (float) state.range (1);
    const bool everyFeature = state.range (2) != 0;
    const int blockSize = (int) state.range (3);

    AltivoSharedState shared;
    auto engine = engineForBands (bands, shared);
    const auto settings = settingsFor (bands, everyFeature);
    prepareLimiter (shared, *engine, rate, settings);

    // A quarter of a second per iteration, past the start-up fades.
    const int length = (int) rate / 4;
    const auto input = programme (length);
    std::vector<std::vector<float>> work;
    runLimiter (shared, *engine, rate, settings, programme (engine->getLatencySamples() + 4096), blockSize);

    timeEachPassOnAFreshCopy (state, input, work, [&] {
        for (int start = 0; start < length; start += blockSize)
        {
            const int n = std::min (blockSize, length - start);
            writeSnapshot (shared, rate, settings, false);
            float* channels[] = { work[0].data() + start, work[1].data() + start };
            engine->process (channels, 0, n, 2, nullptr, 0);
        }
    });
    countCpuSecondsPerAudioSecond (state, 0.25);
}

void worstBlockAfterSwap (benchmark::State& state)
{
    const int bands = (int) state.range (0);
    const float rate = (float) state.range (1);
    const int blockSize = 512;

    AltivoSharedState shared;
    auto engine = engineForBands (bands, shared);
    const auto settings = settingsFor (bands, true);
    prepareLimiter (shared, *engine, rate, settings);
    auto audio = programme (blockSize * 8);

    WorstBlockTime worst;
    for (auto _ : state)
    {
        engine->reset();
        writeSnapshot (shared, rate, settings, false);
        float* channels[] = { audio[0].data(), audio[1].data() };
        worst.time (state, [&] { engine->process (channels, 0, blockSize, 2, nullptr, 0); });
    }
    worst.report (state, blockSize, rate);
}
/** One running limiter as a processor holds it: its shared state, the 28-band engine
    for 26 bands, its own audio. */
struct LimiterInstance
{
    LimiterInstance (float rate, const LimiterSettings& s) : settings (s), sampleRate (rate)
    {
        prepareLimiter (shared, *engine, rate, settings);
        runLimiter (shared, *engine, rate, settings, programme (engine->getLatencySamples() + 16384));
        audio = programme ((int) rate / 4);
    }

    void processBlock (int start, int numSamples) noexcept
    {
        writeSnapshot (shared, sampleRate, settings, false);
        float* channels[] = { audio[0].data() + start, audio[1].data() + start };
        engine->process (channels, 0, numSamples, 2, nullptr, 0);
    }

    AltivoSharedState shared;
    std::unique_ptr<OrvaneAlgorithm> engine = makeEngine<28> (shared);
    LimiterSettings settings;
    float sampleRate;
    std::vector<std::vector<float>> audio;
};

/** Many instances in one thread, block by block in turn as a host's mix runs them: the
    counter is CPU seconds per second of audio of one instance, so 16 against one shows
    what a working set that leaves the caches costs. "block_touched_KB" is what one
    instance's block of 512 reads and writes (whole pages, mean of 32 blocks). 26 bands, 48 kHz.
    The alternating case measures one instance alone and the whole mix in turn within each
    iteration (see runAlternatingInstanceMix()), so that their ratio is taken over the same
    stretch of the machine's time. state.range (0) instances of the whole engine, true peak
    on where state.range (1) is not 0. */
void runLimiterMix (benchmark::State& state, bool alternating)
{
    const float rate = 48000.0f;
    const bool truePeak = state.range (1) != 0;
    runMadeInstanceMix (state, rate, 512, alternating,
                        [&] (int) { return std::make_unique<LimiterInstance> (rate, wholeEngineSettings (truePeak)); });
}

void manyInstances (benchmark::State& state)
{
    runLimiterMix (state, false);
}

void manyInstancesAlternating (benchmark::State& state)
{
    runLimiterMix (state, true);
}
} // namespace

BENCHMARK (manyInstancesAlternating)
    ->ArgNames ({ "instances", "truepeak" })
    ->ArgsProduct ({ { 16 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);

BENCHMARK (manyInstances)
    ->ArgNames ({ "instances", "truepeak" })
    ->ArgsProduct ({ { 1, 16 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);

BENCHMARK (engineCost)
    ->ArgNames ({ "bands", "rate", "features", "block" })
    ->ArgsProduct ({ { 4, 8, 12, 16, 20, 24, 28 }, { 44100, 48000, 96000, 192000 }, { 0, 1 }, { 64, 512 } })
    ->Unit (benchmark::kMillisecond)
    ->MinTime (0.2);

BENCHMARK (worstBlockAfterSwap)
    ->ArgNames ({ "bands", "rate" })
    ->ArgsProduct ({ { 4, 8, 12, 16, 20, 24, 28 }, { 48000, 192000 } })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (20);
