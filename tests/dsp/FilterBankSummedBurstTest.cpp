// When every band gain starts to move at once while the bank sums its frames, the moved
// bands are split off the summed frames still being read in that one sample. That work must
// stay within what a small host block can take at every transform length.
#include "dsp/filterbank/FilterBankModuleDSP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

namespace
{
struct BurstCase
{
    int fftSize;
    float sampleRate;
    bool sums;
};

TEST (FilterBankSummedBurst, AllGainsMovingAtOnceKeepEverySamplesTransformsWithinTheBudget)
{
    constexpr int lanes = 2, bands = 26;
    const BurstCase cases[] = { { 2048, 48000.0f, true }, { 4096, 96000.0f, false }, { 8192, 192000.0f, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fftSize);
        FilterBankModuleDSP<lanes, bands> bank (c.fftSize);
        bank.prepare (c.fftSize, c.sampleRate);
        AlignedBuffer storage;
        storage.allocate (bank.summedStorageFloats());
        bank.setSummedStorage (storage.get());

        std::mt19937 generator (7);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::array<float, bands> gains;
        gains.fill (1.5f);
        float input[lanes], bandValues[lanes * bands], sums[lanes];
        std::uint64_t worst = 0;
        bool summedBeforeTheMove = false;
        const int moveAt = 4 * c.fftSize;
        for (int i = 0; i < moveAt + 3 * c.fftSize; ++i)
        {
            if (i == moveAt)
            {
                summedBeforeTheMove = bank.isReadingSummedFrames();
                gains.fill (0.5f);
            }
            input[0] = input[1] = noise (generator);
            const auto before = bank.inverseTransformCount();
            bank.setSummedGains (gains.data(), i < moveAt);
            bank.processSampleSummed (input, bandValues, sums);
            worst = std::max (worst, bank.inverseTransformCount() - before);
        }

        EXPECT_EQ (summedBeforeTheMove, c.sums);
        using Bank = FilterBankModuleDSP<lanes, bands>;
        EXPECT_LE (worst * (std::uint64_t) bank.splitTransformWeight(), (std::uint64_t) Bank::maxSplitTransformsPerSample);
    }
}
} // namespace
