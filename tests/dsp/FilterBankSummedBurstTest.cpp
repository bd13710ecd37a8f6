// When every band gain starts to move at once while the bank sums its frames, the moved
// bands are split off the two summed frames being read in that one sample (a frame sums
// only as many bands as the host's largest block can take the split of), while the frame
// in flight has its split spread over the samples before and just after its first read,
// bridged by a short direct convolution. That work must stay within what the host's
// largest block can take at every transform length, and the gained sum must stay the
// band-by-band sum wherever in the frames the move falls.
#include "dsp/filterbank/FilterBankModuleDSP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <random>

namespace
{
constexpr int lanes = 2, bands = 26;

/** How much of the bands the frames being read sum. */
enum class Sums
{
    none,
    part,
    all
};

struct BurstCase
{
    int fftSize;
    float sampleRate;
    int hostBlock;
    Sums sums;
};

TEST (FilterBankSummedBurst, AllGainsMovingAtOnceKeepEveryHostBlocksTransformsWithinTheBudget)
{
    // Where the budget cannot take every band's split, frames sum as many bands as it can
    // take; at 192 kHz in blocks of 32 that is too few to pay.
    const BurstCase cases[] = {
        { 2048, 48000.0f, 32, Sums::all },    { 2048, 48000.0f, 64, Sums::all },      { 2048, 48000.0f, 0, Sums::all },
        { 4096, 96000.0f, 32, Sums::part },   { 4096, 96000.0f, 64, Sums::all },      { 4096, 96000.0f, 128, Sums::all },
        { 4096, 96000.0f, 256, Sums::all },   { 8192, 192000.0f, 32, Sums::none },    { 8192, 192000.0f, 64, Sums::part },
        { 8192, 192000.0f, 128, Sums::part }, { 8192, 192000.0f, 256, Sums::part },   { 8192, 192000.0f, 512, Sums::part },
        { 8192, 192000.0f, 2048, Sums::all }, { 8192, 192000.0f, 100000, Sums::all },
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
        // Transforms of the last host block's samples, whichever sample the block starts at.
        const int window = std::clamp (c.hostBlock > 0 ? c.hostBlock : 64, 16, 4096);
        std::deque<std::uint64_t> recent;
        std::uint64_t inWindow = 0, worst = 0;
        auto summedBeforeTheMove = Sums::none;
        // One sample before a frame starts: the frame in flight is read at once, so its
        // deferred split is due soonest.
        const int moveAt = 4 * c.fftSize + c.fftSize / 2 - 3;
        for (int i = 0; i < moveAt + 3 * c.fftSize; ++i)
        {
            if (i == moveAt)
            {
                // Bands held as blocks by summed frames were kept out of their sums.
                if (bank.isReadingSummedFrames())
                    summedBeforeTheMove = bank.bandsHeldByReadFrames() == 0 ? Sums::all : Sums::part;
                gains.fill (0.5f);
            }
            input[0] = input[1] = noise (generator);
            const auto before = bank.inverseTransformCount();
            bank.setSummedGains (gains.data(), i < moveAt);
            bank.processSampleSummed (input, bandValues, sums);
            recent.push_back (bank.inverseTransformCount() - before);
            inWindow += recent.back();
            if ((int) recent.size() > window)
            {
                inWindow -= recent.front();
                recent.pop_front();
            }
            worst = std::max (worst, inWindow);
        }

        EXPECT_EQ ((int) summedBeforeTheMove, (int) c.sums);
        EXPECT_LE (worst * (std::uint64_t) bank.splitTransformWeight(), (std::uint64_t) bank.splitTransformBudget());
    }
}

/** A bank with its summed storage, and the gained sum an owner forms from its outputs. */
struct SummingBank
{
    FilterBankModuleDSP<lanes, bands> bank;
    AlignedBuffer storage;
    float bandValues[lanes * bands] {};

    explicit SummingBank (int fftSize, float sampleRate = 48000.0f, int hostBlock = 64) : bank (fftSize)
    {
        bank.prepare (fftSize, sampleRate);
        bank.setHostBlockSize (hostBlock);
        storage.allocate (bank.summedStorageFloats());
        bank.setSummedStorage (storage.get());
    }

