#pragma once

#include "AlignedBuffer.h"
#include "BandKernelCache.h"
#include "BandWeightDesign.h"
#include "BitCount.h"
#include "CrossoverDesign.h"
#include "EngineSignalPool.h"
#include "ModuleDSPBaseClass.h"
#include "PairedInverseFft.h"
#include "RealFft.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

/** Centre frequency of one band in Hz: owners write `current`; the module copies a changed
    value into `previous` when it takes the layout over, and the design reads `previous`. */
struct BandCentre
{
    std::atomic<float> current { 0.0f };
    std::atomic<float> previous { 0.0f };
};

/** Linear-phase band splitter over C lanes (channels processed side by side) and at most N
    bands.

    Every band output is the lane's input convolved with a linear-phase kernel of
    fftSize / 2 taps; the kernels of all bands add up to a pure delay, so the band outputs
    of a lane sum to its input delayed by fftSize + kernelCentre + hopSize − 1 samples
    (1.75 × fftSize − 1). The convolution is overlap-add FFT convolution whose transform
    work is cut into small jobs, one every jobPeriod samples, so every call costs about the
    same.

    Threads:
    - prepare(): the owner's prepare, while no processSample() can run. Allocates.
    - applyParameterChanges(), updateFilters(): message thread (processor timer) or the
      thread that prepares the owner; both serialise on `mutex`. updateFilters() also runs
      on the audio thread in the change-request step after an owner's reset.
    - processSample(), clearState(): audio thread. Neither allocates; processSample() takes
      `mutex` only in the change-request step.

    A redesign writes a kernel set the audio thread does not use and hands it over with one
    atomic exchange (release/acquire), so the audio thread never waits for a design and
    never sees a partly written set.

    Memory: the streaming signal (frames, their spectra and band blocks) is
    laid out over a slot of an EngineSignalPool, so that banks of engines that never run at
    the same time hold it once; a bank built without a pool keeps a pool of its own. Only
    the lanes asked for in prepare() get signal buffers. The kernels come from
    BandKernelCache: banks designed for one layout at one rate and frame length, in one
    instance or many, read one read-only copy. Only a design the audio thread makes itself
    (see updateFilters()) goes into storage of the bank's own, which stays untouched
    otherwise. The design scratch stays the bank's own, since a bank that is not running is
    still designed for. */
template <int C, int N, bool unusedVariant = false>
class FilterBankModuleDSP : public ModuleDSPBase<C, FilterBankModuleDSP<C, N, unusedVariant>>, private EngineSignalPool::User
{
    static_assert (C >= 1 && C <= 4, "one to four lanes");
    static_assert (N >= 1 && N <= 28, "one to 28 bands");

public:
    static constexpr int numLanesMax = C;
    static constexpr int numBandsMax = N;

    /** Builds the module with a signal pool of its own and prepares it for fftSize at
        48 kHz with the default layout. */
    explicit FilterBankModuleDSP (int initialFftSize) : FilterBankModuleDSP (initialFftSize, nullptr, 0) {}

    /** As above, with the streaming signal in slot signalSlot of sharedPool, which must
        outlive the module. Every module of one slot must belong to an engine that never
        runs while another engine of the slot runs; see EngineSignalPool. */
    FilterBankModuleDSP (int initialFftSize, EngineSignalPool& sharedPool, int signalSlot)
        : FilterBankModuleDSP (initialFftSize, &sharedPool, signalSlot)
    {
    }

    ~FilterBankModuleDSP() override
    {
        prepared.store (false);
        releaseBuffers();
        signalPool->leave (*this);
    }

    FilterBankModuleDSP (const FilterBankModuleDSP&) = delete;
    FilterBankModuleDSP& operator= (const FilterBankModuleDSP&) = delete;

    /** Reallocates every buffer for frame length newFftSize (a power of two from 64 up;
        other values are raised to the next such power), resets the streaming, sets the
        default band layout (N bands at k × 20000 / N Hz) and designs it. Signal buffers are
        held for lanesToHold lanes (1 … C); lanes above them put out silence whatever
        numLanes and numLanesInUse say. The owner's prepare only, never while
        processSample() can run. */
    void prepare (int newFftSize, float newSampleRate, int lanesToHold = C)
    {
        const int n = validFftSize (newFftSize);
        laneCapacity = std::clamp (lanesToHold, 1, C);

        {
            const std::lock_guard<std::mutex> lock (mutex);
            prepared.store (false);

            sampleRate = (double) newSampleRate;
            designFftSize = n;
            designHalfSize = n / 2;
            fadePosition = 1.0f;
            outputGain = 1.0f;
            fadingOut.store (false);
            fadingIn.store (false);

            releaseBuffers();
            bridgeCapacity = bridgeCapacityFor (n);
            bridgeLength = bridgeLengthFor (n, splitBudgetSamples);
            allocateBuffers (n);

            fftSize = n;
            halfFftSize = n / 2;
            fftPlan = std::make_unique<RealFft> (n);
            pairedInversePlan = std::make_unique<PairedInverseFft> (n);
            halfFftPlan = std::make_unique<RealFft> (n / 2);

            hopSize = n / 2;
            numFrames = 2;
            kernelCentre = n / 4;
            numActiveBands = N;
            pendingNumBands = N;
            bandsPerJob = BandWeightDesign::bandsPerJob (n);
            jobPeriod = BandWeightDesign::jobPeriod (n, C, N, bandsPerJob);

            for (int i = 0; i < n; ++i)
                blockWindow[(std::size_t) i] = i < n / 2 ? 1.0f : 0.0f;

            resetScheduler();

            activeSet = 0;
            designSet = 2;
            handover.store (1);
            setNumBands.fill (N);
            setJobPeriod.fill (jobPeriod);

            prepared.store (true);
        }

        numBands.store (N);
        previousNumBands.store (N);
        for (int k = 0; k < N; ++k)
        {
            const float centre = (float) k * 20000.0f / (float) N;
            bandCentres[(std::size_t) k].current.store (centre);
            bandCentres[(std::size_t) k].previous.store (centre);
        }
        fadingOut.store (false);
        fadingIn.store (false);

        updateFilters();
    }

    /** Destroys both FFT setups and frees every buffer. */
    void releaseBuffers() noexcept
    {
        fftPlan.reset();
        pairedInversePlan.reset();
        halfFftPlan.reset();
        bindSignalMemory (nullptr);
        for (auto& set : sharedKernelSets)
            set.reset();
        kernelSets.fill (&ownKernels);
        setKeys.fill (BandKernelKey {});
        ownKernels.release();
        bridgeKernel.release();
        blockWindow.release();
        zeroBlock.release();
        designTime.release();
        designBlock.release();
        designWork.release();
        pairReal.release();
        pairImag.release();
    }

    int getMaxNumFilters() const override { return 28; }

    /** Takes a changed band count (starting the output fade-out) or changed centres over
        into the previous values and redesigns; also redesigns once when forceUpdate is set.
        A centre that is not a number counts as unchanged. Message thread. */
    void applyParameterChanges() override
    {
        bool changed = false;

        const int count = numBands.load();
        if (count != previousNumBands.load())
        {
            fadingOut.store (true);
            previousNumBands.store (count);
            changed = true;
        }

        changed = takeOverCentres() || changed;

        if (forceUpdate.exchange (false) || changed)
            updateFilters();
    }

    /** Takes the kernels of the previous band layout from BandKernelCache (designing them
        there when no bank holds them yet) and hands them to the streaming as the pending
        set; lets go of the set that was in the designer's hands. Does nothing while the
        module is not prepared. Takes `mutex` and the cache's lock; allocates only a set
        no bank holds yet. Message thread or the owner's prepare, never the audio thread
        (the audio thread's own designs are made in the change-request step, see
        designRequestedLayoutHere()). */
    void updateFilters()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (! prepared.load())
            return;

