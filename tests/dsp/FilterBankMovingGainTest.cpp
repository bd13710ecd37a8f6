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
constexpr int bands = 26;

/** A bank of L lanes with its summed storage, and the gained sum an owner forms from its
    outputs. Each lane is fed the input at a scale of its own, so that a lane given
    another's band shows. */
template <int L> struct SummingBank
{
    static constexpr int lanes = L;

    FilterBankModuleDSP<lanes, bands> bank { 2048 };
    AlignedBuffer storage;
    float bandValues[lanes * bands] {};

    SummingBank()
    {
        bank.prepare (2048, 48000.0f);
        storage.allocate (bank.summedStorageFloats());
        bank.setSummedStorage (storage.get());
    }

    /** One sample in; each lane's gained sum out, and the summed part alone in sums. */
    std::array<float, lanes> processLanes (float x, const std::array<float, bands>& gains, bool allowSumming,
                                           std::uint32_t moving)
    {
        constexpr float laneScales[] = { 1.0f, -0.5f, 0.75f, -0.25f };
        float input[lanes];
        for (int c = 0; c < lanes; ++c)
            input[c] = laneScales[c] * x;
        bank.setSummedGains (gains.data(), allowSumming, moving);
        const bool read = bank.processSampleSummed (input, bandValues, sums);
        // Bands a summed frame does not hold read as zeros, whatever the array still holds.
        const std::uint32_t held = bank.isReadingSummedFrames() ? bank.bandsHeldByReadFrames() : ~0u;
        std::array<float, lanes> out {};
        for (int c = 0; c < lanes; ++c)
        {
            out[(std::size_t) c] = sums[c];
            if (read)
                for (int k = 0; k < bands; ++k)
                    if (((held >> k) & 1u) != 0)
                        out[(std::size_t) c] += gains[(std::size_t) k] * bandValues[c * bands + k];
        }
        return out;
    }

    float sums[lanes] {};
};

/** Gains spread over 0.25 … 1.75, so that no two neighbouring bands share one. */
std::array<float, bands> spreadGains()
{
    std::array<float, bands> gains;
    for (int k = 0; k < bands; ++k)
        gains[(std::size_t) k] = 0.25f + 0.15f * (float) (k % 11);
    return gains;
}

struct MoveCase
{
    const char* name;
    int firstMoving, numMoving;
    bool fewerThanAThird;
};

/** A band moving alone has its blocks made two lanes at a time: two lanes, a pair and a
    lane alone, two pairs. */
