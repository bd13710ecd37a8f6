// The whole limiter processor as a host runs it: per-block parameter update, the
// engine for the band count and the meters. Each iteration renders one second of
// stereo noise in 512-sample blocks, so the time per iteration is the CPU cost of
// one second of audio; "realtime" is how many times faster than real time that is.
// A plain gain over the same buffers is the baseline.
#include "AltivoProcessor.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr int blockSize = 512;

juce::AudioBuffer<float> makeNoise (int numSamples)
{
    juce::AudioBuffer<float> noise (2, numSamples);
    std::mt19937 random (5);
    std::uniform_real_distribution<float> uniform (-0.7f, 0.7f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (c, i, uniform (random));
    return noise;
}

void wholeProcessor (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    const int bands = (int) state.range (1);

    AltivoProcessor processor;
    if (auto* numFilters = processor.numFiltersParameter)
        numFilters->setValueNotifyingHost (numFilters->convertTo0to1 ((float) (bands - 1)));
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const int oneSecond = (int) sampleRate;
    const auto input = makeNoise (oneSecond);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        for (int start = 0; start + blockSize <= oneSecond; start += blockSize)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, input, c, start, blockSize);
            processor.processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
    }

    state.counters["realtime"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

void plainGain (benchmark::State& state)
{
    const int oneSecond = (int) state.range (0);
    const auto input = makeNoise (oneSecond);
    juce::AudioBuffer<float> block (2, blockSize);

    for (auto _ : state)
    {
        for (int start = 0; start + blockSize <= oneSecond; start += blockSize)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, input, c, start, blockSize);
            block.applyGain (0.5f);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
    }

    state.counters["realtime"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (plainGain)->Arg (48000)->Arg (96000)->Unit (benchmark::kMillisecond);
BENCHMARK (wholeProcessor)
    ->ArgsProduct ({ { 48000, 96000 }, { 8, 16, 26 } })
    ->ArgNames ({ "rate", "bands" })
    ->Unit (benchmark::kMillisecond)
    ->MinTime (2.0);