        const int designed = takeRequestedLayout();
        const auto key = requestedLayoutKey (designed);
        // The previous holder of this index is let go here, on the designer's thread.
        sharedKernelSets[(std::size_t) designSet] =
            BandKernelCache::obtain (key, N, (std::size_t) fftSize + 2, (std::size_t) bridgeCapacity,
                                     [this, designed] (BandKernelSet& set) { designKernels (set, designed); });
        kernelSets[(std::size_t) designSet] = sharedKernelSets[(std::size_t) designSet].get();
        handOverDesign (key, designed);
    }

    /** True while a designed kernel set waits for the streaming to switch to it. */
    bool kernelsPending() const noexcept { return (handover.load (std::memory_order_acquire) & freshBit) != 0; }

    /** Switches the streaming to the pending kernel set, if there is one. Audio thread.
        Returns whether a set was taken; pendingNumBands and pendingJobPeriod of the taken set
        are then in takenNumBands and takenJobPeriod. */
    bool installPendingKernels (int& takenNumBands, int& takenJobPeriod) noexcept
    {
        int expected = handover.load (std::memory_order_acquire);
        while ((expected & freshBit) != 0)
        {
            if (handover.compare_exchange_weak (expected, activeSet, std::memory_order_acq_rel, std::memory_order_acquire))
            {
                activeSet = expected & indexMask;
                takenNumBands = setNumBands[(std::size_t) activeSet];
                takenJobPeriod = setJobPeriod[(std::size_t) activeSet];
                return true;
            }
        }
        return false;
    }

    /** Switches to the pending kernel set at once, with its band count and job period, and
        without a fade: the road an owner takes right after a reset. Audio thread. Returns
        whether a set was pending. */
    bool swapKernelBuffers() noexcept
    {
        int bands = 0, period = 0;
        if (! installPendingKernels (bands, period))
            return false;
        numActiveBands = bands;
        jobPeriod = period;
        // Summed frames from now on weight with the kernels just taken.
        summedWeightsStale = true;
        return true;
    }

    /** One sample of every lane in, N × C band values out (band-major: band k, lane c at
        k × C + c). Bands at or above numActiveBands and lanes at or above numLanesInUse are 0.
        Audio thread; allocates nothing and locks only in the change-request step. */
    void processSample (const float* input, float* output) noexcept
    {
        if constexpr (C == 1)
        {
            processSampleLaneMajor (input, output);
        }
        else
        {
            float laneMajor[(std::size_t) (C * N)];
            processSampleLaneMajor (input, laneMajor);
            for (int k = 0; k < N; ++k)
                for (int c = 0; c < C; ++c)
                    output[k * C + c] = laneMajor[c * N + k];
        }
    }

    /** As processSample(), with the band values lane-major: lane c, band k at c × N + k. */
    void processSampleLaneMajor (const float* input, float* output) noexcept
    {
        advanceStreaming (input);
        readBands (output);
    }

    //==============================================================================
    // Summed output: an owner that only needs the gained sum of the bands (Σ gain_k ×
    // band_k per lane) can have each transform frame produce that sum directly, from one
    // combined spectral weight, with one inverse transform per lane instead of one per
    // band. A frame computed that way bakes the gains in, so the bank keeps each such
    // frame's input spectrum: when a band's gain changes while summed frames are still
    // being read, that band of those frames is turned back into band blocks at once (its
    // share taken out of the sum), so the owner's gained sum stays exact on every sample
    // and a move of one band costs one band's transforms per frame. Since every band may
    // move in one sample, a frame sums only as many bands as that split keeps within
    // splitTransformBudget() (see summableBands()); its other bands get band blocks of their
    // own, as the bands kept apart for a moving gain do.

    /** Floats of storage the summed output needs at the current frame length and lanes
        held (64-byte aligned memory). */
    std::size_t summedStorageFloats() const noexcept
    {
        const auto time = EngineSignalPool::alignedLength ((std::size_t) fftSize);
        const auto spectrum = EngineSignalPool::alignedLength ((std::size_t) fftSize + 2);
        return (std::size_t) laneCapacity * 4 * (time + spectrum) + 2 * spectrum;
    }

    /** Memory for the summed output (summedStorageFloats() floats), or null to turn it
        off. Owners pass it before every block, since pooled memory may move between
        preparations; the contents need no clearing (a slot is read only after it was
        written since the last reset). Audio thread. */
    void setSummedStorage (float* memory) noexcept
    {
        if (memory == nullptr)
            convertSummedToBands();
        summedMemory = memory;
    }

    /** The gains (N, one per band, masks included) the owner applies to the band values of
        this sample, and whether frames may from now on be summed with them. A band whose
        gain differs from the one a summed frame still being read was made with is first
        turned back into band blocks in that frame. Call before processSampleSummed().

        Bit k of bandsOnTheMove marks band k's gain as still moving: a frame summed from now
        on leaves those bands out of its sum and gives them band blocks of their own, so
        that a gain automated for a while costs its own band's transforms rather than every
        band's. Frames are summed that way only while it costs fewer transforms than giving
        every band its block. Audio thread. */
    void setSummedGains (const float* gains, bool allowSumming, std::uint32_t bandsOnTheMove = 0) noexcept
    {
        movingBands = bandsOnTheMove;
        if (std::memcmp (gains, summedGains.data(), sizeof (float) * (std::size_t) N) != 0)
        {
            std::memcpy (summedGains.data(), gains, sizeof (float) * (std::size_t) N);
            for (int slot = 0; slot < 4; ++slot)
                if (slotSummed[(std::size_t) slot] && isLiveSlot (slot))
                    splitChangedBands (slot);
        }
        summingAllowed = allowSumming && summedMemory != nullptr;
    }

    /** One sample of every lane in; the summed part of each lane's output (C values,
        gains included; 0 where no summed frame is read) into sums; the band values of the
        frames that are not summed, lane-major as processSampleLaneMajor(), into bands.
        Returns false when no band values are read this sample (bands is then left as it
        was and stands for all zeros). While a summed frame is read, the values of bands
        outside bandsHeldByReadFrames() may be left as they were: they stand for zeros.
        Audio thread. */
    bool processSampleSummed (const float* input, float* bands, float* sums) noexcept
    {
        advanceStreaming (input);
        const ReadPlan& plan = currentReadPlan();
        readSums (sums, plan);
        if (! plan.bandValuesRead)
            return false;

        // A few bands split off summed frames (a gain or two on the move) are read one by one:
        // loading the tile of every band for them would cost what the sum saves.
        if (plan.readsHeldBands)
        {
            readHeldBands (bands, plan);
            return true;
        }
        readBands (bands);
        return true;
    }

    /** bandsHeldByReadFrames() of the sample the last processSampleSummed() read, kept from
        that read: an owner forming its gained sum of that sample's band values reads the
        mask here rather than gathering it again. Audio thread. */
    std::uint32_t bandsHeldThisSample() const noexcept { return readPlan.heldBands; }

    //==============================================================================
    // Paced moves. Splitting every band off the summed frames in the sample its gain starts
    // to move costs several host blocks' worth of transforms at high rates in short blocks.
    // An owner that asks before it moves gains (see bandsFreeToMove()) has the split of many
    // bands at once spread over the samples before the frames read need it, and starts
    // those bands' ramps once it is done: at most one frame later. A move that one host
    // block can split at once (a band or a few automated) is free at once, as before.

    /** Whether the owner asks bandsFreeToMove() before it changes any gain it offers: frames
        may then sum every band, since no sample ever splits more than a host block can
        take. The owner's prepare, after setHostBlockSize(). */
    void setGainMovesPaced (bool paced) noexcept { gainMovesPaced = paced; }

    /** The bands of `wanted` (gains the owner wants to change from this sample on) whose
        gains may change now: those no summed frame still to be read holds in its sum, and
        every one of them when the split of those held fits what one host block can take
        at once (the change is then split in this sample, exactly as without pacing). The
        others have their split spread over the coming samples; the owner keeps their gains
        as they are, offers them as moving (so frames made meanwhile give them blocks of
        their own) and asks again in the next sample. Call once a sample, before
        setSummedGains(), with every gain the owner wants to move, also 0. Audio thread. */
    std::uint32_t bandsFreeToMove (std::uint32_t wanted) noexcept
    {
        wanted &= activeBandBits();
        const std::uint32_t baked = wanted != 0 ? bandsInLiveSums() & wanted : 0u;
        const std::uint32_t fresh = baked & ~pendingMoves;
        if (burstWindowLeft == 0)
            burstInWindow = 0;
        const int burst = burstSplitTransforms (fresh);
        if (fresh != 0 && (countSetBits (fresh) == 1 || burstInWindow + burst <= pacedTransformsPerBlock()))
        {
            // Split in this sample by setSummedGains(). Bursts within a host block's span of
            // samples add up: together they take no more than the paced split may.
            if (burstWindowLeft == 0)
                burstWindowLeft = splitBudgetSamples;
            burstInWindow += burst;
            pendingMoves = baked & ~fresh;
            pacedMovesActive = true;
            return wanted & ~pendingMoves;
        }
        pendingMoves = baked;
        pacedMovesActive = pacedMovesActive || baked != 0;
        return wanted & ~baked;
    }

    /** Paired inverse transforms a split of `bands` off the two frames being read takes at
        once: a pair of bands per lane, a band alone per two lanes. */
    int burstSplitTransforms (std::uint32_t bands) const noexcept
    {
        const int lanes = std::max (1, std::clamp (numLanes, 0, laneCapacity));
        const int count = countSetBits (bands);
        return 2 * ((count / 2) * lanes + (count % 2) * ((lanes + 1) / 2));
    }

    /** Paired inverse transforms (each about two real ones) the paced split may add to a
        host block: half of what the steady summed path's worst host block costs, counted
        in transforms of this length: the real transforms of its jobs that fit in the block
        (a frame's forward and summed transforms, one per job period) and its samples' other
        work, about 650 instructions a sample against 0.75 × n log2 n a real transform. At
        least one, which the split of a band alone also takes. */
    int pacedTransformsPerBlock() const noexcept
    {
        const int lanes = std::max (1, std::clamp (numLanes, 0, laneCapacity));
        const int block = splitBudgetSamples;
        const int jobs = std::min ((block + jobPeriod - 1) / std::max (jobPeriod, 1), 2 * lanes);
        const double samplesPerTransform = (double) fftSize * std::log2 ((double) std::max (fftSize, 2)) / 870.0;
        const double steadyPaired = 0.5 * ((double) jobs + (double) block / samplesPerTransform);
        return std::max (1, (int) (0.5 * steadyPaired));
    }

    /** Samples between two steps of the paced split (one paired transform each), so that a
        host block holds at most pacedTransformsPerBlock() of them, and at most a hop over
        the split of one frame's every band, so that the split of the frame in flight and of
        the frame read from later ends within a frame of the move. */
    int pacedSplitSpacing() const noexcept
    {
        const int perBlock = pacedTransformsPerBlock();
        const int lanes = std::max (1, std::clamp (numLanes, 0, laneCapacity));
        const int frameSplit = std::max (1, lanes * ((std::clamp (numActiveBands, 0, N) + 1) / 2));
        return std::max (jobPeriod, std::min ((splitBudgetSamples + perBlock - 1) / perBlock, hopSize / frameSplit));
    }

    /** Bits of the bands the frames read this sample hold values of: the band values of
        every other band are 0. While no summed frame is read, every active band. Audio
        thread. */
    std::uint32_t bandsHeldByReadFrames() const noexcept
    {
        std::uint32_t held = 0;
        for (const int slot : frameBlockSlot)
        {
            const auto s = (std::size_t) slot;
            const int valid = std::clamp (slotValidBands[s], 0, N);
            held |= valid >= 32 ? ~0u : (1u << valid) - 1u;
            if (slotSummed[s])
                held |= slotSplitBands[s];
        }
        return held & activeBandBits();
    }

    /** Inverse transforms this bank has run since it was built (each real and each paired
        transform counts one), so that tests can see how the work falls on the samples. */
    std::uint64_t inverseTransformCount() const noexcept { return inverseTransforms; }

    /** The split work (see splitTransformWeight()) a 64-sample host block at 48 kHz may
        take: 672 quarters of 5.3 µs, 0.89 ms, about two thirds of such a block, leaving
        the rest for the block's other work. */
    static constexpr int splitBudgetPer64SamplesAt48k = 3 * 2 * 28 * 4;

    /** The host's largest block, which sets how much split work one host block may take:
        the budget is the same share of every block, which lasts samples / rate. The
        prepared size, not the size of each block, decides, so the output never depends on
        how a host cuts its blocks; a host's deadline is its device buffer, which its
        largest block spans. Counted from 16 up to 64 × 64 samples; 0 or less stands for
        64, as does every call before this one. The owner's prepare, after the bank's. */
    void setHostBlockSize (int samples) noexcept
    {
        splitBudgetSamples = samples <= 0 ? 64 : std::clamp (samples, 16, 4096);
        bridgeLength = bridgeLengthFor (fftSize, splitBudgetSamples);
    }

    /** The split work one host block may take at the host block size and rate prepared.
        Beyond it the bank does not sum: a host block would overrun. */
    int splitTransformBudget() const noexcept
    {
        return (int) ((double) splitBudgetPer64SamplesAt48k * (double) splitBudgetSamples / 64.0 * 48000.0
                      / std::max (sampleRate, 1.0));
    }

    /** What one split transform (two bands at a time, see splitChangedBands()) of this
        bank's length weighs against the budget, in quarters of 5.3 µs: the split-burst
        benchmark, with every band moved, splits the two summed frames being read (52 of
        its transforms, the frame in flight's split comes later) in 139 µs at 2048 points,
        388 µs at 4096 and 1325 µs at 8192 (medians of nine runs on an idle machine; the
        longer transforms leave the nearer caches, so a transform there costs more than it
        does alone), rounded up. */
    int splitTransformWeight() const noexcept { return fftSize <= 2048 ? 3 : fftSize <= 4096 ? 6 : 20; }

    /** The most bands a frame may sum at the current length, lanes, bands and host block:
        every band where the owner paces its moves (see setGainMovesPaced()); otherwise as
        many as keep the work of all of them moving at once within the worst host block.
        The two frames being read split in one sample; the frame in flight's split comes at
        least bridgeLength − pairs samples later (see splitDeferredBands()), so it shares a
        host block with them only where the blocks are longer; the bridge runs over the
        first bridgeLength samples after the move (see bridgeWork()). A frame's bands beyond
        these are given band blocks of their own, which a move of their gains leaves as they
        are, so short blocks at long frames still sum part of the bands rather than none.
        Frames longer than 8192, which nothing measured, never sum. */
    int summableBands() const noexcept
    {
        if (gainMovesPaced)
            return fftSize <= 8192 ? std::clamp (numActiveBands, 0, N) : 0;
        return burstSplitBands();
    }

    /** The most bands whose gains may all start to move in one sample: as many as keep the
        split of all of them within the worst host block (see summableBands()). */
    int burstSplitBands() const noexcept
    {
        const int lanes = std::clamp (numLanes, 0, laneCapacity);
        const int weight = splitTransformWeight(), budget = splitTransformBudget();
        const int block = splitBudgetSamples;
        for (int bands = std::clamp (numActiveBands, 0, N); bands > 0 && fftSize <= 8192; --bands)
        {
            const int pairs = (bands + 1) / 2;
            const int frameSplit = lanes * pairs * weight;
            // The move's block: its first sample splits the frames being read, and the
            // frame in flight is read (and bridged) from the next sample on at the soonest.
            // The block at the bridge's end: the frame in flight's split, paced to it.
            const int worstBlock =
                block > bridgeLength - pairs
                    ? 3 * frameSplit + bridgeWork (bands, lanes, bridgeLength - std::min (block, bridgeLength), bridgeLength)
                    : std::max (2 * frameSplit + bridgeWork (bands, lanes, 0, block),
                                frameSplit + bridgeWork (bands, lanes, bridgeLength - block, bridgeLength));
            if (worstBlock <= budget)
                return bands;
        }
        return 0;
    }

    /** What bridging read positions from … to − 1 of a frame with `bands` deferred bands
        over `lanes` lanes weighs against the split budget (quarters of 5.3 µs, rounded up):
        each position p combines the bands' first p + 1 taps and convolves every lane with
        them. Timed sample by sample after a move at 8192 points: about 0.1 ns a band's tap
        and 0.8 ns a lane's, set here half as much again. */
    static int bridgeWork (int bands, int lanes, int from, int to) noexcept
    {
        const double taps = 0.5 * ((double) to * (to + 1) - (double) from * (from + 1));
        const double nanoseconds = taps * (0.15 * bands + 1.2 * lanes);
        return (int) std::ceil (nanoseconds / 1325.0);
    }

    /** True while a frame read or waiting to be read holds only the summed output: the band
        values are then incomplete. Audio thread. */
    bool isReadingSummedFrames() const noexcept
    {
        return slotSummed[(std::size_t) frameBlockSlot[0]] || slotSummed[(std::size_t) frameBlockSlot[1]]
               || slotSummed[(std::size_t) nextBlockSlot] || jobSummed;
    }

    /** Silences the signal path without touching the kernels: clears every signal buffer and
        the scheduler, drops a pending kernel set and ends any fade. Audio thread (owner's
        reset); allocates nothing. Owners then set changeRequested. */
    void clearState() noexcept
    {
        clearSignal();
        resetScheduler();
        handover.fetch_and (indexMask, std::memory_order_acq_rel);
        fadingOut.store (false);
        fadingIn.store (false);
        fadePosition = 1.0f;
        outputGain = 1.0f;
    }

    /** An owner's reset: silences the signal path (clearState) and asks the next
        processSample() to design and switch to the requested layout at once, without a fade.
        Does nothing while the module is not prepared. Audio thread; allocates nothing. */
    void restartStreaming() noexcept
    {
        if (! prepared.load())
            return;
        clearState();
        changeRequested.store (true);
    }

    /** Samples by which every band output lags the module input: 1.75 × fftSize − 1. */
    int getLatencySamples() const noexcept { return fftSize + kernelCentre + hopSize - 1; }

    //==============================================================================
    // Fields the owners read or write directly.

    double sampleRate = 48000.0;
    std::array<std::string, (std::size_t) N + 1> parameterNames;

    int fftSize = 0;
    int halfFftSize = 0;
    int hopSize = 0;
    int kernelCentre = 0;
    int numFrames = 2;

    /** Lanes the transform jobs process and lanes the scatter and output use (≤ C). */
    int numLanes = C;
    int numLanesInUse = C;

    /** Owners write the band count (1 … N) and the current centres; see applyParameterChanges(). */
    std::atomic<int> numBands { 0 };
    std::atomic<int> previousNumBands { 0 };
    std::array<BandCentre, (std::size_t) N> bandCentres;

    std::atomic<bool> forceUpdate { false };
    std::atomic<bool> changeRequested { false };
    std::atomic<bool> fadingOut { false };
    std::atomic<bool> fadingIn { false };
    std::atomic<bool> prepared { false };

    /** 1 selects the crossover design; crossoverType picks its response family. */
    int crossoverMode = 0;
    int crossoverType = 1;

    float outputGain = 1.0f;
    float fadePosition = 1.0f;

    int numActiveBands = N;
    int jobPeriod = 1;
    int bandsPerJob = 1;

    /** Written by the last design (under `mutex`). */
    int pendingNumBands = N;
    int pendingJobPeriod = 1;
    int numDesignedBands = 0;
    int designFftSize = 0;
    int designHalfSize = 0;
    std::array<float, (std::size_t) N> workingCentres {};

    std::mutex mutex;

    //==============================================================================
    // Scheduler state, audio thread only.
    int ringIndex = 0;
    int jobFrame = -1;
    int frameStage[2] { 3, 3 };
    int frameLane[2] { 0, 0 };
    int inverseProgress[2] { 0, 0 };
    int frameWriteSlot[2] { 0, 0 };
    int frameFftSlot[2] { 1, 1 };
    int frameBlockSlot[2] { 0, 0 };
    int nextBlockSlot = 0;
    int jobClock = 0;

    /** Kernel spectra (internal FFT layout) of band k in the active set. Audio thread. */
    const float* activeKernel (int band) const noexcept { return kernelSets[(std::size_t) activeSet]->spectrum (band); }

