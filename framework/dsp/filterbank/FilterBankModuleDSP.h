#pragma once

#include "AlignedBuffer.h"
#include "BandBlockSlots.h"
#include "BandBridge.h"
#include "BandKernelCache.h"
#include "BandKernelDesigner.h"
#include "BandKernelHandover.h"
#include "BandReadPlan.h"
#include "BandReadTile.h"
#include "BandSplitBudget.h"
#include "BandWeightDesign.h"
#include "BandsThatDiffer.h"
#include "BitCount.h"
#include "BlockTailConvolution.h"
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
            fadePosition = 1.0f;
            outputGain = 1.0f;
            fadingOut.store (false);
            fadingIn.store (false);

            releaseBuffers();
            bridge.prepare (n, splitBudgetSamples, N);
            allocateBuffers (n);

            fftSize = n;
            halfFftSize = n / 2;
            fftPlan = std::make_unique<RealFft> (n);
            pairedInversePlan = std::make_unique<PairedInverseFft> (n);
            designer.prepare (n);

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

            kernels.reset (N, jobPeriod);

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
        bindSignalMemory (nullptr);
        kernels.release();
        bridge.release();
        blockWindow.release();
        tile.release();
        designer.release();
        pairReal.release();
        pairImag.release();
        tailInputs.release();
    }

    int getMaxNumFilters() const override { return 28; }

    /** Takes a changed band count (starting the output fade-out) or changed centres over
        into the previous values and redesigns; also redesigns once when forceUpdate is set.
        A centre that is not a number counts as unchanged. Message thread. */
    void applyParameterChanges() override;

    /** Takes the kernels of the previous band layout from BandKernelCache (designing them
        there when no bank holds them yet) and hands them to the streaming as the pending
        set; lets go of the set that was in the designer's hands. Does nothing while the
        module is not prepared. Takes `mutex` and the cache's lock; allocates only a set
        no bank holds yet. Message thread or the owner's prepare, never the audio thread
        (the audio thread's own designs are made in the change-request step, see
        designRequestedLayoutHere()). */
    void updateFilters();

    /** True while a designed kernel set waits for the streaming to switch to it. */
    bool kernelsPending() const noexcept { return kernels.pending(); }

    /** Switches the streaming to the pending kernel set, if there is one. Audio thread.
        Returns whether a set was taken; pendingNumBands and pendingJobPeriod of the taken set
        are then in takenNumBands and takenJobPeriod. */
    bool installPendingKernels (int& takenNumBands, int& takenJobPeriod) noexcept;

    /** Switches to the pending kernel set at once, with its band count and job period, and
        without a fade: the road an owner takes right after a reset. Audio thread. Returns
        whether a set was pending. */
    bool swapKernelBuffers() noexcept;

    /** One sample of every lane in, N × C band values out (band-major: band k, lane c at
        k × C + c). Bands at or above numActiveBands and lanes at or above numLanesInUse are 0.
        Audio thread; allocates nothing and locks only in the change-request step. */
    void processSample (const float* input, float* output) noexcept;

    /** As processSample(), with the band values lane-major: lane c, band k at c × N + k. */
    void processSampleLaneMajor (const float* input, float* output) noexcept;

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
    std::size_t summedStorageFloats() const noexcept;

    /** Memory for the summed output (summedStorageFloats() floats), or null to turn it
        off. Owners pass it before every block, since pooled memory may move between
        preparations; the contents need no clearing (a slot is read only after it was
        written since the last reset). Audio thread. */
    void setSummedStorage (float* memory) noexcept;

    /** The gains (N, one per band, masks included) the owner applies to the band values of
        this sample, and whether frames may from now on be summed with them. A band whose
        gain differs from the one a summed frame still being read was made with is first
        turned back into band blocks in that frame. Call before processSampleSummed().

        Bit k of bandsOnTheMove marks band k's gain as still moving: a frame summed from now
        on leaves those bands out of its sum and gives them band blocks of their own, so
        that a gain automated for a while costs its own band's transforms rather than every
        band's. Frames are summed that way only while it costs fewer transforms than giving
        every band its block. Audio thread. */
    void setSummedGains (const float* gains, bool allowSumming, std::uint32_t bandsOnTheMove = 0) noexcept;

    /** One sample of every lane in; the summed part of each lane's output (C values,
        gains included; 0 where no summed frame is read) into sums; the band values of the
        frames that are not summed, lane-major as processSampleLaneMajor(), into bands.
        Returns false when no band values are read this sample (bands is then left as it
        was and stands for all zeros). While a summed frame is read, the values of bands
        outside bandsHeldByReadFrames() may be left as they were: they stand for zeros.
        Audio thread. */
    bool processSampleSummed (const float* input, float* bands, float* sums) noexcept;

    /** bandsHeldByReadFrames() of the sample the last processSampleSummed() read, kept from
        that read: an owner forming its gained sum of that sample's band values reads the
        mask here rather than gathering it again. Audio thread. */
    std::uint32_t bandsHeldThisSample() const noexcept { return readPlan.heldBands; }

    /** Whether the last processSampleSummed() that read band values wrote every one of
        them (through the read tile), those of bands outside bandsHeldThisSample() as zeros
        (+0 scaled by the fade gain): an owner may then add every band, which is cheaper
        than picking out the held ones when many are held. Audio thread. */
    bool wroteEveryBandThisSample() const noexcept { return ! readPlan.readsHeldBands; }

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
    std::uint32_t bandsFreeToMove (std::uint32_t wanted) noexcept;

    /** See BandSplitBudget::pacedTransformsPerBlock(). */
    int pacedTransformsPerBlock() const noexcept { return splitBudget().pacedTransformsPerBlock(); }

    /** Bits of the bands the frames read this sample hold values of: the band values of
        every other band are 0. While no summed frame is read, every active band. Audio
        thread. */
    std::uint32_t bandsHeldByReadFrames() const noexcept;

    /** Bits of the bands the summed frames read this sample have taken out of their sums
        and read from blocks of their own. Audio thread. */
    std::uint32_t bandsSplitOffReadSums() const noexcept
    {
        std::uint32_t split = 0;
        for (const int slot : frameBlockSlot)
            if (blockSlots.summed[(std::size_t) slot])
                split |= blockSlots.splitBands[(std::size_t) slot];
        return split;
    }

    /** Inverse transforms this bank has run since it was built (each real and each paired
        transform counts one), so that tests can see how the work falls on the samples. */
    std::uint64_t inverseTransformCount() const noexcept { return inverseTransforms; }

    /** Combined weights a summed frame's job has had to compute whole since the bank was
        built, rather than take them made ahead, so that tests can see where that work falls. */
    std::uint64_t wholeWeightCount() const noexcept { return wholeWeightComputations; }

    /** The host's largest block, which sets how much split work one host block may take:
        the budget is the same share of every block, which lasts samples / rate. The
        prepared size, not the size of each block, decides, so the output never depends on
        how a host cuts its blocks; a host's deadline is its device buffer, which its
        largest block spans. Counted from 16 up to 64 × 64 samples; 0 or less stands for
        64, as does every call before this one. The owner's prepare, after the bank's. */
    void setHostBlockSize (int samples) noexcept;

    /** The split work one host block may take at the host block size and rate prepared
        (see BandSplitBudget::budget()). */
    int splitTransformBudget() const noexcept { return splitBudget().budget(); }

    /** See BandSplitBudget::transformWeight(). */
    int splitTransformWeight() const noexcept { return splitBudget().transformWeight(); }

    /** The most bands a frame may sum at the current length, lanes, bands and host block
        (see BandSplitBudget::summableBands() and setGainMovesPaced()). */
    int summableBands() const noexcept { return splitBudget().summableBands(); }

    /** The split budget's figures as the bank stands now. */
    BandSplitBudget splitBudget() const noexcept
    {
        return { fftSize,
                 hopSize,
                 jobPeriod,
                 std::clamp (numLanes, 0, laneCapacity),
                 std::clamp (numActiveBands, 0, N),
                 splitBudgetSamples,
                 sampleRate,
                 bridge.length(),
                 gainMovesPaced };
    }

    /** True while a frame read or waiting to be read holds only the summed output: the band
        values are then incomplete. Audio thread. */
    bool isReadingSummedFrames() const noexcept;

    /** Silences the signal path without touching the kernels: clears every signal buffer and
        the scheduler, drops a pending kernel set and ends any fade. Audio thread (owner's
        reset); allocates nothing. Owners then set changeRequested. */
    void clearState() noexcept;

    /** An owner's reset: silences the signal path (clearState) and asks the next
        processSample() to design and switch to the requested layout at once, without a fade.
        Does nothing while the module is not prepared. Audio thread; allocates nothing. */
    void restartStreaming() noexcept;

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
    const float* activeKernel (int band) const noexcept { return kernels.active().spectrum (band); }