    /** One sample in; both lanes' gained sums out. */
    std::array<float, lanes> process (float x, const std::array<float, bands>& gains, bool allowSumming, std::uint32_t moving)
    {
        const float input[lanes] = { x, 0.25f - 0.5f * x };
        float sums[lanes] {};
        bank.setSummedGains (gains.data(), allowSumming, moving);
        const bool read = bank.processSampleSummed (input, bandValues, sums);
        const std::uint32_t held = bank.isReadingSummedFrames() ? bank.bandsHeldByReadFrames() : ~0u;
        std::array<float, lanes> out { sums[0], sums[1] };
        if (read)
            for (int c = 0; c < lanes; ++c)
                for (int k = 0; k < bands; ++k)
                    if (((held >> k) & 1u) != 0)
                        out[(std::size_t) c] += gains[(std::size_t) k] * bandValues[c * bands + k];
        return out;
    }
};

TEST (FilterBankSummedBurst, EveryGainRampingFromAnyPointOfTheFramesKeepsTheBandByBandSum)
{
    constexpr int pairs = (bands + 1) / 2;
    // At 512 points the bridge reaches the kernels' centres, where their taps are largest; at
    // 4096 points in blocks of 32 at 96 kHz the frames sum only part of the bands; at 8192
    // points in blocks of 256 the bridge runs past the host block, over hundreds of taps.
    const BurstCase banks[] = { { 512, 48000.0f, 64, Sums::all },
                                { 2048, 48000.0f, 64, Sums::all },
                                { 4096, 96000.0f, 32, Sums::part },
                                { 8192, 192000.0f, 256, Sums::part } };
    for (const auto& [fftSize, sampleRate, hostBlock, sums] : banks)
    {
        // Where the move falls, in eighths of a frame plus a few samples: at and beside a
        // frame start (the frame in flight then reads at once, or a whole hop later),
        // within the bridge and past it.
        const int hop = fftSize / 2;
        const int offsets[] = { 0,       1,       2,       100, 127,     128,         129,         3 * fftSize / 8,
                                hop - 3, hop - 2, hop - 1, hop, hop + 1, fftSize - 3, fftSize - 2, fftSize - 1 };
        for (const int offset : offsets)
        {
            SCOPED_TRACE (testing::Message() << fftSize << " points, move " << offset << " samples into a frame");
            SummingBank summing (fftSize, sampleRate, hostBlock), bandByBand (fftSize, sampleRate, hostBlock);
            std::mt19937 generator (11);
            std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
            std::array<float, bands> gains, targets;
            for (int k = 0; k < bands; ++k)
            {
                gains[(std::size_t) k] = 0.5f + 0.1f * (float) (k % 7);
                targets[(std::size_t) k] = 3.9f - 0.13f * (float) k;
            }
            // Slower than the equaliser's 2 ms for a full step, so the ramps outlast the bridge.
            const float step = 50.0f / 48000.0f;

            const int moveAt = 8 * fftSize + offset, length = moveAt + 8 * fftSize;
            float worst = 0.0f, peak = 0.0f;
            std::uint64_t worstSample = 0;
            for (int i = 0; i < length; ++i)
            {
                if (i == moveAt)
                {
                    EXPECT_EQ (summing.bank.bandsHeldByReadFrames() != 0, sums == Sums::part);
                }
                std::uint32_t moving = 0;
                if (i >= moveAt)
                    for (int k = 0; k < bands; ++k)
                    {
                        auto& g = gains[(std::size_t) k];
                        const float target = targets[(std::size_t) k];
                        g = std::min (std::max (target, g - step), g + step);
                        if (g != target)
                            moving |= 1u << k;
                    }
                const float x = noise (generator);
                const auto before = summing.bank.inverseTransformCount();
                const auto expected = bandByBand.process (x, gains, false, 0);
                const auto actual = summing.process (x, gains, true, moving);
                worstSample = std::max (worstSample, summing.bank.inverseTransformCount() - before);
                for (int c = 0; c < lanes; ++c)
                {
                    worst = std::max (worst, std::abs (actual[(std::size_t) c] - expected[(std::size_t) c]));
                    peak = std::max (peak, std::abs (expected[(std::size_t) c]));
                }
            }

            EXPECT_LT (worst, 1.0e-5f); // −100 dBFS
            EXPECT_GT (peak, 1.0f);
            // The two frames being read split at once, the frame in flight a pair at a time;
            // beyond the sizes that pair transforms, each pair is two transforms of a band.
            const int perPair = PairedInverseFft::pairsTransformsOf (fftSize) ? 1 : 2;
            EXPECT_LE (worstSample, (std::uint64_t) (perPair * (2 * lanes * pairs + lanes)));
            EXPECT_TRUE (summing.bank.isReadingSummedFrames());
        }
    }
}

TEST (FilterBankSummedBurst, AMoveNearTheEndOfAFramesReadsSplitsItWithoutATransform)
{
    // A gain that steps while the frame read longest has only a few samples left to read:
    // those few positions of its split band are made without an inverse transform, so the
    // move's sample transforms only the frame read from later (one paired transform for
    // both lanes of a band alone); from a sixteenth of a frame left on, both frames
    // are transformed. Either way the gained sum stays the band-by-band sum.
    const BurstCase banks[] = { { 2048, 48000.0f, 64, Sums::all }, { 4096, 96000.0f, 64, Sums::all } };
    for (const auto& [fftSize, sampleRate, hostBlock, sums] : banks)
    {
        const int readsLeftCases[] = { 2, 17, fftSize / 16 - 2, fftSize / 16 + 4 };
        for (const int readsLeft : readsLeftCases)
        {
            SCOPED_TRACE (testing::Message() << fftSize << " points, " << readsLeft << " reads left");
            SummingBank moved (fftSize, sampleRate, hostBlock), still (fftSize, sampleRate, hostBlock),
                bandByBand (fftSize, sampleRate, hostBlock);
            std::mt19937 generator (13);
            std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
            std::array<float, bands> gains, stillGains;
            for (int k = 0; k < bands; ++k)
                gains[(std::size_t) k] = 0.5f + 0.1f * (float) (k % 7);
            stillGains = gains;

            // A frame starts reading one sample after its write position reaches the end, a
            // sample ahead of the bank's first: frame starts fall two samples before each
            // multiple of the frame length.
            const int moveAt = 8 * fftSize - 2 - readsLeft, length = moveAt + 3 * fftSize;
            float worst = 0.0f, peak = 0.0f;
            std::uint64_t splitTransforms = 0;
            for (int i = 0; i < length; ++i)
            {
                if (i == moveAt)
                {
                    EXPECT_TRUE (moved.bank.isReadingSummedFrames());
                    gains[5] = 2.5f;
                }
                const float x = noise (generator);
                const auto movedBefore = moved.bank.inverseTransformCount();
                const auto stillBefore = still.bank.inverseTransformCount();
                const auto expected = bandByBand.process (x, gains, false, 0);
                const auto actual = moved.process (x, gains, true, 0);
                still.process (x, stillGains, true, 0);
                if (i == moveAt)
                    splitTransforms =
                        (moved.bank.inverseTransformCount() - movedBefore) - (still.bank.inverseTransformCount() - stillBefore);
                for (int c = 0; c < lanes; ++c)
                {
                    worst = std::max (worst, std::abs (actual[(std::size_t) c] - expected[(std::size_t) c]));
                    peak = std::max (peak, std::abs (expected[(std::size_t) c]));
                }
            }

            EXPECT_LT (worst, 1.0e-5f); // −100 dBFS
            EXPECT_GT (peak, 1.0f);
            EXPECT_EQ (splitTransforms, readsLeft < fftSize / 16 ? 1u : 2u);
        }
    }
}
} // namespace

