// The render tool's true-peak meter beside libebur128's own true-peak reading (a short
// polyphase filter at 4x below 96 kHz), over the same stereo noise at 48 kHz: what a
// second of audio costs each, per meter. The tool runs two to three such meters per
// render (input, output, and the file as written for integer output).
#include "TruePeakMeter.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <random>
#include <vector>

namespace
{
constexpr int rate = 48000;
constexpr int block = 512;
constexpr int frames = rate / block * block; // whole blocks of about a second

const std::vector<std::vector<float>>& noise()
{
    static const auto channels = [] {
        std::mt19937 random (5);
        std::normal_distribution<float> gauss (0.0f, 0.3f);
        std::vector<std::vector<float>> c (2, std::vector<float> ((size_t) frames));
        for (auto& channel : c)
            for (auto& x : channel)
                x = gauss (random);
        return c;
    }();
    return channels;
}

void toolMeter (benchmark::State& state)
{
    const auto& x = noise();
    for (auto _ : state)
    {
        TruePeakMeter meter (2);
        for (int start = 0; start < frames; start += block)
            for (int c = 0; c < 2; ++c)
                meter.addSamples (c, x[(size_t) c].data() + start, block);
        meter.finish();
        benchmark::DoNotOptimize (meter.getPeak());
    }
    state.SetItemsProcessed (state.iterations() * frames);
}

void libebur128Meter (benchmark::State& state)
{
    const auto& x = noise();
    std::vector<float> interleaved (2 * block);
    for (auto _ : state)
    {
        auto* meter = ebur128_init (2, rate, EBUR128_MODE_TRUE_PEAK);
        for (int start = 0; start < frames; start += block)
        {
            for (int i = 0; i < block; ++i)
                for (int c = 0; c < 2; ++c)
                    interleaved[(size_t) (2 * i + c)] = x[(size_t) c][(size_t) (start + i)];
            ebur128_add_frames_float (meter, interleaved.data(), block);
        }
        double peak = 0.0;
        ebur128_true_peak (meter, 0, &peak);
        benchmark::DoNotOptimize (peak);
        ebur128_destroy (&meter);
    }
    state.SetItemsProcessed (state.iterations() * frames);
}
} // namespace

// One iteration is one second of stereo audio at 48 kHz.
BENCHMARK (toolMeter)->Unit (benchmark::kMillisecond);
BENCHMARK (libebur128Meter)->Unit (benchmark::kMillisecond);