private:
    // The tests' reference read: the block values gathered one by one, as the read did
    // before it went through tiles.
    template <typename Module> friend struct ScatteredBankRead;

    // Held bands up to which a sample reading summed frames reads band by band. At high
    // rates a still summed frame holds several split bands (7 to 10 with 26 bands at 96 and
    // 192 kHz), and gathering those one by one costs far less than loading every column's
    // tile; a larger bound was not measured to gain more.
    static constexpr int sparseReadBands = 10;
    // Slots of band blocks in rotation: the two frames being read and the one the jobs
    // write. A slot leaves the read as the frame after it starts and is written again from
    // then on, so a fourth would only widen what every hop streams through the caches.
    static constexpr int numBlockSlots = 3;

    // What the two frames read hold, for the summed read (see BandReadPlan).
    using ReadPlan = BandReadPlan<C, sparseReadBands>;

    static int validFftSize (int requested) noexcept;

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

    // Layout and kernel design (FilterBankKernelLayout.h).
    int takeRequestedLayout() noexcept;
    BandKernelKey requestedLayoutKey (int designed) const noexcept;
    void designKernels (BandKernelSet& set, int designed) noexcept;
    void handOverDesign (const BandKernelKey& key, int designed) noexcept;
    void designRequestedLayoutHere() noexcept;
    bool takeOverCentres() noexcept;
    void stepFade() noexcept;

    // Streaming convolution (FilterBankStreaming.h).
    std::size_t signalFloats (int n) const noexcept;
    void bindSignalMemory (float* block) noexcept override;
    void allocateBuffers (int n);
    void clearSignal() noexcept;
    void resetScheduler() noexcept;
    void advanceStreaming (const float* input) noexcept;
    void runJob (int g) noexcept;
    bool advanceJob (int g, int& progress, int by, int steps, int lanes) noexcept;

    // Reads of band values and sums (FilterBankReads.h).
    void readBands (float* output) noexcept;
    void readHeldBands (float* output, const ReadPlan& plan) noexcept;
    const ReadPlan& currentReadPlan() noexcept;
    // Rare (when the slots or what they hold change): kept out of the per-sample read.
    __attribute__ ((noinline)) void gatherReadPlan() noexcept;
    void pointFrameColumns (int j) noexcept;
    void readSums (float* sums, const ReadPlan& plan) noexcept;

    // Summed frames (FilterBankSummedFrames.h).
    // Summed storage, per lane held and slot: the frame's input spectrum, then its summed
    // block; after all lanes the combined weight and a scratch spectrum.
    float* slotSpectrum (int lane, int slot) const noexcept;
    float* summedBlock (int lane, int slot) const noexcept;
    float* summedWeights() const noexcept { return weightsSwapped ? spareWeights() : slotSpectrum (laneCapacity, 0); }
    float* summedScratch() const noexcept;
    // The weight made ahead, a slice a sample (see stepWeightsAhead()), and the storage it
    // is made in, which takes turns with the summed weight's.
    float* spareWeights() const noexcept;
    float* weightsAhead() const noexcept { return weightsSwapped ? slotSpectrum (laneCapacity, 0) : spareWeights(); }
    void startWeightsAhead() noexcept;
    void stepWeightsAhead() noexcept;
    __attribute__ ((noinline)) void checkGainsAtRest() noexcept;
    bool takeBandsOutOfWeights (const std::array<float, (std::size_t) N>& gains) noexcept;
    bool weightsAheadReady() const noexcept { return weightsAheadBand >= std::clamp (numActiveBands, 0, N); }
    // What the weight made ahead would be made for may have changed: looked at again at the
    // next job tick; dropWeightsAhead() also drops a weight under way.
    void weightsAheadMayHaveChanged() noexcept { weightsAheadDirty = weightsAheadActive = true; }
    void dropWeightsAhead() noexcept
    {
        weightsAheadBand = -1;
        weightsAheadMayHaveChanged();
    }
    std::uint32_t activeBandBits() const noexcept;
    std::uint32_t bandsKeptApart() const noexcept;
    bool summingWithBandsApartPays (std::uint32_t apart) const noexcept;
    std::array<float, (std::size_t) N> gainsSummedWithout (std::uint32_t apart) const noexcept;
    void computeSummedWeights (const std::array<float, (std::size_t) N>& gains) noexcept;
    void runSummedJob (int g) noexcept;
    void transformPairApart (int slot, int c, std::uint32_t apart, int pair, const float* spectrum,
                             const float* nextLaneSpectrum) noexcept;
    bool isLiveSlot (int slot) const noexcept;
    void transformBandOfLanePair (int slot, int k, int c, const float* spectrum, const float* nextLaneSpectrum) noexcept;
    void transformBand (int slot, int k, int c, const float* spectrum) noexcept;
    void transformBands (int slot, int bands, const float* const* spectra) noexcept;
    void convertSummedToBands() noexcept;

    // Split scheduling: bursts, paced and deferred splits (FilterBankSplitScheduling.h).
    __attribute__ ((noinline)) void stepPacedMoves (bool jobRan) noexcept;
    void splitChangedBands (int slot) noexcept;
    void splitBands (int slot, std::uint32_t changed) noexcept;
    void transformSplitBands (int slot, int a, int b, int c, int lanes) noexcept;
    std::array<int, 2> readPositionsOfFramesBeingRead() const noexcept;
    int readPositionOfSlot (int slot) const noexcept;
    int positionsLeftToRead (int slot) const noexcept;
    __attribute__ ((noinline)) bool splitTailsOnly (int slot, int a, int b, int c, int lanes) noexcept;
    void makeBlockTail (int slot, int k, int c, int positions) noexcept;
    float* tailInput (int lane, int slot) noexcept;
    void takeSplitBandsOut (int slot, std::uint32_t changed) noexcept;
    void finishPacedSplit (int slot, std::uint32_t made) noexcept;
    void stepSlotTurning() noexcept;
    std::uint32_t bandsInLiveSums() const noexcept;
    bool choosePacedSplit() noexcept;
    void stepPacedSplit (bool jobRan) noexcept;
    int samplesToNextJob() const noexcept;
    bool jobWithinHostBlock() const noexcept;
    int samplesBeforeBridgeEnds (int slot) const noexcept;
    void splitDeferredBands() noexcept;
    void addBridge (int slot, int p, int lanes, float* out) noexcept;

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
    // A slot whose every band the paced split made, and the samples before it turns into
    // band blocks (see finishPacedSplit()).
    struct SlotTurning
    {
        int slot = -1;
        int samplesLeft = 0;
    };

    PacedSplit pacedSplit;
    int pacedSplitClock = 0;
    // Samples since the paced moves waiting now began to wait.
    int samplesSincePacedMove = 0;
    int burstWindowLeft = 0;
    int burstInWindow = 0;
    // Where moves are paced, how a frame of band blocks spreads its band jobs over its job
    // ticks (see BandSplitBudget::bandJobSpread()), and its count towards the next of them.
    BandSplitBudget::BandJobSpread bandJobSpread;
    int bandJobCredit = 0;
    std::array<float, (std::size_t) N> summedGains {};
    // The owner's bands whose gains still move (see setSummedGains()).
    std::uint32_t movingBands = 0;
    bool summedWeightsStale = true;
    // The combined weight of the gains the next summed frame would sum with, made ahead
    // while those gains rest (see stepWeightsAhead()): its gains, the next band to add
    // (−1: none under way) and where in it; whether what it would be made for changed since
    // it was last looked at.
    std::array<float, (std::size_t) N> weightsAheadGains {};
    int weightsAheadBand = -1;
    int weightsAheadOffset = 0;
    bool weightsAheadDirty = false;
    // Whether checkGainsAtRest() has anything to do (in the steady state it has not), the
    // ring index of the last change of the gains offered, and whether they have rested
    // long enough since to make a weight ahead.
    bool weightsAheadActive = false;
    int gainsChangedRing = 0;
    bool gainsAtRest = false;
    bool weightsSwapped = false;
    // Combined weights a summed frame's job computed whole, so that tests can see the
    // weights are made ahead.
    std::uint64_t wholeWeightComputations = 0;
    bool summingAllowed = false;
    bool jobSummed = false;

    ReadPlan readPlan;
    bool readPlanStale = true;
    // What each slot of band blocks holds (see BandBlockSlots).
    BandBlockSlots<N> blockSlots;
    std::array<float, (std::size_t) N> weightGains {};
    // The bridge of deferred bands' moved gains (see splitDeferredBands()).
    BandBridge bridge;

    std::unique_ptr<RealFft> fftPlan;
    std::unique_ptr<PairedInverseFft> pairedInversePlan;

    // The streaming signal, laid out over the pool's slot (see bindSignalMemory()); the
    // views of lanes at or above laneCapacity stay empty.
    std::array<FloatView, (std::size_t) C * 4> frameBuffers;
    std::array<FloatView, (std::size_t) C * 2> frameSpectra;
    std::array<FloatView, (std::size_t) C * 4 * N> bandBlocks;
    AlignedBuffer blockWindow;

    // The kernel sets the designer hands the audio thread.
    BandKernelHandover kernels;

    // The tiled read of the band outputs, whose zero block stands in for the blocks a slot
    // does not hold.
    BandReadTile<C, N> tile;

    // The design scratch stays the bank's own, since a bank that is not running is still
    // designed for.
    BandKernelDesigner designer;
    // The complex spectrum of the band pair a job transforms (see runJob()).
    AlignedBuffer pairReal;
    AlignedBuffer pairImag;
    // Per lane held and slot of band blocks, the last bridge.capacity() input samples of the
    // frame the slot was made from: a split near the end of a frame's reads makes the few
    // positions left from them (see splitTailsOnly()).
    AlignedBuffer tailInputs;

    // Where the streaming signal lives; ownSignalPool serves a bank built without a pool.
    EngineSignalPool ownSignalPool;
    EngineSignalPool* signalPool = nullptr;
    int signalPoolSlot = 0;
    int laneCapacity = C;
    // Samples in the host's largest block (see setHostBlockSize()).
    int splitBudgetSamples = 64;

    // Where the paced split keeps clear of jobs (see stepPacedSplit()), after the state the
    // per-sample reads use: the ring index of the sample that ran the last job, and the
    // samples the next step may still wait for a host block's span clear of them; whether
    // the last choice since the last job tick found nothing to split, and the bands that
    // waited then; the slot turning into band blocks after its split.
    int lastJobRing = 0;
    int pacedSplitWaitLeft = 0;
    bool nothingToSplit = false;
    std::uint32_t pendingWhenNothingToSplit = 0;
    SlotTurning slotTurning;
};

#include "FilterBankKernelLayout.h"
#include "FilterBankStreaming.h"
#include "FilterBankSummedFrames.h"
#include "FilterBankSplitScheduling.h"
#include "FilterBankReads.h"
