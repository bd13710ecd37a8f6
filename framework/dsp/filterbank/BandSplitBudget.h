#pragma once

#include "BandBridge.h"
#include "BitCount.h"
#include "PairedInverseFft.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

/** How much splitting bands off the filter bank's summed frames one host block may take,
    and how the bank spreads what exceeds it: the figures of one bank at its frame length,
    lanes, active bands, host block and rate, taken as they are when asked for.

    Split work is counted in quarters of 5.3 µs (see transformWeight()); a host block may
    take budget() of it. A value of a few ints, made where it is asked for. */
struct BandSplitBudget
{
    /** The split work a 64-sample host block at 48 kHz may take: 672 quarters of 5.3 µs,
        0.89 ms, about two thirds of such a block, leaving the rest for the block's other
        work. */
    static constexpr int per64SamplesAt48k = 3 * 2 * 28 * 4;

    // The frame length, its hop and the samples between two jobs.
    int frameLength = 0, hopSize = 0, jobPeriod = 1;
    // Lanes the jobs transform (at most those the bank holds) and the active bands.
    int lanes = 0, activeBands = 0;
    // Samples in the host's largest block, at the bank's rate.
    int hostBlock = 64;
    double sampleRate = 48000.0;
    // Read positions a deferred band is bridged over (see BandBridge).
    int bridgeLength = 0;
    // Whether the owner asks before it moves gains (see FilterBankModuleDSP::bandsFreeToMove()).
    bool movesPaced = false;

    /** What one split transform (two bands at a time) of this length weighs against the
        budget, in quarters of 5.3 µs: the split-burst benchmark, with every band moved,
        splits the two summed frames being read (52 of its transforms, the frame in flight's
        split comes later) in 139 µs at 2048 points, 388 µs at 4096 and 1325 µs at 8192
        (medians of nine runs on an idle machine; the longer transforms leave the nearer
        caches, so a transform there costs more than it does alone), rounded up. Beyond the
        sizes that pair transforms a split transform is one band's (see bandsPerBandJob()),
        half of that pair's 20. */
    int transformWeight() const noexcept { return frameLength <= 2048 ? 3 : frameLength <= 4096 ? 6 : 10; }

    /** The split work one host block may take at this host block size and rate. Beyond it
        the bank does not sum: a host block would overrun. */
    int budget() const noexcept
    {
        return (int) ((double) per64SamplesAt48k * (double) hostBlock / 64.0 * 48000.0 / std::max (sampleRate, 1.0));
    }

    /** Paired inverse transforms a split of `bands` off the two frames being read takes at
        once: a pair of bands per lane, a band alone per two lanes; beyond the sizes that
        pair transforms, a real transform per band and lane. */
    int burstTransforms (std::uint32_t bands) const noexcept
    {
        const int atLeastOneLane = std::max (1, lanes);
        const int count = countSetBits (bands);
        if (bandsPerBandJob() == 1)
            return 2 * count * atLeastOneLane;
        return 2 * ((count / 2) * atLeastOneLane + (count % 2) * ((atLeastOneLane + 1) / 2));
    }

    /** Paired inverse transforms (each about two real ones) the paced split may add to a
        host block: half of what the steady summed path's worst host block costs, counted
        in transforms of this length: the real transforms of its jobs that fit in the block
        (a frame's forward and summed transforms, one per job period) and its samples' other
        work, about 650 instructions a sample against 0.75 × n log2 n a real transform. At
        least one, which the split of a band alone also takes. Beyond the sizes that pair
        transforms a step is one real transform (see bandsPerBandJob()): twice as many of
        them, the same work. */
    int pacedTransformsPerBlock() const noexcept
    {
        const int atLeastOneLane = std::max (1, lanes);
        const int jobs = std::min ((hostBlock + jobPeriod - 1) / std::max (jobPeriod, 1), 2 * atLeastOneLane);
        const double samplesPerTransform = (double) frameLength * std::log2 ((double) std::max (frameLength, 2)) / 870.0;
        const double steadyPaired = 0.5 * ((double) jobs + (double) hostBlock / samplesPerTransform);
        return std::max (1, (int) (0.5 * steadyPaired)) * (2 / bandsPerBandJob());
    }

    /** Samples between two steps of the paced split (one paired transform each), so that a
        host block holds at most pacedTransformsPerBlock() of them, and at most a hop over
        the split of one frame's every band, so that the split of the frame in flight and of
        the frame read from later ends within a frame of the move. */
    int pacedSplitSpacing() const noexcept
    {
        const int perBlock = pacedTransformsPerBlock();
        return std::max (jobPeriod, std::min ((hostBlock + perBlock - 1) / perBlock, windowSplitSpacing()));
    }

    /** Samples between two steps that spread the split of one frame's every band (a paired
        transform per pair of bands and lane, or per band and lane where transforms do not
        pair: see bandsPerBandJob()) evenly over its window: most of a frame where
        frames being read run out alone (see leavesFramesThatRunOut()), else a hop. */
    int windowSplitSpacing() const noexcept
    {
        const int perStep = bandsPerBandJob();
        const int frameSplit = std::max (1, std::max (1, lanes) * ((activeBands + perStep - 1) / perStep));
        const int window = leavesFramesThatRunOut() ? frameLength - hopSize / 4 : hopSize;
        return window / frameSplit;
    }