// An owner that asks before it moves gains (bandsFreeToMove()) has a change of every gain
// split a paired transform at a time, and starts each band's ramp only once the bank frees
// it. No host block's span of samples may then take more transforms than the band-by-band
// path's worst one and the paced split's share, every band must be free within a frame of
// the move, and the owner's gained sum must stay the band-by-band sum with the same ramps.
TEST (FilterBankSummedBurst, PacedMovesSpreadTheSplitAndStartEveryRampWithinAFrame)
{
    // Host blocks up to the hop leave frames that run out alone; a longer one splits them.
    const BurstCase banks[] = { { 2048, 48000.0f, 512, Sums::all },  { 2048, 48000.0f, 1024, Sums::all },
                                { 4096, 96000.0f, 32, Sums::all },   { 4096, 96000.0f, 64, Sums::all },
                                { 4096, 96000.0f, 256, Sums::all },  { 8192, 192000.0f, 64, Sums::all },
                                { 8192, 192000.0f, 128, Sums::all }, { 8192, 192000.0f, 512, Sums::all } };
    for (const auto& [fftSize, sampleRate, hostBlock, sums] : banks)
    {
        // Frames start two samples before each multiple of the frame length: a move there
        // finds the frame read from later at its first position, with a whole frame left.
        // Between them, what a move costs depends on where in the frames it falls.
        for (const int offset : { 0, fftSize / 8, 3 * fftSize / 8, fftSize / 2 - 1, 5 * fftSize / 8, 3 * fftSize / 4,
                                  7 * fftSize / 8, fftSize - 3, fftSize - 2, fftSize - 1 })
        {
            SCOPED_TRACE (testing::Message()
                          << fftSize << " points, host block " << hostBlock << ", move " << offset << " samples into a frame");
            SummingBank summing (fftSize, sampleRate, hostBlock), bandByBand (fftSize, sampleRate, hostBlock);
            summing.bank.setGainMovesPaced (true);
            std::mt19937 generator (5);
            std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
            std::array<float, bands> gains, targets;
            for (int k = 0; k < bands; ++k)
            {
                gains[(std::size_t) k] = 0.5f + 0.1f * (float) (k % 7);
                targets[(std::size_t) k] = 3.9f - 0.13f * (float) k;
            }
            const float step = 500.0f / sampleRate;

            const int moveAt = 8 * fftSize + offset, length = moveAt + 6 * fftSize;
            // Transforms in the last host block's span of samples, of the paced bank and of the
            // band-by-band one.
            std::deque<std::uint64_t> recent, recentBands;
            std::uint64_t inWindow = 0, bandsInWindow = 0, worstBandByBand = 0, worstAfter = 0, worstWhileWaiting = 0;
            // Samples in the last host block's span at which every band was read on its own,
            // and the most transforms a span holding such a sample held, up to a host block
            // after the ramps start.
            std::deque<std::uint64_t> recentApart;
            std::uint64_t apartInWindow = 0, worstBesideReadsApart = 0;
            float worst = 0.0f;
            int lastFreed = -1;
            std::uint32_t everFreed = 0;
            // Samples after the move, before any band is free, at which a frame being read
            // had bands taken out of its sum: a split of every band keeps each sum whole
            // until its last band's blocks are made, and the sums are then read as before.
            int readApartWhileWaiting = 0;
            // Samples from the move to the next frame start at which a frame read at the move
            // held a band of its own: both run out within a frame of the move, so neither is
            // split. Frames start two samples before each multiple of the hop; a move in the
            // sample before one or at it has the frame in flight read at once, and it is split.
            const int hop = fftSize / 2;
            const int sinceFrameStart = (moveAt + 2) % hop;
            const int nextFrameStart = moveAt - sinceFrameStart + hop;
            const bool readFramesOnly = sinceFrameStart >= 1 && sinceFrameStart <= hop - 2;
            int readFramesSplit = 0;
            // Moved bands stay apart for two frames after they land, as the equaliser holds them.
            std::array<int, bands> movedAt;
            movedAt.fill (-1);
            for (int i = 0; i < length; ++i)
            {
                std::uint32_t wanted = 0;
                for (int k = 0; k < bands; ++k)
                    if (i >= moveAt && gains[(std::size_t) k] != targets[(std::size_t) k])
                        wanted |= 1u << k;
                const std::uint32_t freed = summing.bank.bandsFreeToMove (wanted);
                std::uint32_t moving = wanted & ~freed;
                for (int k = 0; k < bands; ++k)
                {
                    auto& g = gains[(std::size_t) k];
                    if (((freed >> k) & 1u) != 0)
                    {
                        g = std::min (std::max (targets[(std::size_t) k], g - step), g + step);
                        movedAt[(std::size_t) k] = i;
                        if (((everFreed >> k) & 1u) == 0)
                            lastFreed = i;
                        everFreed |= 1u << k;
                    }
                    if (movedAt[(std::size_t) k] >= 0 && i - movedAt[(std::size_t) k] < 2 * fftSize)
                        moving |= 1u << k;
                }
                if (i == moveAt)
                {
                    EXPECT_TRUE (summing.bank.isReadingSummedFrames());
                }

                const float x = noise (generator);
                const auto before = summing.bank.inverseTransformCount();
                const auto bandsBefore = bandByBand.bank.inverseTransformCount();
                const auto expected = bandByBand.process (x, gains, false, 0);
                const auto actual = summing.process (x, gains, true, moving);
                for (int c = 0; c < lanes; ++c)
                    worst = std::max (worst, std::abs (actual[(std::size_t) c] - expected[(std::size_t) c]));
                if (i >= moveAt && everFreed == 0 && summing.bank.bandsSplitOffReadSums() != 0)
                    ++readApartWhileWaiting;

                const auto slide = [hostBlock] (std::deque<std::uint64_t>& window, std::uint64_t& sum, std::uint64_t added) {
                    window.push_back (added);
                    sum += added;
                    if ((int) window.size() > hostBlock)
                    {
                        sum -= window.front();
                        window.pop_front();
                    }
                };
                slide (recent, inWindow, summing.bank.inverseTransformCount() - before);
                slide (recentBands, bandsInWindow, bandByBand.bank.inverseTransformCount() - bandsBefore);
                if (i >= 4 * fftSize)
                    worstBandByBand = std::max (worstBandByBand, bandsInWindow);
                if (i >= moveAt)
                    worstAfter = std::max (worstAfter, inWindow);
                if (i >= moveAt && everFreed != (1u << bands) - 1u)
                    worstWhileWaiting = std::max (worstWhileWaiting, inWindow);
                slide (recentApart, apartInWindow, summing.bank.bandsHeldByReadFrames() == (1u << bands) - 1u ? 1u : 0u);
                const bool nearRampStarts = everFreed != (1u << bands) - 1u || i < lastFreed + hostBlock;
                if (i >= moveAt && nearRampStarts && apartInWindow > 0)
                    worstBesideReadsApart = std::max (worstBesideReadsApart, inWindow);
                if (readFramesOnly && i >= moveAt && i < nextFrameStart - 1 && summing.bank.bandsHeldByReadFrames() != 0)
                    ++readFramesSplit;
            }

            EXPECT_LT (worst, 1.0e-5f); // −100 dBFS
            EXPECT_EQ (everFreed, (1u << bands) - 1u);
            EXPECT_GE (lastFreed, moveAt);
            EXPECT_LE (lastFreed, moveAt + fftSize);
            EXPECT_EQ (readApartWhileWaiting, 0);
            EXPECT_EQ (readFramesSplit, 0);
            // Splitting every band of the two frames being read in one sample would add 52.
            EXPECT_LE (worstAfter, worstBandByBand + 2 * (std::uint64_t) summing.bank.pacedTransformsPerBlock() + 2);
            // A frame of band blocks spreads its 26 pairs over the hop; where that leaves two
            // host blocks between them, each split step fits between two band jobs, a host
            // block clear of both, and until every band is free no host block's span of
            // samples holds more than one paired transform's worth. Beyond the sizes that
            // pair transforms, jobs and steps are a band each, a real transform: two of them
            // are that worth.
            const std::uint64_t onePairsWorth = PairedInverseFft::pairsTransformsOf (fftSize) ? 1u : 2u;
            if (hop / (bands + 1) >= 2 * hostBlock)
            {
                EXPECT_LE (worstWhileWaiting, onePairsWorth);
            }
            // Where a host block holds one band job at most, the split's last transform falls a
            // host block before every band is read on its own: a block that reads them holds
            // one paired transform's worth at most.
            if (hop / (bands + 1) >= hostBlock && hostBlock <= hop / 4)
            {
                EXPECT_LE (worstBesideReadsApart, onePairsWorth);
            }
        }
    }
}

