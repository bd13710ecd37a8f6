/*
 * Checks the detail splitter alone, without the engine around it. Each splitter is prepared for an
 * FFT size and a rate and cleared before it is fed one sample, or one pair of reductions, per
 * call. The tests hold that the bands add up to the delayed input, that the gain settles at the
 * value the drive, reductions and knee give, and that the smooth minimum and the gain stay finite.
 */
#include <gtest/gtest.h>

#include "FervidaDetailSplit.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

TEST (FervidaDetailSplit, FiveBandsSumBackToTheDelayedInput)
{
    // Every oversampling set's bank at 48 kHz (rate factor 1) and one at 96 kHz.
    struct Case
    {
        int fftSize;
        float rate;
    };
    for (const auto& c : { Case { 512, 48000.0f }, Case { 1024, 96000.0f }, Case { 4096, 384000.0f }, Case { 2048, 192000.0f } })
    {
        FervidaDetailSplit split (c.fftSize);
        split.prepare (c.fftSize, c.rate);
        split.setNumChannels (2);
        split.clear();

        std::mt19937 random (7);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        const int delay = split.getDelay();
        const int total = delay + 4 * c.fftSize;
        std::vector<float> inputLeft ((size_t) total), inputRight ((size_t) total);
        double worst = 0.0;
        // Bands lie interleaved, left then right: band b is at 2b and 2b + 1, so five bands fill
        // the first ten slots.
        std::vector<float> bands (16);
        for (int n = 0; n < total; ++n)
        {
            inputLeft[(size_t) n] = noise (random);
            inputRight[(size_t) n] = noise (random) * 0.5f;
            const float in[2] { inputLeft[(size_t) n], inputRight[(size_t) n] };
            split.module.processSample (in, bands.data());
            if (n < delay + c.fftSize) // the first frames after the redesign are still filling
                continue;
            float sumLeft = 0.0f, sumRight = 0.0f;
            for (int b = 0; b < FervidaDetailSplit::numBands; ++b)
            {
                sumLeft += bands[(size_t) b * 2];
                sumRight += bands[(size_t) b * 2 + 1];
            }
            worst = std::max (worst, (double) std::abs (sumLeft - inputLeft[(size_t) (n - delay)]));
            worst = std::max (worst, (double) std::abs (sumRight - inputRight[(size_t) (n - delay)]));
        }
        EXPECT_LT (worst, 1e-4) << c.fftSize << " at " << c.rate;
    }
}

TEST (FervidaDetailSplit, ConstantReductionWithoutKneeGivesThePlainGain)
{
    FervidaDetailSplit split (512);
    split.prepare (512, 48000.0f);
    split.clear();
    std::array<float, 2> gain {};
    // Drive 2 with reductions -0.75 and -0.25 must settle at 1.25 and 1.75; only the last call is
    // checked, after the start from the cleared state.
    for (int n = 0; n < 4096; ++n)
        gain = split.detailGain ({ -0.75f, -0.25f }, 2.0f, 0.0f);
    EXPECT_NEAR (gain[0], 1.25f, 1e-4f);
    EXPECT_NEAR (gain[1], 1.75f, 1e-4f);

    // At rest every band gives its knee: drive − 5 × knee.
    FervidaDetailSplit rest (512);
    rest.prepare (512, 48000.0f);
    rest.clear();
    for (int n = 0; n < 4096; ++n)
        gain = rest.detailGain ({ 0.0f, 0.0f }, 2.0f, 0.004f);
    EXPECT_NEAR (gain[0], 2.0f - 5.0f * 0.004f, 1e-5f);
}

TEST (FervidaDetailSplit, SmoothMinimumHasNoPoleForAnyKnee)
{
    // Knees from hard (0) through the 1e-6 offset to the softest (0.01); reductions sweep
    // densely through the region where m + 1e-6 − knee crosses zero.
    for (float knee : { 0.0f, 2.5e-7f, 5e-7f, 9.99e-7f, 1e-6f, 0.0075f, 0.01f })
    {
        for (int i = 0; i <= 20000; ++i)
        {
            // m runs from 0 down to about -2e-6. With knee 5e-7 the term m + 1e-6 - knee crosses
            // zero at m = -5e-7, which is step 5000.
            const float m = -2e-6f * (float) i / 20000.0f - (i % 2 == 0 ? 0.0f : 1e-9f);
            const float f = FervidaDetailSplit::smoothMinimum (m, knee);
            ASSERT_TRUE (std::isfinite (f)) << "knee " << knee << " m " << m;
            ASSERT_LE (f, 0.0f);
            ASSERT_GE (f, -knee - 1e-5f);
        }
        for (float m : { -0.001f, -0.5f, -3.0f })
        {
            const float f = FervidaDetailSplit::smoothMinimum (m, knee);
            EXPECT_LE (f, m + 1e-6f);
            // With knee 0.01 and m = -0.5, this and the line above keep the result between
            // -0.51001 and -0.499999.
            EXPECT_NEAR (f, m, knee + 1e-5f);
        }
    }
    EXPECT_FLOAT_EQ (FervidaDetailSplit::smoothMinimum (0.0f, 0.0075f), -0.0075f);
}

TEST (FervidaDetailSplit, NonFiniteSumsGiveZeroGain)
{
    FervidaDetailSplit split (512);
    split.prepare (512, 48000.0f);
    split.clear();
    const float infinite = std::numeric_limits<float>::infinity();
    const auto gain = split.detailGain ({ 0.0f, 0.0f }, infinite, 0.0f);
    EXPECT_EQ (gain[0], 0.0f);
    EXPECT_EQ (gain[1], 0.0f);
    // The same splitter carries on after the infinite drive. A NaN gain would fail the check,
    // since NaN compares equal to nothing.
    const auto nanGain = split.detailGain ({ 0.0f, 0.0f }, std::numeric_limits<float>::quiet_NaN(), 0.0f);
    EXPECT_EQ (nanGain[0], 0.0f);
}
