// While some band gains move, the bank keeps summing its frames with the moving bands given
// blocks of their own. The owner's gained sum must stay the band-by-band sum on every
// sample, and the transforms must stay below the band-by-band path's: far below for one
// moving band, never above for every band moving.
#include "dsp/filterbank/FilterBankModuleDSP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>

namespace
{
constexpr int lanes = 2, bands = 26;

/** A bank with its summed storage, and the gained sum an owner forms from its outputs. */
struct SummingBank
{
    FilterBankModuleDSP<lanes, bands> bank { 2048 };
    AlignedBuffer storage;
    float bandValues[lanes * bands] {};

    SummingBank()
    {
        bank.prepare (2048, 48000.0f);
        storage.allocate (bank.summedStorageFloats());
        bank.setSummedStorage (storage.get());
    }

    /** One sample in; lane 0's gained sum out. */
    float process (float x, const std::array<float, bands>& gains, bool allowSumming, std::uint32_t moving)
    {
        const float input[lanes] = { x, -0.5f * x };
        float sums[lanes] {};
        bank.setSummedGains (gains.data(), allowSumming, moving);
        const bool read = bank.processSampleSummed (input, bandValues, sums);
        // Bands a summed frame does not hold read as zeros, whatever the array still holds.
        const std::uint32_t held = bank.isReadingSummedFrames() ? bank.bandsHeldByReadFrames() : ~0u;
        float out = sums[0];
        if (read)
            for (int k = 0; k < bands; ++k)
                if (((held >> k) & 1u) != 0)
                    out += gains[(std::size_t) k] * bandValues[k];
        return out;
    }
};

struct MoveCase
{
    const char* name;
    int firstMoving, numMoving;
    bool fewerThanAThird;
};

TEST (FilterBankMovingGain, SumsWithTheMovingBandsApartAndStaysTheBandByBandSum)
{
    const MoveCase cases[] = {
        { "one band", 13, 1, true },
        { "three bands", 4, 3, true },
        { "every band", 0, bands, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SummingBank summing, bandByBand;
        std::mt19937 generator (5);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::array<float, bands> gains;
        for (int k = 0; k < bands; ++k)
            gains[(std::size_t) k] = 0.25f + 0.15f * (float) (k % 11);

        // Settled first, then the moving gains glide for eight frames (an automation lane),
        // then settle again. The transforms count once the frames summed before the move
        // are read out: splitting the moved bands off those is the start's one-off cost.
        const int moveFrom = 8 * 2048, moveTo = moveFrom + 8 * 2048, length = moveTo + 4 * 2048;
        const int countFrom = moveFrom + 2 * 2048;
        float worst = 0.0f, peak = 0.0f;
        std::uint64_t summingTransforms = 0, bandTransforms = 0, worstSample = 0;
        for (int i = 0; i < length; ++i)
        {
            std::uint32_t moving = 0;
            if (i >= moveFrom && i < moveTo)
                for (int k = c.firstMoving; k < c.firstMoving + c.numMoving; ++k)
                {
                    gains[(std::size_t) k] += 1.0e-4f * (k % 2 == 0 ? 1.0f : -0.5f);
                    moving |= 1u << k;
                }
            const auto summingBefore = summing.bank.inverseTransformCount();
            const auto bandsBefore = bandByBand.bank.inverseTransformCount();
            const float x = noise (generator);
            const float expected = bandByBand.process (x, gains, false, 0);
            const float actual = summing.process (x, gains, true, moving);
            if (i >= countFrom && i < moveTo)
            {
                summingTransforms += summing.bank.inverseTransformCount() - summingBefore;
                worstSample = std::max (worstSample, summing.bank.inverseTransformCount() - summingBefore);
                bandTransforms += bandByBand.bank.inverseTransformCount() - bandsBefore;
            }
            worst = std::max (worst, std::abs (actual - expected));
            peak = std::max (peak, std::abs (expected));
        }

        EXPECT_LT (worst, 1.0e-5f); // −100 dBFS
        EXPECT_GT (peak, 0.5f);
        EXPECT_LE (summingTransforms, bandTransforms);
        // Spread as the band-by-band path spreads its own: one transform job per sample.
        EXPECT_LE (worstSample, 1u);
        if (c.fewerThanAThird)
        {
            EXPECT_LT (3 * summingTransforms, bandTransforms);
        }
        // Settled again, the bank is back on the sum alone.
        EXPECT_TRUE (summing.bank.isReadingSummedFrames());
    }
}
} // namespace