    /** Samples a step of the paced split may wait beyond pacedSplitSpacing() for a host
        block's span of samples clear of jobs on both sides, so that it shares a host block
        with no job's transform: the spacing may grow to what still ends the split of one
        frame's every band within its window. Only where the band jobs of a frame of band
        blocks lie at least two host blocks apart, which leaves such a span between two of
        them; where they lie closer, a step would only wait to meet the next. */
    int pacedSplitSlack() const noexcept
    {
        if (! leavesFramesThatRunOut() || bandJobGap() < 2 * hostBlock)
            return 0;
        return std::max (0, windowSplitSpacing() - pacedSplitSpacing());
    }

    /** Samples a slot whose every band the paced split made keeps its sum before it turns
        into band blocks: a host block's span, so that the host block of the split's last
        transform does not also read every band on its own. Only where a quarter hop has
        room for it, which keeps every ramp's start within a frame of the move, and where a
        host block holds at most one band job of a frame of band blocks: with more, the
        blocks that read every band cost more than the one the delay spares. */
    int turnDelay() const noexcept
    {
        const bool roomInHop = leavesFramesThatRunOut() && hostBlock <= hopSize / 4;
        return roomInHop && bandJobGap() >= hostBlock ? hostBlock : 0;
    }

    /** Samples between two band jobs of a frame of band blocks, at the least, counted in
        paired transforms: beyond the sizes that pair transforms, between every other job
        (two of a band each are a pair's worth). */
    int bandJobGap() const noexcept
    {
        const auto spread = bandJobSpread();
        return spread.ticks / spread.jobs * std::max (1, jobPeriod) * (2 / bandsPerBandJob());
    }

    /** Whether the paced split leaves alone a frame being read whose reads end within a
        frame of the move: its bands then start to move once it has run out, still within a
        frame, and only the frame in flight is split, over most of a frame rather than a
        hop. Every band's ramp then starts in one block, which also holds the split's last
        step and band jobs; with the ramps' per-sample work as cheap as the owner makes it
        (a preset's 26 gains step four at a time), that block still costs less than the
        split of that frame too wherever a host block fits in the hop. Blocks longer than
        the hop, which nothing measured, split it. */
    bool leavesFramesThatRunOut() const noexcept { return hopSize >= hostBlock; }

    /** Where moves are paced, a frame of band blocks spreads its band jobs evenly over the
        job ticks left in the hop after its forward transforms: `jobs` of them in `ticks`
        ticks, so that no host block holds more of them than the spread needs; where the
        ticks are fewer than the jobs, one runs at every tick. */
    struct BandJobSpread
    {
        int jobs = 1, ticks = 1;
    };

    /** Bands one band job of a frame of band blocks, or one step of the paced split,
        transforms: a pair where transforms run in pairs; beyond that one, so that a job
        costs one real transform, as a summed frame's jobs do. */
    int bandsPerBandJob() const noexcept { return PairedInverseFft::pairsTransformsOf (frameLength) ? 2 : 1; }

    BandJobSpread bandJobSpread() const noexcept
    {
        const int atLeastOneLane = std::max (1, lanes);
        const int perJob = bandsPerBandJob();
        const int bandJobs = atLeastOneLane * ((activeBands + perJob - 1) / perJob);
        const int room = hopSize - (atLeastOneLane + 1) * jobPeriod;
        return { std::max (1, bandJobs), std::max (1, room / std::max (1, jobPeriod)) };
    }

    /** The most bands a frame may sum: every band where the owner paces its moves;
        otherwise as many as keep the work of all of them moving at once within the worst
        host block. The two frames being read split in one sample; the frame in flight's
        split comes at least bridgeLength − pairs samples later, so it shares a host block
        with them only where the blocks are longer; the bridge runs over the first
        bridgeLength samples after the move (see BandBridge::work()). A frame's bands beyond
        these are given band blocks of their own, which a move of their gains leaves as they
        are, so short blocks at long frames still sum part of the bands rather than none.
        Frames longer than 8192, which nothing measured, never sum. */
    int summableBands() const noexcept
    {
        if (movesPaced)
            return frameLength <= 8192 ? activeBands : 0;
        return burstBands();
    }

    /** The most bands whose gains may all start to move in one sample: as many as keep the
        split of all of them within the worst host block (see summableBands()). */
    int burstBands() const noexcept
    {
        const int weight = transformWeight() * (2 / bandsPerBandJob()), work = budget();
        for (int bands = activeBands; bands > 0 && frameLength <= 8192; --bands)
        {
            const int pairs = (bands + 1) / 2;
            const int frameSplit = lanes * pairs * weight;
            // The move's block: its first sample splits the frames being read, and the
            // frame in flight is read (and bridged) from the next sample on at the soonest.
            // The block at the bridge's end: the frame in flight's split, paced to it.
            const int worstBlock =
                hostBlock > bridgeLength - pairs
                    ? 3 * frameSplit
                          + BandBridge::work (bands, lanes, bridgeLength - std::min (hostBlock, bridgeLength), bridgeLength)
                    : std::max (2 * frameSplit + BandBridge::work (bands, lanes, 0, hostBlock),
                                frameSplit + BandBridge::work (bands, lanes, bridgeLength - hostBlock, bridgeLength));
            if (worstBlock <= work)
                return bands;
        }
        return 0;
    }
};
