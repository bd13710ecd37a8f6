// Percivo against a peer in the same run, both hosted as LV2 plug-ins through JUCE:
// CPU per second of stereo audio for Percivo's 26 bands at 48 kHz and for Debian's LSP
// multiband dynamics processor (lsp-plugins-lv2, mb_dyna_processor_stereo) on the same
// programme. The peer is skipped when its package is not installed.

#include <benchmark/benchmark.h>

#include "hosting/PluginHost.h"

#include <random>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> programme()
{
    juce::AudioBuffer<float> audio (2, (int) rate / 4);
    std::minstd_rand random (9);
    std::normal_distribution<float> noise (0.0f, 0.3f);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, noise (random) * ((i % 11025) < 400 ? 2.0f : 0.5f));
    return audio;
}

void hostedCost (benchmark::State& state, const juce::File& bundle, const juce::String& selection)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::String error;
    auto plugin = hosting::loadPlugin (bundle, rate, blockSize, error, selection);
    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }

    const auto input = programme();
    juce::AudioBuffer<float> block (std::max (2, plugin->getTotalNumInputChannels()), blockSize);
    juce::MidiBuffer midi;
    const auto run = [&] {
        for (int start = 0; start < input.getNumSamples(); start += blockSize)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, input, c, start, blockSize);
            plugin->processBlock (block, midi);
        }
    };
    run(); // past the start-up fades and the first kernel designs

    for (auto _ : state)
    {
        run();
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.counters["cpu_s_per_audio_s"] =
        benchmark::Counter ((double) state.iterations() * 0.25, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void percivo26Bands (benchmark::State& state)
{
    hostedCost (state, juce::File (PERCIVO_LV2_BUNDLE), {});
}

void lspMultibandDynamics (benchmark::State& state)
{
    hostedCost (state, juce::File ("/usr/lib/lv2/lsp-plugins.lv2"), "mb_dyna_processor_stereo");
}
} // namespace

BENCHMARK (percivo26Bands)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (lspMultibandDynamics)->Unit (benchmark::kMillisecond)->MinTime (1.0);
