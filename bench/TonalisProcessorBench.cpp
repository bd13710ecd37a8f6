// The whole equaliser processor as a host runs it, at 48 kHz in 512-sample blocks unless named.
//   bandCountChange: blocks run across a band-count change (26 -> 12 -> 26 bands, each
//     taken over on the message thread's hand-over and redesigned there, as the timer
//     does); "worst_block_ms" is the slowest single block of the run and
//     "steady_block_ms" the median, so the fade and engine swap show as their excess.
//   steadyAllocations: the audio thread's allocations over one second of blocks with
//     Match EQ running, counted by the allocation guard ("allocations", expected 0).
//   automatedGains: one second of audio in host blocks with a plateau of band gains,
//     steady (moved:0), with one band gain (moved:1) or every band gain (moved:2) set
//     through the parameter before every block as a host's automation lane does (a slow
//     sine), so the parameter path and the engine's moving-band path are timed together;
//     moved:3 is steady with the band meters seen, which keeps the engine on its
//     band-by-band path: what moving every band must not exceed.
#include "TonalisProcessor.h"

#include "support/AllocationWatch.h"

#include "core/processor/OrvaneIdentifiers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> makeNoise (int channels, int numSamples)
{
    juce::AudioBuffer<float> noise (channels, numSamples);
    std::mt19937 random (5);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (c, i, uniform (random));
    return noise;
}

void setBandCount (TonalisProcessor& p, int bands)
{
    p.numFiltersParameter->setValueNotifyingHost (p.numFiltersParameter->convertTo0to1 ((float) (bands - 1)));
}

void bandCountChange (benchmark::State& state)
{
    TonalisProcessor processor;
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    const auto input = makeNoise (4, blockSize);
    juce::AudioBuffer<float> block (4, blockSize);
    juce::MidiBuffer midi;
    std::vector<double> blockMs;

    const auto runBlocks = [&] (int count) {
        for (int b = 0; b < count; ++b)
        {
            block.makeCopyOf (input, true);
            const auto start = std::chrono::steady_clock::now();
            processor.processBlock (block, midi);
            blockMs.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
    };
    const auto changeTo = [&] (int bands) {
        setBandCount (processor, bands);
        runBlocks (1); // the band check posts the change
        processor.actionListenerCallback (OrvaneIds::numFiltersChangedMessage);
        processor.timerCallback();
        runBlocks (10); // fade out, swap, fade in
        processor.timerCallback();
        runBlocks (10);
    };

    for (auto _ : state)
    {
        runBlocks (10);
        changeTo (12);
        changeTo (26);
    }

    std::sort (blockMs.begin(), blockMs.end());
    state.counters["worst_block_ms"] = blockMs.back();
    state.counters["steady_block_ms"] = blockMs[blockMs.size() / 2];
    state.counters["block_budget_ms"] = 1000.0 * blockSize / rate;
}

void steadyAllocations (benchmark::State& state)
{
    TonalisProcessor processor;
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    processor.matchActiveParameter->setValueNotifyingHost (1.0f);

    const auto input = makeNoise (4, blockSize);
    juce::AudioBuffer<float> block (4, blockSize);
    juce::MidiBuffer midi;
    block.makeCopyOf (input, true);
    processor.processBlock (block, midi); // takes the switch

    AllocationWatch watch;
    for (auto _ : state)
        for (int b = 0; b < (int) rate / blockSize; ++b)
        {
            block.makeCopyOf (input, true);
            watch.run ([&] { processor.processBlock (block, midi); });
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
    state.counters["allocations"] = watch.violations();
}

void automatedGains (benchmark::State& state)
{
    const int hostBlock = (int) state.range (0);
    const int moved = (int) state.range (1);

    TonalisProcessor processor;
    processor.setRateAndBufferSizeDetails (rate, hostBlock);
    // A plateau over the middle bands, as a user's setting would be.
    for (int band = 4; band < 16; ++band)
        processor.bandGainParameters[(size_t) band]->setPlainValueNotifyingHost (50.0f);
    processor.prepareToPlay (rate, hostBlock);
    processor.getSharedState().bandMeterViews.store (moved == 3 ? 1 : 0);

    const int length = (int) rate;
    const auto input = makeNoise (2, length);
    juce::AudioBuffer<float> audio (2, length);
    juce::MidiBuffer midi;
    const int bands = processor.getNumBands();
    std::vector<float> from;
    for (int b = 0; b < bands; ++b)
        from.push_back (processor.bandGainParameters[(size_t) b]->getValue());
    long block = 0;

    const auto runSecond = [&] {
        for (int start = 0; start + hostBlock <= length; start += hostBlock, ++block)
        {
            const double seconds = (double) (block * hostBlock) / rate;
            const auto lift = 0.2f * (float) std::sin (3.14159265358979 * seconds);
            for (int b = 0; b < bands; ++b)
                if (moved == 2 || (moved == 1 && b == 9))
                    processor.bandGainParameters[(size_t) b]->setValueNotifyingHost (
                        std::clamp (from[(size_t) b] + lift, 0.0f, 1.0f));
            juce::AudioBuffer<float> piece (audio.getArrayOfWritePointers(), 2, start, hostBlock);
            processor.processBlock (piece, midi);
        }
    };
    audio.makeCopyOf (input, true);
    runSecond(); // past the latency, into the steady state

    for (auto _ : state)
    {
        state.PauseTiming();
        audio.makeCopyOf (input, true);
        state.ResumeTiming();
        runSecond();
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    }
    state.SetLabel ("per second of stereo audio");
}
} // namespace

BENCHMARK (automatedGains)
    ->ArgsProduct ({ { 512, 64 }, { 0, 1, 2, 3 } })
    ->ArgNames ({ "block", "moved" })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (bandCountChange)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (steadyAllocations)->Unit (benchmark::kMillisecond)->Iterations (5);