template <int lanes> void expectSumsWithTheMovingBandsApart()
{
    const MoveCase cases[] = {
        { "one band", 13, 1, true },
        { "three bands", 4, 3, true },
        { "every band", 0, bands, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.name << ", " << lanes << " lanes");
        SummingBank<lanes> summing, bandByBand;
        std::mt19937 generator (5);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        auto gains = spreadGains();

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
            // Every lane: a band apart alone has its blocks made two lanes at a time.
            const auto expected = bandByBand.processLanes (x, gains, false, 0);
            const auto actual = summing.processLanes (x, gains, true, moving);
            if (i >= countFrom && i < moveTo)
            {
                summingTransforms += summing.bank.inverseTransformCount() - summingBefore;
                worstSample = std::max (worstSample, summing.bank.inverseTransformCount() - summingBefore);
                bandTransforms += bandByBand.bank.inverseTransformCount() - bandsBefore;
            }
            for (std::size_t lane = 0; lane < lanes; ++lane)
            {
                worst = std::max (worst, std::abs (actual[lane] - expected[lane]));
                peak = std::max (peak, std::abs (expected[lane]));
            }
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
TEST (FilterBankMovingGain, SumsWithTheMovingBandsApartAndStaysTheBandByBandSum)
{
    expectSumsWithTheMovingBandsApart<2>();
    expectSumsWithTheMovingBandsApart<3>();
    expectSumsWithTheMovingBandsApart<4>();
}

TEST (FilterBankMovingGain, TheSummedReadFollowsMovedStorageAndTheLanesInUse)
{
    // One gain moving all along, so that summed frames with a band apart are read. Midway
    // the owner hands the summed storage over to other memory (the same contents; the old
    // memory then holds rubbish), and lane 1 goes out of use for stretches that start and
    // end anywhere in the frames: the read must follow both at once.
    SummingBank<2> summing, bandByBand;
    AlignedBuffer movedStorage;
    movedStorage.allocate (summing.bank.summedStorageFloats());
    std::mt19937 generator (9);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::array<float, bands> gains;
    for (int k = 0; k < bands; ++k)
        gains[(std::size_t) k] = 0.3f + 0.1f * (float) (k % 7);

    constexpr int moved = 13, frame = 2048, length = 16 * frame, handOver = 7 * frame + 333;
    float worst = 0.0f, worstOutOfUse = 0.0f, peak = 0.0f;
    int summedSamples = 0, outOfUseSamples = 0;
    for (int i = 0; i < length; ++i)
    {
        if (i == handOver)
        {
            const auto floats = summing.bank.summedStorageFloats();
            std::copy (summing.storage.get(), summing.storage.get() + floats, movedStorage.get());
            std::fill (summing.storage.get(), summing.storage.get() + floats, 1.0e3f);
            summing.bank.setSummedStorage (movedStorage.get());
        }
        const int lanesInUse = i > 3 * frame && (i / 1500) % 3 == 1 ? 1 : 2;
        summing.bank.numLanesInUse = lanesInUse;
        bandByBand.bank.numLanesInUse = lanesInUse;

        gains[moved] += 1.0e-4f;
        const float x = noise (generator);
        const auto expected = bandByBand.processLanes (x, gains, false, 0);
        const auto actual = summing.processLanes (x, gains, true, 1u << moved);
        summedSamples += summing.bank.isReadingSummedFrames() ? 1 : 0;
        for (int c = 0; c < lanesInUse; ++c)
        {
            worst = std::max (worst, std::abs (actual[(std::size_t) c] - expected[(std::size_t) c]));
            peak = std::max (peak, std::abs (expected[(std::size_t) c]));
        }
        if (lanesInUse == 1)
        {
            worstOutOfUse = std::max (worstOutOfUse, std::abs (summing.sums[1]));
            ++outOfUseSamples;
        }
    }

    EXPECT_LT (worst, 1.0e-5f); // −100 dBFS
    EXPECT_GT (peak, 0.5f);
    EXPECT_EQ (worstOutOfUse, 0.0f);
    EXPECT_GT (outOfUseSamples, 2 * frame);
    EXPECT_GT (summedSamples, length / 2);
}

/** Where the bank says it wrote every band while summed frames are read, an owner adds
    every band rather than the held ones alone: the bands it does not hold must then read
    zero, whatever the array held before, and the held ones a value. A few bands apart are
    read one by one (the others left as they were), so the bank must not say so then; with
    many apart it reads every band and must have the zeros to show. */
template <int lanes> void expectEveryBandWrittenWithZerosOutsideTheHeld()
{
    struct
    {
        const char* name;
        int firstMoving, numMoving;
        bool manyApart;
    } const cases[] = {
        { "three bands", 4, 3, false },
        { "eleven bands", 0, 11, true },
        { "twelve bands", 6, 12, true },
        { "sixteen bands", 10, 16, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.name << ", " << lanes << " lanes");
        SummingBank<lanes> summing;
        std::mt19937 generator (7);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        auto gains = spreadGains();

        const int moveFrom = 6 * 2048, moveTo = moveFrom + 6 * 2048, length = moveTo + 3 * 2048;
        int zerosChecked = 0, stale = 0, unheldNotZero = 0;
        for (int i = 0; i < length; ++i)
        {
            std::uint32_t moving = 0;
            if (i >= moveFrom && i < moveTo)
                for (int k = c.firstMoving; k < c.firstMoving + c.numMoving; ++k)
                {
                    gains[(std::size_t) k] += 1.0e-4f;
                    moving |= 1u << k;
                }
            std::fill (std::begin (summing.bandValues), std::end (summing.bandValues), std::nanf (""));
            std::array<float, lanes> input;
            input.fill (noise (generator));
            summing.bank.setSummedGains (gains.data(), true, moving);
            const bool read = summing.bank.processSampleSummed (input.data(), summing.bandValues, summing.sums);
            if (! read || ! summing.bank.isReadingSummedFrames() || ! summing.bank.wroteEveryBandThisSample())
                continue;
            const std::uint32_t held = summing.bank.bandsHeldThisSample();
            for (int lane = 0; lane < lanes; ++lane)
                for (int k = 0; k < bands; ++k)
                {
                    const float value = summing.bandValues[lane * bands + k];
                    stale += std::isnan (value) ? 1 : 0;
                    if (((held >> k) & 1u) == 0)
                    {
                        unheldNotZero += value == 0.0f ? 0 : 1;
                        ++zerosChecked;
                    }
                }
        }

        EXPECT_EQ (stale, 0);
        EXPECT_EQ (unheldNotZero, 0);
        if (c.manyApart)
        {
            EXPECT_GT (zerosChecked, 0);
        }
    }
}

TEST (FilterBankMovingGain, SumsAgainAfterEveryBandMovedWithTheWeightMadeAhead)
{
    // A preset's change as the equaliser makes it: every gain jumps, frames are made as band
    // blocks while the owner holds the moved bands apart, then it lets them sum again. The
    // combined weight of the new gains is made while they rest, not in one job.
    SummingBank<2> summing, bandByBand;
    auto gains = spreadGains();
    std::minstd_rand random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const int frame = summing.bank.fftSize;
    const std::uint32_t every = (1u << bands) - 1u;
    float worst = 0.0f;
    std::uint64_t wholeBeforeTheJump = 0;
    for (int i = 0; i < 12 * frame; ++i)
    {
        if (i == 4 * frame + 333)
        {
            wholeBeforeTheJump = summing.bank.wholeWeightCount();
            std::reverse (gains.begin(), gains.end());
        }
        const bool held = i >= 4 * frame + 333 && i < 7 * frame;
        const float x = noise (random);
        const auto out = summing.processLanes (x, gains, ! held, held ? every : 0u);
        const auto reference = bandByBand.processLanes (x, gains, false, 0u);
        for (int c = 0; c < 2; ++c)
            worst = std::max (worst, std::abs (out[(std::size_t) c] - reference[(std::size_t) c]));
    }
    EXPECT_LT (worst, 1e-5f);
    EXPECT_GE (wholeBeforeTheJump, 1u); // the first summed frame had nothing made ahead
    EXPECT_EQ (summing.bank.wholeWeightCount(), wholeBeforeTheJump);
}

TEST (FilterBankMovingGain, ABandAutomatedAloneNeverHasTheWeightComputedWhole)
{
    // One band automated for a while as an owner offers it: moving, with a new gain every
    // block, then resting and held apart for two frames before it rejoins the sums. Its
    // start takes the band's share out of the weight, also just before a frame starts; its
    // end finds the weight of every band made ahead while the gain rested.
    constexpr int band = 5, block = 64;
    for (const int offset : { 77, 1024 - 40, 1024 - 8 })
    {
        SCOPED_TRACE (offset);
        SummingBank<2> summing, bandByBand;
        auto gains = spreadGains();
        std::minstd_rand random (11);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        const int frame = summing.bank.fftSize;
        const int start = 3 * frame + offset;
        float worst = 0.0f;
        std::uint64_t wholeBefore = 0;
        for (int i = 0; i < 16 * frame; ++i)
        {
            const bool automated = i >= start && i < 7 * frame;
            const bool heldApart = automated || (i >= 7 * frame && i < 9 * frame);
            if (i == start)
                wholeBefore = summing.bank.wholeWeightCount();
            if (automated && (i - start) % block == 0)
                gains[(std::size_t) band] = 1.0f + 0.5f * std::sin ((float) i * 0.01f);
            const float x = noise (random);
            const auto out = summing.processLanes (x, gains, true, heldApart ? 1u << band : 0u);
            const auto reference = bandByBand.processLanes (x, gains, false, 0u);
            for (int c = 0; c < 2; ++c)
                worst = std::max (worst, std::abs (out[(std::size_t) c] - reference[(std::size_t) c]));
        }
        EXPECT_LT (worst, 1e-5f);
        EXPECT_GE (wholeBefore, 1u);
        EXPECT_EQ (summing.bank.wholeWeightCount(), wholeBefore);
    }
}

TEST (FilterBankMovingGain, ABankThatWroteEveryBandReadsZeroForTheBandsItDoesNotHold)
{
    expectEveryBandWrittenWithZerosOutsideTheHeld<2>();
    expectEveryBandWrittenWithZerosOutsideTheHeld<4>();
}
} // namespace