// Presets, partial changes, single bands and targets set back while their bands still wait,
// at random samples: every band a change moves must be free within a frame of the sample it
// began to wait, and the gained sum must stay the band-by-band sum throughout.
TEST (FilterBankSummedBurst, RandomChangesOfAnyBandsStayTheBandByBandSumAndFreeEveryBandWithinAFrame)
{
    const BurstCase banks[] = { { 2048, 48000.0f, 512, Sums::all },
                                { 4096, 96000.0f, 64, Sums::all },
                                { 8192, 192000.0f, 64, Sums::all },
                                { 8192, 192000.0f, 128, Sums::all } };
    for (const auto& [fftSize, sampleRate, hostBlock, sums] : banks)
    {
        SCOPED_TRACE (testing::Message() << fftSize << " points, host block " << hostBlock);
        SummingBank summing (fftSize, sampleRate, hostBlock), bandByBand (fftSize, sampleRate, hostBlock);
        summing.bank.setGainMovesPaced (true);
        std::mt19937 generator (23);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f), level (0.3f, 3.0f);
        std::uniform_int_distribution<int> gap (fftSize / 8, 3 * fftSize), kind (0, 3), band (0, bands - 1);
        std::array<float, bands> gains, targets;
        gains.fill (1.0f);
        targets = gains;
        const float step = 500.0f / sampleRate;
        std::array<int, bands> waitingSince, movedAt;
        waitingSince.fill (-1);
        movedAt.fill (-1);
        int longestWait = 0, nextChange = 8 * fftSize, changes = 0;
        bool setBackNext = false;
        float worst = 0.0f;
        const int length = 8 * fftSize + 40 * fftSize;
        for (int i = 0; i < length; ++i)
        {
            if (i == nextChange)
            {
                ++changes;
                const int what = setBackNext ? 3 : kind (generator);
                for (int k = 0; k < bands; ++k)
                {
                    auto& target = targets[(std::size_t) k];
                    if (what == 0) // a preset: every band
                        target = level (generator);
                    else if (what == 1 && (k % 3) == changes % 3) // a third of the bands
                        target = level (generator);
                    else if (what == 3 && k >= bands / 2) // the upper half set back to where they stand
                        target = gains[(std::size_t) k];
                }
                if (what == 2)
                    targets[(std::size_t) band (generator)] = level (generator);
                // Every other preset is set back in part soon after, while its bands still wait.
                setBackNext = what == 0 && changes % 2 == 0;
                nextChange += setBackNext ? fftSize / 4 : gap (generator);
            }
            std::uint32_t wanted = 0;
            for (int k = 0; k < bands; ++k)
                if (gains[(std::size_t) k] != targets[(std::size_t) k])
                    wanted |= 1u << k;
            const std::uint32_t freed = summing.bank.bandsFreeToMove (wanted);
            std::uint32_t moving = wanted & ~freed;
            for (int k = 0; k < bands; ++k)
            {
                const auto kk = (std::size_t) k;
                if (((wanted >> k) & 1u) == 0)
                    waitingSince[kk] = -1;
                else if (waitingSince[kk] < 0)
                    waitingSince[kk] = i;
                if (((freed >> k) & 1u) != 0)
                {
                    longestWait = std::max (longestWait, i - waitingSince[kk]);
                    waitingSince[kk] = i + 1;
                    gains[kk] = std::min (std::max (targets[kk], gains[kk] - step), gains[kk] + step);
                    movedAt[kk] = i;
                }
                else if (waitingSince[kk] >= 0)
                    longestWait = std::max (longestWait, i - waitingSince[kk]);
                if (movedAt[kk] >= 0 && i - movedAt[kk] < 2 * fftSize)
                    moving |= 1u << k;
            }
            const float x = noise (generator);
            const auto expected = bandByBand.process (x, gains, false, 0);
            const auto actual = summing.process (x, gains, true, moving);
            for (int c = 0; c < lanes; ++c)
                worst = std::max (worst, std::abs (actual[(std::size_t) c] - expected[(std::size_t) c]));
        }

        EXPECT_GE (changes, 12);
        EXPECT_LT (worst, 1.0e-5f); // −100 dBFS
        EXPECT_LE (longestWait, fftSize);
    }
}