private:
    // The tests' reference read: the block values gathered one by one, as the read did
    // before it went through tiles.
    template <typename Module> friend struct ScatteredBankRead;

    static constexpr int freshBit = 4;
    // Held bands up to which a sample reading summed frames reads band by band. At high
    // rates a still summed frame holds several split bands (7 to 10 with 26 bands at 96 and
    // 192 kHz), and gathering those one by one costs far less than loading every column's
    // tile; a larger bound was not measured to gain more.
    static constexpr int sparseReadBands = 10;
    static constexpr int indexMask = 3;
    // Slots of band blocks in rotation: the two frames being read and the one the jobs
    // write. A slot leaves the read as the frame after it starts and is written again from
    // then on, so a fourth would only widen what every hop streams through the caches.
    static constexpr int numBlockSlots = 3;

    /** What the two frames read hold, for the summed read: gathered when a frame starts, a
        band is split off a sum, a slot's blocks change, or the lanes, active bands or summed
        storage do (see currentReadPlan()), so that a sample reads its values with a load
        each, branching on no slot or mask. */
    struct ReadPlan
    {
        // Each lane's summed block of frame 0 and of frame 1; zeroBlock for a frame that is
        // not summed. Valid for the first sumLanes lanes while readsSums.
        std::array<const float*, (std::size_t) C> sum0 {}, sum1 {};
        // The held band values read one by one (while readsHeldBands): the output column and
        // the block of each frame, band by band, lane by lane.
        std::array<int, (std::size_t) (C* sparseReadBands)> column {};
        std::array<const float*, (std::size_t) (C*sparseReadBands)> band0 {}, band1 {};
        std::uint32_t heldBands = 0;
        int sumLanes = 0;
        int heldValues = 0;
        bool summed0 = false;
        bool summed1 = false;
        bool readsSums = false;
        bool bandValuesRead = false;
        bool readsHeldBands = false;
        // What it was gathered for.
        const float* storage = nullptr;
        int lanesInUse = -1;
        int lanesTransformed = -1;
        int activeBands = -1;
    };

    // The read works on tiles of tileLength positions × all band outputs; the columns are
    // padded to whole tiles.
    static constexpr int tileLength = 8;
    static constexpr int paddedColumns = (C * N + tileLength - 1) / tileLength * tileLength;
    typedef float TileVector __attribute__ ((vector_size (tileLength * sizeof (float))));

    /** The most read positions a frame of n points may bridge: 128 (a quarter frame below
        512 points), and from 4096 points a sixteenth frame up to 512, so that the long frames
        of high rates can bridge past a host block of a few hundred samples. */
    static int bridgeCapacityFor (int n) noexcept
    {
        return std::min (n / 4, std::clamp (n / 16, shortBridgeLength, maxBridgeLength));
    }

    /** The bridge for frame length n and host blocks of hostBlock samples: just long enough
        that the frame in flight's split, paced to its end, leaves the host block of the move
        (hostBlock ≤ bridgeLength − pairs for every pair count), where the frame can bridge
        that far; 128 otherwise, which short blocks leave already. A longer bridge than
        needed only costs: it is a direct convolution that grows with the read position. */
    static int bridgeLengthFor (int n, int hostBlock) noexcept
    {
        const int capacity = bridgeCapacityFor (n);
        const int needed = hostBlock + (N + 1) / 2;
        return std::min (capacity, needed <= capacity ? std::max (needed, shortBridgeLength) : shortBridgeLength);
    }

    static int validFftSize (int requested) noexcept
    {
        int n = 64;
        while (n < requested && n < (1 << 24))
            n <<= 1;
        return n;
    }

    static constexpr std::size_t frameIndex (int lane, int frame, int slot) noexcept
    {
        return (std::size_t) ((lane * 2 + frame) * 2 + slot);
    }
    static constexpr std::size_t spectrumIndex (int lane, int frame) noexcept { return (std::size_t) (lane * 2 + frame); }
    static constexpr std::size_t blockIndex (int lane, int slot, int band) noexcept
    {
        return (std::size_t) ((lane * 4 + slot) * N + band);
    }

    FilterBankModuleDSP (int initialFftSize, EngineSignalPool* sharedPool, int signalSlot)
        : signalPool (sharedPool != nullptr ? sharedPool : &ownSignalPool), signalPoolSlot (signalSlot)
    {
        parameterNames[0] = "FilterBankSize";
        parameterNames[1] = "FilterCenter";
        prepare (initialFftSize, 48000.0f);
    }

    /** Fixes the layout a design is made for (the previous centres as a running maximum,
        the previous band count) into workingCentres and numDesignedBands; returns the
        count. Under `mutex`. */
    int takeRequestedLayout() noexcept
    {
        const int designed = crossoverMode == 1 ? N : std::clamp (previousNumBands.load(), 1, N);
        numDesignedBands = designed;

        float running = 0.0f;
        for (int k = 0; k < designed; ++k)
        {
            running = std::max (running, bandCentres[(std::size_t) k].previous.load());
            workingCentres[(std::size_t) k] = running;
        }
        return designed;
    }

    /** Everything the kernels of the layout in workingCentres depend on. */
    BandKernelKey requestedLayoutKey (int designed) const noexcept
    {
        BandKernelKey key;
        key.add ((std::uint32_t) N);
        key.add ((std::uint32_t) designFftSize);
        key.add ((std::uint32_t) bridgeCapacity);
        key.add (sampleRate);
        key.add ((std::uint32_t) crossoverMode);
        key.add ((std::uint32_t) (crossoverMode == 1 ? crossoverType : 0));
        key.add ((std::uint32_t) designed);
        for (int k = 0; k < designed; ++k)
            key.add (workingCentres[(std::size_t) k]);
        return key;
    }

    /** Designs the kernels of the first `designed` bands of workingCentres into set (every
        band's spectrum and head written, the bands above `designed` zero), with the bank's
        plans and design scratch. Allocates nothing. Under `mutex`. */
    void designKernels (BandKernelSet& set, int designed) noexcept
    {
        const int numBins = designHalfSize / 2;
        const float scale = 1.0f / (float) (designFftSize / 2);

        // Each band's zero-phase response is designed into the kernel storage it ends up in
        // (a response needs fewer floats than a kernel); each is read whole before its
        // kernel overwrites it.
        std::array<float*, (std::size_t) N> spectra {};
        for (int k = 0; k < N; ++k)
        {
            std::fill (set.spectrum (k), set.spectrum (k) + set.spectrumSize(), 0.0f);
            std::fill (set.head (k), set.head (k) + set.headSize(), 0.0f);
            spectra[(std::size_t) k] = set.spectrum (k);
        }

        if (crossoverMode == 1)
            designCrossoverBands (crossoverType, sampleRate, workingCentres.data(), N, spectra.data(), numBins, scale);
        else
            BandWeightDesign::designBandWeights (spectra.data(), workingCentres.data(), designed, numBins, scale, sampleRate);

        const int quarter = fftSize / 4;
        for (int k = 0; k < designed; ++k)
        {
            // Zero-phase response centred on sample 0 → causal kernel centred on n / 4,
            // followed by n / 2 zeros so that block convolution does not wrap.
            halfFftPlan->backwardOrdered (spectra[(std::size_t) k], designTime.get(), designWork.get());
            designBlock.clear();
            for (int i = 0; i < quarter; ++i)
            {
                designBlock[(std::size_t) i] = designTime[(std::size_t) (quarter + i)];
                designBlock[(std::size_t) (quarter + i)] = designTime[(std::size_t) i];
            }
            std::copy (designBlock.get(), designBlock.get() + std::min<std::size_t> (set.headSize(), (std::size_t) fftSize),
                       set.head (k));
            fftPlan->forward (designBlock.get(), set.spectrum (k));
        }
    }

    /** Hands the set at designSet (designed for key, `designed` bands) to the streaming as
        the pending set, and takes the index the hand-over slot held for the next design.
        Under `mutex`. */
    void handOverDesign (const BandKernelKey& key, int designed) noexcept
    {
        pendingNumBands = designed;
        pendingJobPeriod = BandWeightDesign::jobPeriod (fftSize, C, designed, bandsPerJob);
        setNumBands[(std::size_t) designSet] = pendingNumBands;
        setJobPeriod[(std::size_t) designSet] = pendingJobPeriod;
        setKeys[(std::size_t) designSet] = key;

        const int previous = handover.exchange (designSet | freshBit, std::memory_order_acq_rel);
        designSet = previous & indexMask;
    }

    /** The change-request step's design, on the audio thread: a set already made for the
        requested layout (pending, or active with nothing pending) is kept as it is, which
        is what an owner's reset with an unchanged layout asks for; otherwise the layout is
        designed into the bank's own storage, since the audio thread neither locks the
        cache nor allocates. Leaves the pending set for swapKernelBuffers(). Takes `mutex`
        as updateFilters() does; lets go of no shared set. */
    void designRequestedLayoutHere() noexcept
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (! prepared.load())
            return;

        const int designed = takeRequestedLayout();
        const auto key = requestedLayoutKey (designed);
        const int slot = handover.load (std::memory_order_acquire);
        if ((slot & freshBit) != 0 ? setKeys[(std::size_t) (slot & indexMask)] == key : setKeys[(std::size_t) activeSet] == key)
        {
            pendingNumBands = designed;
            pendingJobPeriod = BandWeightDesign::jobPeriod (fftSize, C, designed, bandsPerJob);
            return;
        }

        // The bank's own storage may be what the active set reads: the audio thread is its
        // only reader and switches to the new contents at once.
        designKernels (ownKernels, designed);
        kernelSets[(std::size_t) designSet] = &ownKernels;
        handOverDesign (key, designed);
    }

    /** Floats of the streaming signal for frame length n and the lanes held. */
    std::size_t signalFloats (int n) const noexcept
    {
        const auto time = EngineSignalPool::alignedLength ((std::size_t) n);
        const auto spectrum = EngineSignalPool::alignedLength ((std::size_t) n + 2);
        const auto lanes = (std::size_t) laneCapacity;
        return lanes * (4 * time + 2 * spectrum + (std::size_t) numBlockSlots * (std::size_t) N * time);
    }

    /** Lays the signal buffers of the lanes held out over block (frame length fftSize),
        or empties every view for a null block, and points the read columns at them. The
        contents are left as they are. */
    void bindSignalMemory (float* block) noexcept override
    {
        const auto time = (std::size_t) fftSize;
        const auto spectrum = (std::size_t) fftSize + 2;
        float* next = block;
        const auto take = [&next] (FloatView& span, std::size_t numFloats, bool held) noexcept {
            if (next == nullptr || ! held)
            {
                span = FloatView();
                return;
            }
            span = FloatView (next, numFloats);
            next += EngineSignalPool::alignedLength (numFloats);
        };

        for (int c = 0; c < C; ++c)
        {
            const bool held = c < laneCapacity;
            for (int f = 0; f < 2; ++f)
                for (int slot = 0; slot < 2; ++slot)
                    take (frameBuffers[frameIndex (c, f, slot)], time, held);
            for (int f = 0; f < 2; ++f)
                take (frameSpectra[spectrumIndex (c, f)], spectrum, held);
            for (int slot = 0; slot < 4; ++slot)
                for (int k = 0; k < N; ++k)
                    take (bandBlocks[blockIndex (c, slot, k)], time, held && slot < numBlockSlots);
        }

        if (zeroBlock.get() != nullptr)
        {
            pointFrameColumns (0);
            pointFrameColumns (1);
        }
    }

    void allocateBuffers (int n)
    {
        const auto time = (std::size_t) n;
        const auto spectrum = (std::size_t) n + 2;
        ownKernels.allocate (N, spectrum, (std::size_t) bridgeCapacity);
        kernelSets.fill (&ownKernels);
        bridgeKernel.allocate ((std::size_t) bridgeCapacity);
        blockWindow.allocate (time);
        zeroBlock.allocate (time);
        designTime.allocate (time / 2);
        designBlock.allocate (time);
        designWork.allocate (time / 2 + 2);
        pairReal.allocate (spectrum);
        pairImag.allocate (spectrum);

        // The slot may hold what another engine's bank left there: this bank's part starts
        // silent, as freshly allocated buffers would.
        fftSize = n;
        bindSignalMemory (signalPool->acquire (signalPoolSlot, signalFloats (n), *this));
        clearSignal();
    }

    void clearSignal() noexcept
    {
        for (auto& b : frameBuffers)
            b.clear();
        for (auto& b : frameSpectra)
            b.clear();
        for (auto& b : bandBlocks)
            b.clear();
    }

    void resetScheduler() noexcept
    {
        ringIndex = 0;
        jobClock = 0;
        jobFrame = -1;
        for (int j = 0; j < 2; ++j)
        {
            frameStage[j] = 3;
            frameLane[j] = 0;
            inverseProgress[j] = 0;
            frameWriteSlot[j] = 0;
            frameFftSlot[j] = 1;
            frameBlockSlot[j] = 0;
        }
        nextBlockSlot = 0;
        slotValidBands.fill (0);
        slotSummed.fill (false);
        slotSplitBands.fill (0);
        slotDeferredBands.fill (0);
        deferredSlots = 0;
        pendingMoves = 0;
        pacedMovesActive = false;
        pacedSplit = PacedSplit {};
        pacedSplitClock = 0;
        burstWindowLeft = 0;
        burstInWindow = 0;
        bandJobsSkipped = 0;
        jobSummed = false;
        readTileStale = false;
        for (auto& row : readTile)
            row.fill (0.0f);
        pointFrameColumns (0);
        pointFrameColumns (1);
    }

    /** Copies every current centre that differs from its previous value, for the bands
        below the previous count; a centre that is not a number counts as unchanged. */
    bool takeOverCentres() noexcept
    {
        bool changed = false;
        const int count = std::clamp (previousNumBands.load(), 0, N);
        for (int k = 0; k < count; ++k)
        {
            auto& centre = bandCentres[(std::size_t) k];
            const float current = centre.current.load();
            if (! std::isnan (current) && current != centre.previous.load())
            {
                centre.previous.store (current);
                changed = true;
            }
        }
        return changed;
    }

    void stepFade() noexcept
    {
        const bool out = fadingOut.load();
        const bool in = ! out && fadingIn.load();
        if (! out && ! in)
            return;

        const float latency = (float) (kernelCentre + (fftSize - 1) + hopSize);
        const float step = (out ? -2.0f : 2.0f) / latency;
        fadePosition = std::clamp (fadePosition + step, -1.0f, 1.0f);
        outputGain = std::max (fadePosition, 0.0f);

        if (out && fadePosition <= -0.9999f)
            fadingOut.store (false);
        else if (in && fadePosition >= 0.9999f)
            fadingIn.store (false);
    }

    /** Everything a sample does before its band values are read: the change-request
        step, the fade, the frame writes, the frame hand-overs and this sample's job. */
    void advanceStreaming (const float* input) noexcept
    {
        if (changeRequested.load() && prepared.load())
        {
            changeRequested.store (false);
            if (numBands.load() != previousNumBands.load())
                previousNumBands.store (numBands.load());
            takeOverCentres();
            designRequestedLayoutHere();
            swapKernelBuffers();
        }

        const int n = fftSize;
        const int mask = n - 1;
        ringIndex = (ringIndex + 1) & mask;

        stepFade();

        const int lanesInUse = std::clamp (numLanesInUse, 0, laneCapacity);
        int position[2];
        for (int j = 0; j < 2; ++j)
            position[j] = (ringIndex + n + (j - 1) * hopSize) & mask;

        // Both frames of a lane in one pass: each input sample is read once.
        const float window0 = blockWindow[(std::size_t) position[0]];
        const float window1 = blockWindow[(std::size_t) position[1]];
        for (int c = 0; c < lanesInUse; ++c)
        {
            const float x = input[c];
            frameBuffers[frameIndex (c, 0, frameWriteSlot[0])][(std::size_t) position[0]] = x * window0;
            frameBuffers[frameIndex (c, 1, frameWriteSlot[1])][(std::size_t) position[1]] = x * window1;
        }

        for (int j = 0; j < 2; ++j)
        {
            if (position[j] != n - 1)
                continue;

            jobFrame = j;
            bandJobStretch = bandJobStretchFor();
            bandJobsSkipped = 0;
            frameBlockSlot[j] = nextBlockSlot;
            nextBlockSlot = nextBlockSlot + 1 < numBlockSlots ? nextBlockSlot + 1 : 0;
            slotValidBands[(std::size_t) nextBlockSlot] = 0;
            slotSummed[(std::size_t) nextBlockSlot] = false;
            slotSplitBands[(std::size_t) nextBlockSlot] = 0;
            setDeferredBands (nextBlockSlot, 0);
            if (pacedSplit.slot == nextBlockSlot)
                pacedSplit = PacedSplit {};
            jobSummed = false;
            pointFrameColumns (j);
            frameStage[j] = 0;
            jobClock = -1;
            std::swap (frameWriteSlot[j], frameFftSlot[j]);
            // The job's input stays in that buffer until frame j starts again, a frame
            // later: long after the slot's first bridgeLength samples have been read.
            slotInput[(std::size_t) nextBlockSlot] = frameIndex (0, j, frameFftSlot[j]);
        }

        jobClock = (jobClock + 1) & (jobPeriod - 1);
        bool jobRuns = jobClock == 0 && jobFrame >= 0;
        // Where moves are paced, a frame of band blocks (every gain moving) spreads its band
        // jobs over the hop, so that no host block holds more of them than of the split.
        if (jobRuns && gainMovesPaced && frameStage[jobFrame] == 1 && ! jobSummed && ++bandJobsSkipped < bandJobStretch)
            jobRuns = false;
        if (jobRuns)
        {
            bandJobsSkipped = 0;
            runJob (jobFrame);
        }

        splitDeferredBands();
        // Set only for a while after a gain moves, so the steady state leaves at once.
        if (pacedMovesActive)
            stepPacedMoves (jobRuns);
    }

    /** This sample's share of the paced moves: the burst window's count and a step of the
        paced split; clears pacedMovesActive once neither has anything left to do. */
    __attribute__ ((noinline)) void stepPacedMoves (bool jobRan) noexcept
    {
        if (burstWindowLeft > 0)
            --burstWindowLeft;
        if (pendingMoves != 0 || pacedSplit.bands != 0)
            stepPacedSplit (jobRan);
        pacedMovesActive = burstWindowLeft > 0 || pendingMoves != 0 || pacedSplit.bands != 0;
    }

    /** The band outputs of this sample, lane-major: the sum over both frames of the block
        value at the frame's read position, for the bands its slot holds, masked to the
        active bands and lanes in use and scaled by the fade gain.

        The values come from readTile, which loadReadTile() fills every tileLength samples
        with the next tileLength positions of all blocks at once. A frame changes slot only
        at read position 0 and the slots it reads are never written while it reads them, so
        the tile holds exactly what reading the blocks sample by sample would give. */
    void readBands (float* output) noexcept
    {
        const int readPosition = (ringIndex + 1) & (fftSize - 1);
        const int row = readPosition & (tileLength - 1);
        const int lanes = std::clamp (numLanesInUse, 0, laneCapacity);
        // The tile holds the lanes in use when it was loaded; more lanes need it again.
        if (row == 0 || readTileStale || lanes > readTileLanes)
        {
            loadReadTile (readPosition - row, lanes);
            readTileStale = false;
        }

        const int bands = std::clamp (numActiveBands, 0, N);
        if (lanes != outputMaskLanes || bands != outputMaskBands)
            updateOutputMask (lanes, bands);

        // Copied through the mask, so that the bands and lanes out of use come out as +0
        // in the same pass.
        const float* values = readTile[(std::size_t) row].data();
        for (int i = 0; i < C * N; ++i)
        {
            uint32_t bits;
            std::memcpy (&bits, values + i, sizeof (bits));
            bits &= outputMask[(std::size_t) i];
            std::memcpy (output + i, &bits, sizeof (bits));
        }

        // Outside fades the gain is exactly 1, which would change nothing.
        if (outputGain != 1.0f)
            for (int i = 0; i < C * N; ++i)
                output[i] *= outputGain;
    }

    /** As readBands(), for the bands of the plan's held values only (the other outputs are
        left as they were), with the same sum per value; the tile is loaded again when
        readBands() next reads. */
    void readHeldBands (float* output, const ReadPlan& plan) noexcept
    {
        const int mask = fftSize - 1;
        const int readPosition = (ringIndex + 1) & mask;
        const auto position0 = (std::size_t) ((readPosition + fftSize - hopSize) & mask);
        const auto position1 = (std::size_t) readPosition;
        const auto read = [&] (auto scale) noexcept {
            for (int i = 0; i < plan.heldValues; ++i)
            {
                const auto entry = (std::size_t) i;
                output[plan.column[entry]] = scale ((0.0f + plan.band0[entry][position0]) + plan.band1[entry][position1]);
            }
        };
        // Outside fades the gain is exactly 1, which would change nothing.
        if (outputGain != 1.0f)
            read ([gain = outputGain] (float value) noexcept { return value * gain; });
        else
            read ([] (float value) noexcept { return value; });
        readTileStale = true;
    }

    /** The read plan of this sample, gathered again when something it depends on changed:
        the frames' slots and what they hold (readPlanStale), the summed storage, the lanes
        or the active bands. */
    const ReadPlan& currentReadPlan() noexcept
    {
        if (readPlanStale || readPlan.storage != summedMemory || readPlan.lanesInUse != numLanesInUse
            || readPlan.lanesTransformed != numLanes || readPlan.activeBands != numActiveBands)
            gatherReadPlan();
        return readPlan;
    }

    void gatherReadPlan() noexcept
    {
        auto& plan = readPlan;
        plan.storage = summedMemory;
        plan.lanesInUse = numLanesInUse;
        plan.lanesTransformed = numLanes;
        plan.activeBands = numActiveBands;
        readPlanStale = false;

        const auto slot0 = (std::size_t) frameBlockSlot[0], slot1 = (std::size_t) frameBlockSlot[1];
        const bool summed0 = slotSummed[slot0], summed1 = slotSummed[slot1];
        plan.summed0 = summed0;
        plan.summed1 = summed1;

        plan.readsSums = summedMemory != nullptr && (summed0 || summed1);
        plan.sumLanes = std::max (0, std::min (std::clamp (numLanesInUse, 0, laneCapacity), numLanes));
        for (int c = 0; c < plan.sumLanes && plan.readsSums; ++c)
        {
            plan.sum0[(std::size_t) c] = summed0 ? summedBlock (c, (int) slot0) : zeroBlock.get();
            plan.sum1[(std::size_t) c] = summed1 ? summedBlock (c, (int) slot1) : zeroBlock.get();
        }

        plan.bandValuesRead = slotValidBands[slot0] > 0 || slotValidBands[slot1] > 0 || (summed0 && slotSplitBands[slot0] != 0)
                              || (summed1 && slotSplitBands[slot1] != 0);
        plan.heldBands = bandsHeldByReadFrames();
        plan.readsHeldBands = (summed0 || summed1) && countSetBits (plan.heldBands) <= sparseReadBands;
        plan.heldValues = 0;
        if (! plan.readsHeldBands)
            return;
        const int lanes = std::clamp (numLanesInUse, 0, laneCapacity);
        for (std::uint32_t held = plan.heldBands; held != 0; held &= held - 1)
        {
            const int k = __builtin_ctz (held);
            for (int c = 0; c < lanes; ++c)
            {
                const auto entry = (std::size_t) plan.heldValues++;
                const auto column = (std::size_t) (c * N + k);
                plan.column[entry] = (int) column;
                plan.band0[entry] = frameColumns[0][column];
                plan.band1[entry] = frameColumns[1][column];
            }
        }
    }

    /** All ones for the outputs of the active bands of the lanes in use, zero elsewhere. */
    void updateOutputMask (int lanes, int bands) noexcept
    {
        for (int c = 0; c < C; ++c)
            for (int k = 0; k < N; ++k)
                outputMask[(std::size_t) (c * N + k)] = c < lanes && k < bands ? ~0u : 0u;
        outputMaskLanes = lanes;
        outputMaskBands = bands;
    }

    /** Fills readTile with the block values of read positions readPosition … + tileLength − 1
        (frame 1; frame 0 reads half a frame away): row t, column c × N + k holds
        (0 + frame 0's value) + frame 1's value, where a frame whose slot does not hold
        band k gives 0; the same sum, in the same order, as adding the frames one by one.
        The frames are added a column at a time (tileLength positions in one vector), then
        every tileLength columns are transposed into the rows. Only the columns of the
        first lanes lanes are loaded (to whole tiles): the output mask silences the others,
        and a mono or stereo owner of a four-lane bank would otherwise pay for four. */
    void loadReadTile (int readPosition, int lanes) noexcept
    {
        const int mask = fftSize - 1;
        const auto position0 = (std::size_t) ((readPosition + fftSize - hopSize) & mask);
        const auto position1 = (std::size_t) readPosition;
        const float* const* columns0 = frameColumns[0].data();
        const float* const* columns1 = frameColumns[1].data();

        // Named vectors rather than arrays, so that they stay in registers.
        TileVector c0, c1, c2, c3, c4, c5, c6, c7;
        const auto load = [&] (TileVector& column, int i) noexcept {
            TileVector frame0, frame1;
            std::memcpy (&frame0, columns0[i] + position0, sizeof (TileVector));
            std::memcpy (&frame1, columns1[i] + position1, sizeof (TileVector));
            column = (0.0f + frame0) + frame1;
        };
        const auto store = [&] (const TileVector& row, int t, int group) noexcept {
            std::memcpy (readTile[(std::size_t) t].data() + group, &row, sizeof (TileVector));
        };

        const int columns = std::min (paddedColumns, (lanes * N + tileLength - 1) / tileLength * tileLength);
        readTileLanes = lanes;
        for (int group = 0; group < columns; group += tileLength)
        {
            load (c0, group);
            load (c1, group + 1);
            load (c2, group + 2);
            load (c3, group + 3);
            load (c4, group + 4);
            load (c5, group + 5);
            load (c6, group + 6);
            load (c7, group + 7);
            transposeTile (c0, c1, c2, c3, c4, c5, c6, c7);
            store (c0, 0, group);
            store (c1, 1, group);
            store (c2, 2, group);
            store (c3, 3, group);
            store (c4, 4, group);
            store (c5, 5, group);
            store (c6, 6, group);
            store (c7, 7, group);
        }
    }

    /** Points frame j's read columns at the blocks of its slot, band after band of each
        lane, and at zeroBlock for the bands the slot does not hold and for the padding.
        The slot's band count is final by then: a slot is taken for reading when a frame
        starts, and its job either finished before or is abandoned. */
    void pointFrameColumns (int j) noexcept
    {
        readPlanStale = true;
        const int slot = frameBlockSlot[j];
        const int valid = std::clamp (slotValidBands[(std::size_t) slot], 0, N);
        // A summed slot holds band blocks only for the bands split off its sum.
        const uint32_t split = slotSummed[(std::size_t) slot] ? slotSplitBands[(std::size_t) slot] : 0u;
        const float** column = frameColumns[(std::size_t) j].data();
        for (int c = 0; c < C; ++c)
        {
            const FloatView* blocks = &bandBlocks[blockIndex (c, slot, 0)];
            for (int k = 0; k < N; ++k)
            {
                const bool held = k < valid || ((split >> k) & 1u) != 0;
                *column++ = held && c < laneCapacity ? blocks[k].get() : zeroBlock.get();
            }
        }
        for (int padding = C * N; padding < paddedColumns; ++padding)
            *column++ = zeroBlock.get();
    }

    /** Transposes eight vectors of eight floats in place: afterwards element i of vt is
        what element t of vi was. Pairs within each half, then quads, then the halves. */
    static void transposeTile (TileVector& v0, TileVector& v1, TileVector& v2, TileVector& v3, TileVector& v4, TileVector& v5,
                               TileVector& v6, TileVector& v7) noexcept
    {
        static_assert (tileLength == 8, "an eight by eight transpose");
        const TileVector p0 = __builtin_shufflevector (v0, v1, 0, 8, 1, 9, 4, 12, 5, 13);
        const TileVector p1 = __builtin_shufflevector (v0, v1, 2, 10, 3, 11, 6, 14, 7, 15);
        const TileVector p2 = __builtin_shufflevector (v2, v3, 0, 8, 1, 9, 4, 12, 5, 13);
        const TileVector p3 = __builtin_shufflevector (v2, v3, 2, 10, 3, 11, 6, 14, 7, 15);
        const TileVector p4 = __builtin_shufflevector (v4, v5, 0, 8, 1, 9, 4, 12, 5, 13);
        const TileVector p5 = __builtin_shufflevector (v4, v5, 2, 10, 3, 11, 6, 14, 7, 15);
        const TileVector p6 = __builtin_shufflevector (v6, v7, 0, 8, 1, 9, 4, 12, 5, 13);
        const TileVector p7 = __builtin_shufflevector (v6, v7, 2, 10, 3, 11, 6, 14, 7, 15);

        const TileVector q0 = __builtin_shufflevector (p0, p2, 0, 1, 8, 9, 4, 5, 12, 13);
        const TileVector q1 = __builtin_shufflevector (p0, p2, 2, 3, 10, 11, 6, 7, 14, 15);
        const TileVector q2 = __builtin_shufflevector (p1, p3, 0, 1, 8, 9, 4, 5, 12, 13);
        const TileVector q3 = __builtin_shufflevector (p1, p3, 2, 3, 10, 11, 6, 7, 14, 15);
        const TileVector q4 = __builtin_shufflevector (p4, p6, 0, 1, 8, 9, 4, 5, 12, 13);
        const TileVector q5 = __builtin_shufflevector (p4, p6, 2, 3, 10, 11, 6, 7, 14, 15);
        const TileVector q6 = __builtin_shufflevector (p5, p7, 0, 1, 8, 9, 4, 5, 12, 13);
        const TileVector q7 = __builtin_shufflevector (p5, p7, 2, 3, 10, 11, 6, 7, 14, 15);

        v0 = __builtin_shufflevector (q0, q4, 0, 1, 2, 3, 8, 9, 10, 11);
        v1 = __builtin_shufflevector (q1, q5, 0, 1, 2, 3, 8, 9, 10, 11);
        v2 = __builtin_shufflevector (q2, q6, 0, 1, 2, 3, 8, 9, 10, 11);
        v3 = __builtin_shufflevector (q3, q7, 0, 1, 2, 3, 8, 9, 10, 11);
        v4 = __builtin_shufflevector (q0, q4, 4, 5, 6, 7, 12, 13, 14, 15);
        v5 = __builtin_shufflevector (q1, q5, 4, 5, 6, 7, 12, 13, 14, 15);
        v6 = __builtin_shufflevector (q2, q6, 4, 5, 6, 7, 12, 13, 14, 15);
        v7 = __builtin_shufflevector (q3, q7, 4, 5, 6, 7, 12, 13, 14, 15);
    }

    void runJob (int g) noexcept
    {
        const int lanes = std::clamp (numLanes, 0, laneCapacity);
        int& lane = frameLane[g];

        switch (frameStage[g])
        {
        case 0:
        {
            int bands = 0, period = 0;
            // Summed frames are turned back into bands with the kernels they were made with.
            if (! fadingOut.load() && kernelsPending())
                convertSummedToBands();
            if (! fadingOut.load() && installPendingKernels (bands, period))
            {
                summedWeightsStale = true;
                if (bands != numActiveBands)
                {
                    numActiveBands = bands;
                    jobPeriod = period;
                }
                fadingIn.store (true);
            }

            if (lane < lanes)
                fftPlan->forward (frameBuffers[frameIndex (lane, g, frameFftSlot[g])].get(),
                                  frameSpectra[spectrumIndex (lane, g)].get());
            if (++lane >= lanes)
            {
                lane = 0;
                frameStage[g] = 1;
                const std::uint32_t apart = bandsKeptApart();
                jobSummed = summingAllowed && ! fadingOut.load() && ! fadingIn.load() && ! kernelsPending() && summableBands() > 0
                            && summingWithBandsApartPays (apart);
                // The bands kept out of this frame's sum, fixed for all its lanes.
                if (jobSummed)
                    slotSplitBands[(std::size_t) nextBlockSlot] = apart;
            }
            break;
        }

        case 1:
        {
            if (jobSummed)
            {
                runSummedJob (g);
                break;
            }

            // One job per pair of bands (k, k + 1): both products formed straight into the
            // complex spectrum of one paired inverse transform, which runs at once, while
            // that spectrum is still in the nearest cache; a last band without a partner
            // is multiplied and transformed alone, not paired with the next lane's, so that
            // a lane's band blocks are the same bits whatever lanes run beside it (owners
            // that run only the lanes their layout feeds rely on that). One spectrum serves
            // every pair.
            int& band = inverseProgress[g];
            if (lane < lanes && band < numActiveBands)
            {
                const float* spectrum = frameSpectra[spectrumIndex (lane, g)].get();
                const float scale = 1.0f / (float) fftSize;
                float* blockA = bandBlocks[blockIndex (lane, nextBlockSlot, band)].get();
                if (band + 1 < numActiveBands)
                {
                    pairedInversePlan->combine (spectrum, activeKernel (band), activeKernel (band + 1), scale, pairReal.get(),
                                                pairImag.get());
                    pairedInversePlan->backward (pairReal.get(), pairImag.get(), blockA,
                                                 bandBlocks[blockIndex (lane, nextBlockSlot, band + 1)].get());
                    ++inverseTransforms;
                }
                else
                {
                    RealFft::multiply (spectrum, activeKernel (band), pairReal.get(), fftSize + 2, scale);
                    fftPlan->backward (pairReal.get(), blockA);
                    ++inverseTransforms;
                }
            }

            band += 2;
            if (band >= numActiveBands)
            {
                band = 0;
                ++lane;
            }
            if (lane >= lanes)
            {
                lane = 0;
                frameStage[g] = 3;
                jobFrame = -1;
                slotValidBands[(std::size_t) nextBlockSlot] = numActiveBands;
                readPlanStale = true;
            }
            break;
        }

        default:
            break;
        }
    }

    // Summed storage, per lane held and slot: the frame's input spectrum, then its summed
    // block; after all lanes the combined weight and a scratch spectrum.
    float* slotSpectrum (int lane, int slot) const noexcept
    {
        const auto time = EngineSignalPool::alignedLength ((std::size_t) fftSize);
        const auto spectrum = EngineSignalPool::alignedLength ((std::size_t) fftSize + 2);
        return summedMemory + (std::size_t) (lane * 4 + slot) * (time + spectrum);
    }
    float* summedBlock (int lane, int slot) const noexcept
    {
        return slotSpectrum (lane, slot) + EngineSignalPool::alignedLength ((std::size_t) fftSize + 2);
    }
    float* summedWeights() const noexcept { return slotSpectrum (laneCapacity, 0); }
    float* summedScratch() const noexcept
    {
        return summedWeights() + EngineSignalPool::alignedLength ((std::size_t) fftSize + 2);
    }

    /** Bits of the active bands. */
    std::uint32_t activeBandBits() const noexcept
    {
        const int bands = std::clamp (numActiveBands, 0, N);
        return bands >= 32 ? ~0u : (1u << bands) - 1u;
    }

    /** The bands a frame summed from now on gives blocks of their own: those whose gains
        move, and, from the highest band down, as many others as the sum of one frame cannot
        take (see summableBands()). Every active band when the frame cannot sum at all. */
    std::uint32_t bandsKeptApart() const noexcept
    {
        const std::uint32_t active = activeBandBits();
        std::uint32_t apart = movingBands & active;
        const int summable = summableBands();
        for (int k = std::clamp (numActiveBands, 0, N) - 1; k >= 0 && countSetBits (active & ~apart) > summable; --k)
            apart |= 1u << k;
        return apart;
    }

    /** Inverse transforms per lane of a frame summed with the bands apart given their own
        blocks (one for the sum, one per pair of those bands), against one per pair of all
        active bands for a frame of band blocks. No bands apart always pays: the sum is one
        transform. */
    bool summingWithBandsApartPays (std::uint32_t apart) const noexcept
    {
        if (apart == 0)
            return true;
        const int pairsApart = (countSetBits (apart) + 1) / 2;
        return 1 + pairsApart < (std::clamp (numActiveBands, 0, N) + 1) / 2;
    }

    /** The gains a frame sums with: the owner's latest, 0 for the bands kept apart. */
    std::array<float, (std::size_t) N> gainsSummedWithout (std::uint32_t apart) const noexcept
    {
        auto gains = summedGains;
        for (int k = 0; k < N; ++k)
            if (((apart >> k) & 1u) != 0)
                gains[(std::size_t) k] = 0.0f;
        return gains;
    }

    /** The combined weight Σ gain_k × kernel_k over the active bands, for gains (kept in
        weightGains). */
    void computeSummedWeights (const std::array<float, (std::size_t) N>& gains) noexcept
    {
        weightGains = gains;
        const int floats = fftSize + 2;
        float* weights = summedWeights();
        std::fill (weights, weights + floats, 0.0f);
        for (int k = 0; k < std::clamp (numActiveBands, 0, N); ++k)
        {
            const float gain = gains[(std::size_t) k];
            const float* kernel = activeKernel (k);
            for (int i = 0; i < floats; ++i)
                weights[i] += gain * kernel[i];
        }
        summedWeightsStale = false;
    }

    /** One step of a summed frame, one inverse transform per job as the band jobs do: per
        lane first the sum (keeping the frame spectrum for a later return to bands, weighting
        it with the combined weight and transforming it back), then the blocks of the bands
        kept apart, two at a time. */
    void runSummedJob (int g) noexcept
    {
        const int lanes = std::clamp (numLanes, 0, laneCapacity);
        const auto slot = (std::size_t) nextBlockSlot;
        const std::uint32_t apart = slotSplitBands[slot];
        int& lane = frameLane[g];
        int& step = inverseProgress[g];
        if (lane == 0 && step == 0)
        {
            // Every lane of the frame uses one weight; the slot remembers its gains.
            const auto gains = gainsSummedWithout (apart);
            if (summedWeightsStale || weightGains != gains)
                computeSummedWeights (gains);
            slotGains[slot] = weightGains;
        }
        if (lane < lanes)
        {
            float* spectrum = slotSpectrum (lane, nextBlockSlot);
            if (step == 0)
            {
                const int floats = fftSize + 2;
                std::memcpy (spectrum, frameSpectra[spectrumIndex (lane, g)].get(), sizeof (float) * (std::size_t) floats);
                RealFft::multiply (spectrum, summedWeights(), summedScratch(), floats, 1.0f / (float) fftSize);
                fftPlan->backward (summedScratch(), summedBlock (lane, nextBlockSlot));
                ++inverseTransforms;
            }
            else
            {
                // The frame's own spectrum of the next lane: its slot copy is made only at
                // that lane's first step.
                const float* nextLaneSpectrum = lane + 1 < lanes ? frameSpectra[spectrumIndex (lane + 1, g)].get() : nullptr;
                transformPairApart (nextBlockSlot, lane, apart, step - 1, spectrum, nextLaneSpectrum);
            }
        }
        if (++step >= 1 + (countSetBits (apart) + 1) / 2)
        {
            step = 0;
            ++lane;
        }
        if (lane >= lanes)
        {
            lane = 0;
            frameStage[g] = 3;
            jobFrame = -1;
            jobSummed = false;
            slotSummed[slot] = true;
            slotSummedBands[slot] = std::clamp (numActiveBands, 0, N);
            readPlanStale = true;
            // Gains that moved while the frame was under way.
            splitChangedBands (nextBlockSlot);
        }
    }

    /** The blocks of pair `pair` of the bands apart (the bands of its set bits in rising
        order, two per pair; the last may be alone), lane c of slot, from the spectrum. A
        band alone is made for lanes c and c + 1 at once from lane c + 1's spectrum
        (nextLaneSpectrum, null when c is the last lane) and left out at lane c + 1. */
    void transformPairApart (int slot, int c, std::uint32_t apart, int pair, const float* spectrum,
                             const float* nextLaneSpectrum) noexcept
    {
        int bands[2] = { -1, -1 };
        int found = 0;
        for (std::uint32_t rest = apart; rest != 0 && found < 2 * pair + 2; rest &= rest - 1, ++found)
            if (found >= 2 * pair)
                bands[found - 2 * pair] = __builtin_ctz (rest);
        if (bands[0] < 0)
            return;
        if (bands[1] < 0)
        {
            transformBandOfLanePair (slot, bands[0], c, spectrum, nextLaneSpectrum);
            return;
        }
        pairedInversePlan->combine (spectrum, activeKernel (bands[0]), activeKernel (bands[1]), 1.0f / (float) fftSize,
                                    pairReal.get(), pairImag.get());
        pairedInversePlan->backward (pairReal.get(), pairImag.get(), bandBlocks[blockIndex (c, slot, bands[0])].get(),
                                     bandBlocks[blockIndex (c, slot, bands[1])].get());
        ++inverseTransforms;
    }

    bool isLiveSlot (int slot) const noexcept
    {
        return slot == frameBlockSlot[0] || slot == frameBlockSlot[1] || slot == nextBlockSlot;
    }

    /** Band k of slot as the band blocks of lanes c and c + 1, from their spectra, in one
        paired transform: a band without a partner band costs half a transform per lane.
        Nothing for an odd lane c (lane c − 1 made its block); lane c alone when
        nextLaneSpectrum is null (c is the last lane). */
    void transformBandOfLanePair (int slot, int k, int c, const float* spectrum, const float* nextLaneSpectrum) noexcept
    {
        if (c % 2 != 0)
            return;
        if (nextLaneSpectrum == nullptr)
        {
            transformBand (slot, k, c, spectrum);
            return;
        }
        pairedInversePlan->combineSignals (spectrum, nextLaneSpectrum, activeKernel (k), 1.0f / (float) fftSize, pairReal.get(),
                                           pairImag.get());
        pairedInversePlan->backward (pairReal.get(), pairImag.get(), bandBlocks[blockIndex (c, slot, k)].get(),
                                     bandBlocks[blockIndex (c + 1, slot, k)].get());
        ++inverseTransforms;
    }

    /** Band k of summed slot, lane c, as a band block. */
    void transformBand (int slot, int k, int c, const float* spectrum) noexcept
    {
        float* scratch = summedScratch();
        RealFft::multiply (spectrum, activeKernel (k), scratch, fftSize + 2, 1.0f / (float) fftSize);
        fftPlan->backward (scratch, bandBlocks[blockIndex (c, slot, k)].get());
        ++inverseTransforms;
    }

    /** Splits every band of a summed slot whose current gain differs from the one the slot
        was summed with off its sum: the band gets its own block, and its share at the old
        gain leaves the summed block, so sum + Σ gain × band stays the slot's output. When no
        band would be left in the sum (every gain moved: a preset, a range change), the slot
        becomes a slot of band blocks instead and its sum is no longer read: the shares need
        not be taken out, and the blocks are those a band job makes. */
    void splitChangedBands (int slot) noexcept
    {
        const auto s = (std::size_t) slot;
        std::uint32_t changed = 0;
        for (int k = 0; k < slotSummedBands[s]; ++k)
            if ((((slotSplitBands[s] | slotDeferredBands[s]) >> k) & 1u) == 0
                && summedGains[(std::size_t) k] != slotGains[s][(std::size_t) k])
                changed |= 1u << k;
        if (changed == 0)
            return;

        // The frame in flight, and one whose deferred bands are still bridged, take the
        // changed bands over later (see splitDeferredBands()).
        if (bridgeLength > 0 && (slot == nextBlockSlot || slotDeferredBands[s] != 0))
        {
            setDeferredBands (slot, slotDeferredBands[s] | changed);
            return;
        }
        splitBands (slot, changed);
    }

    /** Splits the bands of `changed` (none split yet) off summed slot's sum; see
        splitChangedBands(). */
    void splitBands (int slot, std::uint32_t changed) noexcept
    {
        const int lanes = std::clamp (numLanes, 0, laneCapacity);
        // Two bands per inverse transform, as the band jobs make them: when every gain moves
        // at once (a preset, a range change) this halves the burst one sample takes. A band
        // left without a partner takes its lanes two by two.
        for (std::uint32_t rest = changed; rest != 0;)
        {
            const int a = __builtin_ctz (rest);
            rest &= rest - 1;
            const int b = rest != 0 ? __builtin_ctz (rest) : -1;
            if (b >= 0)
                rest &= rest - 1;
            for (int c = 0; c < lanes; ++c)
                transformSplitBands (slot, a, b, c, lanes);
        }
        takeSplitBandsOut (slot, changed);
    }

    /** Lane c's blocks of band a and band b (b < 0: band a alone, made for lanes c and
        c + 1 at once, nothing for an odd c) of summed slot, from its kept spectra. */
    void transformSplitBands (int slot, int a, int b, int c, int lanes) noexcept
    {
        const float* spectrum = slotSpectrum (c, slot);
        if (b < 0)
        {
            transformBandOfLanePair (slot, a, c, spectrum, c + 1 < lanes ? slotSpectrum (c + 1, slot) : nullptr);
            return;
        }
        pairedInversePlan->combine (spectrum, activeKernel (a), activeKernel (b), 1.0f / (float) fftSize, pairReal.get(),
                                    pairImag.get());
        pairedInversePlan->backward (pairReal.get(), pairImag.get(), bandBlocks[blockIndex (c, slot, a)].get(),
                                     bandBlocks[blockIndex (c, slot, b)].get());
        ++inverseTransforms;
    }

    /** Once the blocks of the bands of `changed` are made for every lane: takes their shares
        at the baked gains out of slot's summed blocks (band by band in rising order), and
        from then on reads the bands from their blocks. When no band is left in the sum,
        the slot becomes a slot of band blocks instead. */
    void takeSplitBandsOut (int slot, std::uint32_t changed) noexcept
    {
        const auto s = (std::size_t) slot;
        const int lanes = std::clamp (numLanes, 0, laneCapacity);
        const int summedBands = std::clamp (slotSummedBands[s], 0, N);
        const std::uint32_t summedBandBits = summedBands >= 32 ? ~0u : (1u << summedBands) - 1u;
        const bool sumEmptied = changed != 0 && (slotSplitBands[s] | changed) == summedBandBits;
        if (! sumEmptied)
            for (int c = 0; c < lanes; ++c)
            {
                float* sum = summedBlock (c, slot);
                for (std::uint32_t rest = changed; rest != 0; rest &= rest - 1)
                {
                    const int k = __builtin_ctz (rest);
                    const float baked = slotGains[s][(std::size_t) k];
                    const float* band = bandBlocks[blockIndex (c, slot, k)].get();
                    for (int i = 0; i < fftSize; ++i)
                        sum[i] -= baked * band[i];
                }
            }
        slotSplitBands[s] |= changed;
        if (sumEmptied)
        {
            slotSummed[s] = false;
            slotSplitBands[s] = 0;
            slotValidBands[s] = summedBands;
        }
        if (changed != 0)
        {
            pointFrameColumns (0);
            pointFrameColumns (1);
            readTileStale = true;
        }
    }

    /** Job ticks per band job of a frame of band blocks where moves are paced: the most
        (a power of two) with which its band jobs, after its forward transforms, still end
        within the hop. */
    int bandJobStretchFor() const noexcept
    {
        const int lanes = std::max (1, std::clamp (numLanes, 0, laneCapacity));
        const int bandJobs = lanes * ((std::clamp (numActiveBands, 0, N) + 1) / 2);
        const int room = hopSize - (lanes + 1) * jobPeriod;
        int stretch = 1;
        while (2 * stretch * jobPeriod * bandJobs <= room)
            stretch *= 2;
        return stretch;
    }

    /** Bands slot holds in its sum that no split has taken or will take out of it. */
    std::uint32_t bandsInSumOf (int slot) const noexcept
    {
        const auto s = (std::size_t) slot;
        if (! slotSummed[s])
            return 0;
        const int summedBands = std::clamp (slotSummedBands[s], 0, N);
        const std::uint32_t summedBandBits = summedBands >= 32 ? ~0u : (1u << summedBands) - 1u;
        return summedBandBits & ~slotSplitBands[s] & ~slotDeferredBands[s];
    }

    /** Bands some frame still to be read holds in its sum, the frame under way included. */
    std::uint32_t bandsInLiveSums() const noexcept
    {
        std::uint32_t held = bandsInSumOf (frameBlockSlot[0]) | bandsInSumOf (frameBlockSlot[1]) | bandsInSumOf (nextBlockSlot);
        if (jobSummed && jobFrame >= 0)
            held |= activeBandBits() & ~slotSplitBands[(std::size_t) nextBlockSlot];
        return held;
    }

    /** The paced split's next slot and bands: the pending bands summed in the frame read
        longest (the frame in flight once its job is done, then the frame read from later,
        then the other), two at a time, so that the frame read shortest may run out before
        its turn comes. False when no finished summed frame holds pending bands. */
    bool choosePacedSplit() noexcept
    {
        const int mask = fftSize - 1;
        const int readPosition = (ringIndex + 1) & mask;
        const int positions[2] = { (readPosition + fftSize - hopSize) & mask, readPosition };
        const int newer = positions[0] < positions[1] ? 0 : 1;
        for (const int slot : { nextBlockSlot, frameBlockSlot[newer], frameBlockSlot[1 - newer] })
        {
            std::uint32_t rest = bandsInSumOf (slot) & pendingMoves;
            if (rest == 0)
                continue;
            std::uint32_t bands = rest & (~rest + 1u);
            rest &= rest - 1;
            bands |= rest & (~rest + 1u);
            pacedSplit = PacedSplit { slot, bands, 0 };
            return true;
        }
        return false;
    }

    /** One step of the paced split, every pacedSplitSpacing() samples and never in a sample
        that runs a job: one paired transform, and once every lane has its blocks, the
        bands taken out of the sum. A slot that starts another frame, is turned into bands or
        has the bands split otherwise meanwhile drops or shortens its split. */
    void stepPacedSplit (bool jobRan) noexcept
    {
        if (pacedSplitClock > 0)
        {
            --pacedSplitClock;
            return;
        }
        if (jobRan)
            return;
        if (pacedSplit.bands != 0 && ! slotSummed[(std::size_t) pacedSplit.slot])
            pacedSplit = PacedSplit {};
        if (pacedSplit.bands == 0 && ! choosePacedSplit())
            return;

        const int lanes = std::clamp (numLanes, 0, laneCapacity);
        const int a = __builtin_ctz (pacedSplit.bands);
        const std::uint32_t rest = pacedSplit.bands & (pacedSplit.bands - 1);
        const int b = rest != 0 ? __builtin_ctz (rest) : -1;
        transformSplitBands (pacedSplit.slot, a, b, pacedSplit.lane, lanes);
        pacedSplit.lane += b < 0 ? 2 : 1;
        if (pacedSplit.lane >= lanes)
        {
            takeSplitBandsOut (pacedSplit.slot, pacedSplit.bands & bandsInSumOf (pacedSplit.slot));
            pacedSplit = PacedSplit {};
        }
        pacedSplitClock = pacedSplitSpacing() - 1;
    }

    /** Band blocks of slot from the spectra (one per lane held), for the first `bands` bands. */
    void transformBands (int slot, int bands, const float* const* spectra) noexcept
    {
        const int lanes = std::clamp (numLanes, 0, laneCapacity);
        const int floats = fftSize + 2;
        const float scale = 1.0f / (float) fftSize;
        // The scratch spectrum, not the band spectra: a band job under way may hold products
        // there that its inverse transforms have yet to read.
        float* scratch = summedScratch();
        for (int c = 0; c < lanes; ++c)
            for (int k = 0; k < bands; ++k)
            {
                RealFft::multiply (spectra[c], activeKernel (k), scratch, floats, scale);
                fftPlan->backward (scratch, bandBlocks[blockIndex (c, slot, k)].get());
                ++inverseTransforms;
            }
        slotValidBands[(std::size_t) slot] = bands;
        readPlanStale = true;
    }

    /** Turns every summed frame that is read or waits to be read, and a summed frame under
        way, into band blocks now, with the active kernels; drops older summed frames. */
    void convertSummedToBands() noexcept
    {
        pacedSplit = PacedSplit {};
        if (! isReadingSummedFrames())
        {
            slotSummed.fill (false);
            return;
        }

        std::array<const float*, (std::size_t) C> spectra {};
        const int lanes = std::clamp (numLanes, 0, laneCapacity);
        for (int slot = 0; slot < 4; ++slot)
        {
            const bool live = slot == frameBlockSlot[0] || slot == frameBlockSlot[1] || slot == nextBlockSlot;
            if (slotSummed[(std::size_t) slot] && live)
            {
                const int bands = slotSummedBands[(std::size_t) slot];
                for (int k = 0; k < bands; ++k)
                    if (((slotSplitBands[(std::size_t) slot] >> k) & 1u) == 0)
                        for (int c = 0; c < lanes; ++c)
                            transformBand (slot, k, c, slotSpectrum (c, slot));
                slotValidBands[(std::size_t) slot] = bands;
            }
            slotSummed[(std::size_t) slot] = false;
            slotSplitBands[(std::size_t) slot] = 0;
            setDeferredBands (slot, 0);
        }

        if (jobSummed && jobFrame >= 0)
        {
            // The frame's spectra are complete: its bands are made now and its job ends.
            for (int c = 0; c < lanes; ++c)
                spectra[(std::size_t) c] = frameSpectra[spectrumIndex (c, jobFrame)].get();
            transformBands (nextBlockSlot, std::clamp (numActiveBands, 0, N), spectra.data());
            frameStage[jobFrame] = 3;
            frameLane[jobFrame] = 0;
            inverseProgress[jobFrame] = 0;
            jobFrame = -1;
        }
        jobSummed = false;

        pointFrameColumns (0);
        pointFrameColumns (1);
        readTileStale = true;
    }

    /** Each lane's summed output of this sample: the summed frames' block values at their
        read positions, with the bridges of their deferred bands, scaled by the fade gain.
        The blocks come from the read plan, a frame that is not summed reading zeroBlock:
        (0 + frame 0's value) + frame 1's value, the same sum as adding the summed frames
        one by one. */
    void readSums (float* sums, const ReadPlan& plan) noexcept
    {
        if (! plan.readsSums)
        {
            std::fill (sums, sums + C, 0.0f);
            return;
        }

        const int mask = fftSize - 1;
        const int readPosition = (ringIndex + 1) & mask;
        const int positions[2] = { (readPosition + fftSize - hopSize) & mask, readPosition };
        const int lanes = plan.sumLanes;
        const auto position0 = (std::size_t) positions[0], position1 = (std::size_t) positions[1];
        // Only the lanes the jobs transform have summed blocks; the others read 0. (All C
        // cleared first: a fixed count clears in one store, a count from lanes in a call.)
        std::fill (sums, sums + C, 0.0f);
        for (int c = 0; c < lanes; ++c)
            sums[c] = (0.0f + plan.sum0[(std::size_t) c][position0]) + plan.sum1[(std::size_t) c][position1];

        // Deferred bands come and go between the plan's gatherings; they are rare, so they
        // are looked for here and cost nothing more while there are none.
        const bool bridging0 = plan.summed0 && slotDeferredBands[(std::size_t) frameBlockSlot[0]] != 0;
        const bool bridging1 = plan.summed1 && slotDeferredBands[(std::size_t) frameBlockSlot[1]] != 0;
        if (bridging0 || bridging1)
        {
            float bridged[(std::size_t) C] {};
            for (int j = 0; j < 2; ++j)
                if (j == 0 ? bridging0 : bridging1)
                    addBridge (frameBlockSlot[j], positions[j], lanes, bridged);
            for (int c = 0; c < lanes; ++c)
                sums[c] += bridged[c];
        }
        if (outputGain != 1.0f)
            for (int c = 0; c < lanes; ++c)
                sums[c] *= outputGain;
    }

    //==============================================================================
    // Deferred splits. When gains move, the two frames being read must have the moved bands
    // split off their sums at once, but the frame in flight is not read before the next
    // frame starts: its changed bands are deferred and split a few pairs per sample, paced
    // to be done within bridgeLength samples of its first read. Until a deferred band is
    // split, its change of gain reaches the output through a bridge: the first read
    // positions p of a block are the convolution of the frame's first p + 1 input samples
    // with the first p + 1 kernel taps, a short sum while p is small. So when every gain
    // moves at once, only two frames' split falls on one sample rather than three.

    /** Samples, from this one on, within which the deferred bands of slot must be split:
        to the end of the bridge of its first read positions. Audio thread, after the frame
        starts of this sample. */
    int samplesBeforeBridgeEnds (int slot) const noexcept
    {
        const int mask = fftSize - 1;
        const int readPosition = (ringIndex + 1) & mask;
        const int positions[2] = { (readPosition + fftSize - hopSize) & mask, readPosition };
        for (int j = 0; j < 2; ++j)
            if (frameBlockSlot[j] == slot && slot != nextBlockSlot)
                return bridgeLength - positions[j];
        // The frame in flight is first read when the frame read furthest along starts again.
        return fftSize - std::max (positions[0], positions[1]) + bridgeLength;
    }

    /** Splits this sample's share of every slot's deferred bands: as late as one pair per
        sample allows (see samplesBeforeBridgeEnds()), all of them in the last sample, so
        that the frame in flight's split falls at least bridgeLength − pairs samples after
        the split of the frames being read. Audio thread. */
    void splitDeferredBands() noexcept
    {
        // Called every sample; deferred bands exist only for a few samples after a gain
        // moves, so the steady state leaves at once.
        for (std::uint32_t slots = deferredSlots; slots != 0; slots &= slots - 1)
        {
            const int slot = __builtin_ctz (slots);
            const auto s = (std::size_t) slot;
            const int left = samplesBeforeBridgeEnds (slot);
            const int pairs = (countSetBits (slotDeferredBands[s]) + 1) / 2;
            const int pairsNow = left <= 1 ? pairs : std::max (0, pairs - (left - 1));
            if (pairsNow == 0)
                continue;
            std::uint32_t now = 0, rest = slotDeferredBands[s];
            for (int i = 0; i < 2 * pairsNow && rest != 0; ++i)
            {
                now |= rest & (~rest + 1u);
                rest &= rest - 1;
            }
            setDeferredBands (slot, rest);
            splitBands (slot, now);
        }
    }

    /** Sets the deferred bands of slot, keeping deferredSlots in step. */
    void setDeferredBands (int slot, std::uint32_t bands) noexcept
    {
        slotDeferredBands[(std::size_t) slot] = bands;
        const std::uint32_t bit = 1u << slot;
        deferredSlots = bands != 0 ? (deferredSlots | bit) : (deferredSlots & ~bit);
    }

    /** Adds to out (one value per lane) what the deferred bands of slot would add at read
        position p with their gains moved: Σ (gain − baked gain) × band value, each band
        value the direct convolution of the frame's input with the band's kernel up to p. */
    void addBridge (int slot, int p, int lanes, float* out) noexcept
    {
        const auto s = (std::size_t) slot;
        if (p >= bridgeLength)
            return;
        float* kernel = bridgeKernel.get();
        std::fill (kernel, kernel + p + 1, 0.0f);
        for (std::uint32_t rest = slotDeferredBands[s]; rest != 0; rest &= rest - 1)
        {
            const int k = __builtin_ctz (rest);
            const float moved = summedGains[(std::size_t) k] - slotGains[s][(std::size_t) k];
            const float* head = kernelHead (activeSet, k);
            for (int q = 0; q <= p; ++q)
                kernel[q] += moved * head[q];
        }
        for (int c = 0; c < lanes; ++c)
            out[c] += bridgeDot (frameBuffers[slotInput[s] + (std::size_t) (4 * c)].get(), kernel, p);
    }

    /** Σ x[m] × kernel[p − m] for m = 0 … p, in tileLength running sums (one vector) that
        are added up at the end: one running sum would make every product wait for the last,
        and a long bridge convolves hundreds of taps per lane and sample. */
    static float bridgeDot (const float* x, const float* kernel, int p) noexcept
    {
        TileVector sums {};
        int m = 0;
        for (; m + tileLength <= p + 1; m += tileLength)
        {
            TileVector signal, taps;
            std::memcpy (&signal, x + m, sizeof (TileVector));
            std::memcpy (&taps, kernel + p - m - (tileLength - 1), sizeof (TileVector));
            sums += signal * __builtin_shufflevector (taps, taps, 7, 6, 5, 4, 3, 2, 1, 0);
        }
        float value = ((sums[0] + sums[1]) + (sums[2] + sums[3])) + ((sums[4] + sums[5]) + (sums[6] + sums[7]));
        for (; m <= p; ++m)
            value += x[m] * kernel[p - m];
        return value;
    }

    /** The first bridgeLength taps of band k's causal kernel in kernel set `set`. */
    const float* kernelHead (int set, int k) const noexcept { return kernelSets[(std::size_t) set]->head (k); }

    // The paced split under way: a slot, the bands (one or two) it splits, and the next lane.
    struct PacedSplit
    {
        int slot = -1;
        std::uint32_t bands = 0;
        int lane = 0;
    };

    float* summedMemory = nullptr;
    std::uint64_t inverseTransforms = 0;
    // Paced moves (see bandsFreeToMove()): whether the owner asks, the bands whose split
    // waits, the split under way, samples to its next step, and the paired transforms split
    // at once within the host block's span of samples that the first of them started.
    bool gainMovesPaced = false;
    bool pacedMovesActive = false;
    std::uint32_t pendingMoves = 0;
    PacedSplit pacedSplit;
    int pacedSplitClock = 0;
    int burstWindowLeft = 0;
    int burstInWindow = 0;
    // Job ticks a frame of band blocks lets pass between its band jobs where moves are
    // paced (see bandJobStretchFor()), and those passed since its last.
    int bandJobStretch = 1;
    int bandJobsSkipped = 0;
    std::array<float, (std::size_t) N> summedGains {};
    // The owner's bands whose gains still move (see setSummedGains()).
    std::uint32_t movingBands = 0;
    bool summedWeightsStale = true;
    bool summingAllowed = false;
    bool jobSummed = false;
    bool readTileStale = false;
    // Lanes whose columns the read tile holds (see loadReadTile()).
    int readTileLanes = 0;

    ReadPlan readPlan;
    bool readPlanStale = true;
    std::array<bool, 4> slotSummed {};
    std::array<int, 4> slotSummedBands {};
    // Per slot, the gains it was summed with and the bands split off its sum since.
    std::array<std::array<float, (std::size_t) N>, 4> slotGains {};
    std::array<uint32_t, 4> slotSplitBands {};
    // Per slot, the changed bands whose split waits (see splitDeferredBands()), and the
    // frame buffer (lane 0's; lane c's is 4 c further) that holds the slot's input.
    std::array<std::uint32_t, 4> slotDeferredBands {};
    // The slots whose deferred bands are not all split yet (bit per slot; see
    // setDeferredBands()), so that splitDeferredBands() looks at no slot while none are.
    std::uint32_t deferredSlots = 0;
    std::array<std::size_t, 4> slotInput {};
    std::array<float, (std::size_t) N> weightGains {};
    // Read positions a deferred band is bridged over (see bridgeLengthFor()), the taps the
    // kernel sets hold for it at this frame length, and the bridge's combined kernel.
    static constexpr int shortBridgeLength = 128;
    static constexpr int maxBridgeLength = 512;
    int bridgeLength = 0;
    int bridgeCapacity = 0;
    AlignedBuffer bridgeKernel;

    std::unique_ptr<RealFft> fftPlan;
    std::unique_ptr<PairedInverseFft> pairedInversePlan;
    std::unique_ptr<RealFft> halfFftPlan;

    // The streaming signal, laid out over the pool's slot (see bindSignalMemory()); the
    // views of lanes at or above laneCapacity stay empty.
    std::array<FloatView, (std::size_t) C * 4> frameBuffers;
    std::array<FloatView, (std::size_t) C * 2> frameSpectra;
    std::array<FloatView, (std::size_t) C * 4 * N> bandBlocks;
    AlignedBuffer blockWindow;

    // Three kernel set indices: the one the audio thread multiplies with (activeSet), the
    // one in the hand-over slot, and the one the designer fills (designSet). The hand-over
    // slot holds an index plus freshBit when it carries a finished design. Per index, the
    // set its kernels are read from, the shared set that index holds on to (let go only
    // where designs run, never on the audio thread) and the layout it was designed for.
    std::array<const BandKernelSet*, 3> kernelSets {};
    std::array<std::shared_ptr<const BandKernelSet>, 3> sharedKernelSets;
    std::array<BandKernelKey, 3> setKeys {};
    // Kernels the audio thread designs itself; zeros until then, and what every index
    // reads before the first design is taken.
    BandKernelSet ownKernels;
    std::array<int, 3> setNumBands {};
    std::array<int, 3> setJobPeriod {};
    int activeSet = 0;
    int designSet = 2;
    std::atomic<int> handover { 1 };

    // Bands whose block result a result slot holds, so that a band switched on later never
    // reads what an earlier layout left in the slot.
    std::array<int, 4> slotValidBands {};

    // The band outputs of the current tile of read positions, lane-major (see readBands()).
    alignas (32) std::array<std::array<float, (std::size_t) paddedColumns>, (std::size_t) tileLength> readTile {};
    // Which outputs readBands passes on, for outputMaskLanes lanes and outputMaskBands bands.
    alignas (32) std::array<uint32_t, (std::size_t) (C* N)> outputMask {};
    int outputMaskLanes = -1;
    int outputMaskBands = -1;
    // Per frame, the start of the block each tile column reads (see pointFrameColumns());
    // zeroBlock stands in for blocks a slot does not hold.
    std::array<std::array<const float*, (std::size_t) paddedColumns>, 2> frameColumns {};
    AlignedBuffer zeroBlock;

    AlignedBuffer designTime;
    AlignedBuffer designBlock;
    AlignedBuffer designWork;
    // The complex spectrum of the band pair a job transforms (see runJob()).
    AlignedBuffer pairReal;
    AlignedBuffer pairImag;

    // Where the streaming signal lives; ownSignalPool serves a bank built without a pool.
    EngineSignalPool ownSignalPool;
    EngineSignalPool* signalPool = nullptr;
    int signalPoolSlot = 0;
    int laneCapacity = C;
    // Samples in the host's largest block (see setHostBlockSize()).
    int splitBudgetSamples = 64;
};
