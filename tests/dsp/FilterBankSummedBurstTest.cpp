// When every band gain starts to move at once while the bank sums its frames, the moved
// bands are split off the summed frames still being read in that one sample. That work must
// stay within what the host's largest block can take at every transform length.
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
    int hostBlock;
    bool sums;
};

TEST (FilterBankSummedBurst, AllGainsMovingAtOnceKeepEverySamplesTransformsWithinTheBudget)
{
    constexpr int lanes = 2, bands = 26;
    const BurstCase cases[] = {
        { 2048, 48000.0f, 64, true },    { 2048, 48000.0f, 0, true },       { 4096, 96000.0f, 128, false },
        { 4096, 96000.0f, 256, true },   { 4096, 96000.0f, 512, true },     { 8192, 192000.0f, 1024, false },
        { 8192, 192000.0f, 2048, true }, { 8192, 192000.0f, 100000, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.fftSize << " points, host block " << c.hostBlock);
        FilterBankModuleDSP<lanes, bands> bank (c.fftSize);
        bank.prepare (c.fftSize, c.sampleRate);
        bank.setHostBlockSize (c.hostBlock);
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
        EXPECT_LE (worst * (std::uint64_t) bank.splitTransformWeight(), (std::uint64_t) bank.splitTransformBudget());
    }
}
} // namespace
