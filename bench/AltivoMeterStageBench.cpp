// The limiter's meter hand-over, old forms beside the engine's: 26 bands of five band
// meters per sample, one pushValue per value, runs of one band's values (a column per
// band, written band by band each sample) and rows of all bands (written as whole rows,
// folded lanes at a time at the hand-over); and the twelve level, history and gain
// reduction values per sample, one pushValue each against runs per channel. 512-sample
// blocks with a hand-over at least every 64 samples, as the engine does.

#include <benchmark/benchmark.h>

#include "AltivoSharedState.h"
#include "core/meters/BandMeterBatch.h"
#include "core/meters/ChannelMeterBatch.h"

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int N = 28;
constexpr int bands = 26;
constexpr int numMeters = 5;
constexpr int block = 512;

using Bands = std::array<float, N>;

std::vector<Bands> meterValues()
{
    std::minstd_rand random (11);
    std::uniform_real_distribution<float> level (0.0f, 1.5f);
    std::vector<Bands> v ((size_t) block * numMeters);
    for (auto& row : v)
        for (auto& x : row)
            x = level (random);
    return v;
}

// The band-meter groups of the processor's shared state.
std::array<std::array<DisplayChannelDB, AltivoSharedState::maxBands>*, numMeters> groupsOf (AltivoSharedState& s)
{
    return { &s.bandTransientMeters, &s.bandGainMeters, &s.bandReductionMeters, &s.bandInputMeters, &s.bandOutputMeters };
}

void bandMetersOneByOne (benchmark::State& state)
{
    auto shared = std::make_unique<AltivoSharedState>();
    const auto groups = groupsOf (*shared);
    const auto values = meterValues();
    for (auto _ : state)
        for (int i = 0; i < block; ++i)
            for (int m = 0; m < numMeters; ++m)
                for (int b = 0; b < bands; ++b)
                    (*groups[(size_t) m])[(size_t) b].pushValue (values[(size_t) (i * numMeters + m)][(size_t) b]);
    state.SetItemsProcessed (state.iterations() * block);
}

// The batch as it was: one band's values of a run side by side.
struct ColumnBatch
{
    static constexpr int capacity = 64;
    std::array<float, (size_t) numMeters * N * capacity> values {};
    int position = 0;
    void set (int meter, int band, float v) noexcept { values[(size_t) ((meter * N + band) * capacity + position)] = v; }
    template <typename Groups> void handOver (const Groups& groups) noexcept
    {
        for (int m = 0; m < numMeters; ++m)
            for (int b = 0; b < bands; ++b)
                (*groups[(size_t) m])[(size_t) b].pushValues (&values[(size_t) ((m * N + b) * capacity)], position);
        position = 0;
    }
};

void bandMetersColumns (benchmark::State& state)
{
    auto shared = std::make_unique<AltivoSharedState>();
    const auto groups = groupsOf (*shared);
    const auto values = meterValues();
    auto batch = std::make_unique<ColumnBatch>();
    for (auto _ : state)
    {
        for (int i = 0; i < block; ++i)
        {
            for (int m = 0; m < numMeters; ++m)
                for (int b = 0; b < bands; ++b)
                    batch->set (m, b, values[(size_t) (i * numMeters + m)][(size_t) b]);
            if (++batch->position == ColumnBatch::capacity)
                batch->handOver (groups);
        }
        batch->handOver (groups);
    }
    state.SetItemsProcessed (state.iterations() * block);
}

void bandMetersRows (benchmark::State& state)
{
    auto shared = std::make_unique<AltivoSharedState>();
    auto& s = *shared;
    const auto values = meterValues();
    auto batch = std::make_unique<BandMeterBatch<numMeters, N>>();
    const auto handOver = [&] {
        batch->handOver (bands, s.bandTransientMeters, s.bandGainMeters, s.bandReductionMeters, s.bandInputMeters,
                         s.bandOutputMeters);
    };
    for (auto _ : state)
    {
        for (int i = 0; i < block; ++i)
        {
            for (int m = 0; m < numMeters; ++m)
                batch->bands (m) = values[(size_t) (i * numMeters + m)];
            if (batch->endSample())
                handOver();
        }
        handOver();
    }
    state.SetItemsProcessed (state.iterations() * block);
}

// Twelve single channels of the shared state, as the engine feeds them.
std::array<DisplayChannelDB*, 12> levelChannelsOf (AltivoSharedState& s)
{
    const std::array<DisplayChannelDB*, 12> channels { &s.inputPeakMeters[0], &s.inputPeakMeters[1],      &s.inputRmsMeters[0],
                                                       &s.inputRmsMeters[1],  &s.outputPeakMeters[0],     &s.outputPeakMeters[1],
                                                       &s.outputRmsMeters[0], &s.outputRmsMeters[1],      &s.gainReductionMeter,
                                                       &s.inputPeakHistory,   &s.inputOverCeilingHistory, &s.outputPeakHistory };
    // As many values per entry as the processor has them summarise at 48 kHz.
    for (auto* channel : channels)
        channel->setSamplesPerEntry (256);
    return channels;
}

void levelMetersOneByOne (benchmark::State& state)
{
    auto shared = std::make_unique<AltivoSharedState>();
    const auto channels = levelChannelsOf (*shared);
    const auto values = meterValues();
    for (auto _ : state)
        for (int i = 0; i < block; ++i)
            for (size_t c = 0; c < channels.size(); ++c)
                channels[c]->pushValue (values[(size_t) i][c]);
    state.SetItemsProcessed (state.iterations() * block);
}

void levelMetersBatched (benchmark::State& state)
{
    auto shared = std::make_unique<AltivoSharedState>();
    const auto channels = levelChannelsOf (*shared);
    const auto values = meterValues();
    ChannelMeterBatch<12> batch;
    const auto handOver = [&] {
        for (size_t c = 0; c < channels.size(); ++c)
            batch.handOver ((int) c, *channels[c]);
        batch.clear();
    };
    for (auto _ : state)
    {
        for (int i = 0; i < block; ++i)
        {
            for (size_t c = 0; c < channels.size(); ++c)
                batch.set ((int) c, values[(size_t) i][c]);
            if (batch.endSample())
                handOver();
        }
        handOver();
    }
    state.SetItemsProcessed (state.iterations() * block);
}
} // namespace

BENCHMARK (bandMetersOneByOne);
BENCHMARK (bandMetersColumns);
BENCHMARK (bandMetersRows);
BENCHMARK (levelMetersOneByOne);
BENCHMARK (levelMetersBatched);
