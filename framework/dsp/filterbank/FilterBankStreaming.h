#pragma once

// FilterBankModuleDSP's definitions of its streaming convolution: the signal memory laid out
// over the pool, the frames advanced one sample at a time and the band jobs that transform them.
// Included by FilterBankModuleDSP.h only, after the class, which declares every member defined
// here.

template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::processSample (const float* input, float* output) noexcept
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

template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::processSampleLaneMajor (const float* input, float* output) noexcept
{
    advanceStreaming (input);
    readBands (output);
}

template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::clearState() noexcept
{
    clearSignal();
    resetScheduler();
    kernels.dropPending();
    fadingOut.store (false);
    fadingIn.store (false);
    fadePosition = 1.0f;
    outputGain = 1.0f;
}

template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::restartStreaming() noexcept
{
    if (! prepared.load())
        return;
    clearState();
    changeRequested.store (true);
}

/** Floats of the streaming signal for frame length n and the lanes held. */
template <int C, int N, bool unusedVariant>
inline std::size_t FilterBankModuleDSP<C, N, unusedVariant>::signalFloats (int n) const noexcept
{
    const auto time = EngineSignalPool::alignedLength ((std::size_t) n);
    const auto spectrum = EngineSignalPool::alignedLength ((std::size_t) n + 2);
    const auto lanes = (std::size_t) laneCapacity;
    return lanes * (4 * time + 2 * spectrum + (std::size_t) numBlockSlots * (std::size_t) N * time);
}

/** Lays the signal buffers of the lanes held out over block (frame length fftSize),
    or empties every view for a null block, and points the read columns at them. The
    contents are left as they are. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::bindSignalMemory (float* block) noexcept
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

    if (tile.zero() != nullptr)
    {
        pointFrameColumns (0);
        pointFrameColumns (1);
    }
}

template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::allocateBuffers (int n)
{
    const auto time = (std::size_t) n;
    const auto spectrum = (std::size_t) n + 2;
    kernels.allocateOwn (N, spectrum, (std::size_t) bridge.capacity());
    bridge.allocate();
    blockWindow.allocate (time);
    tile.allocate (time);
    pairReal.allocate (spectrum);
    pairImag.allocate (spectrum);
    tailInputs.allocate ((std::size_t) laneCapacity * numBlockSlots * (std::size_t) bridge.capacity());

    // The slot may hold what another engine's bank left there: this bank's part starts
    // silent, as freshly allocated buffers would.
    fftSize = n;
    bindSignalMemory (signalPool->acquire (signalPoolSlot, signalFloats (n), *this));
    clearSignal();
}

template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::clearSignal() noexcept
{
    for (auto& b : frameBuffers)
        b.clear();
    for (auto& b : frameSpectra)
        b.clear();
    for (auto& b : bandBlocks)
        b.clear();
}

template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::resetScheduler() noexcept
{
    ringIndex = 0;
    jobClock = 0;
    lastJobRing = 0;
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
    blockSlots.reset();
    pendingMoves = 0;
    pacedMovesActive = false;
    pacedSplit = PacedSplit {};
    slotTurning = SlotTurning {};
    pacedSplitClock = 0;
    pacedSplitWaitLeft = 0;
    nothingToSplit = false;
    samplesSincePacedMove = 0;
    burstWindowLeft = 0;
    burstInWindow = 0;
    bandJobCredit = 0;
    jobSummed = false;
    tile.reset();
    pointFrameColumns (0);
    pointFrameColumns (1);
}

/** Everything a sample does before its band values are read: the change-request
    step, the fade, the frame writes, the frame hand-overs and this sample's job. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::advanceStreaming (const float* input) noexcept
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
        bandJobSpread = splitBudget().bandJobSpread();
        bandJobCredit = 0;
        frameBlockSlot[j] = nextBlockSlot;
        nextBlockSlot = nextBlockSlot + 1 < numBlockSlots ? nextBlockSlot + 1 : 0;
        blockSlots.startFrame (nextBlockSlot);
        if (pacedSplit.slot == nextBlockSlot)
            pacedSplit = PacedSplit {};
        jobSummed = false;
        pointFrameColumns (j);
        frameStage[j] = 0;
        jobClock = -1;
        std::swap (frameWriteSlot[j], frameFftSlot[j]);
        // The job's input stays in that buffer until frame j starts again, a frame
        // later: long after the slot's first bridged read positions have been read.
        blockSlots.input[(std::size_t) nextBlockSlot] = frameIndex (0, j, frameFftSlot[j]);
    }

    jobClock = (jobClock + 1) & (jobPeriod - 1);
    bool jobRuns = jobClock == 0 && jobFrame >= 0;
    // Where moves are paced, a frame of band blocks (every gain moving) spreads its band
    // jobs evenly over the hop: after k of its ticks, k × jobs / ticks of them have run.
    if (jobRuns && gainMovesPaced && frameStage[jobFrame] == 1 && ! jobSummed)
    {
        bandJobCredit += bandJobSpread.jobs;
        if (bandJobCredit < bandJobSpread.ticks)
            jobRuns = false;
        else
            bandJobCredit -= bandJobSpread.ticks;
    }
    if (jobRuns)
        runJob (jobFrame);

    splitDeferredBands();
    // Once the gains a frame would sum with have rested a while (looked at once a job tick),
    // their weight is made a slice a sample; in the steady state nothing is under way.
    if (weightsAheadActive && jobClock == 0)
        checkGainsAtRest();
    if (weightsAheadBand >= 0)
        stepWeightsAhead();
    // Set only for a while after a gain moves, so the steady state leaves at once.
    if (pacedMovesActive)
        stepPacedMoves (jobRuns);
}

/** Moves frame g's job on by `by` of the `steps` steps of each lane: past the last step
    to the next lane's first, and past the last of `lanes` lanes to the end of the
    frame's job. Returns whether the job ended. */
template <int C, int N, bool unusedVariant>
inline bool FilterBankModuleDSP<C, N, unusedVariant>::advanceJob (int g, int& progress, int by, int steps, int lanes) noexcept
{
    progress += by;
    if (progress >= steps)
    {
        progress = 0;
        ++frameLane[g];
    }
    if (frameLane[g] < lanes)
        return false;
    frameLane[g] = 0;
    frameStage[g] = 3;
    jobFrame = -1;
    return true;
}

template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::runJob (int g) noexcept
{
    lastJobRing = ringIndex;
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
            dropWeightsAhead();
            if (bands != numActiveBands)
            {
                numActiveBands = bands;
                jobPeriod = period;
            }
            fadingIn.store (true);
        }

        if (lane < lanes)
        {
            const float* frame = frameBuffers[frameIndex (lane, g, frameFftSlot[g])].get();
            fftPlan->forward (frame, frameSpectra[spectrumIndex (lane, g)].get());
            // The frame's input ends at the hop; the rest of it is the zeros that keep the
            // block convolution from wrapping.
            const int taps = bridge.capacity();
            std::memcpy (tailInput (lane, nextBlockSlot), frame + hopSize - taps, sizeof (float) * (std::size_t) taps);
        }
        if (++lane >= lanes)
        {
            lane = 0;
            frameStage[g] = 1;
            const std::uint32_t apart = bandsKeptApart();
            jobSummed = summingAllowed && ! fadingOut.load() && ! fadingIn.load() && ! kernelsPending() && summableBands() > 0
                        && summingWithBandsApartPays (apart);
            // The bands kept out of this frame's sum, fixed for all its lanes.
            if (jobSummed)
                blockSlots.splitBands[(std::size_t) nextBlockSlot] = apart;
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
        // every pair. Beyond the sizes that pair transforms a pair would be two real
        // transforms in one job, twice what a summed frame's job costs: there a job is
        // one band, the same bits as the pair's.
        int& band = inverseProgress[g];
        const int perJob = pairedInversePlan->pairs() ? 2 : 1;
        if (lane < lanes && band < numActiveBands)
        {
            const float* spectrum = frameSpectra[spectrumIndex (lane, g)].get();
            const float scale = 1.0f / (float) fftSize;
            float* blockA = bandBlocks[blockIndex (lane, nextBlockSlot, band)].get();
            if (perJob == 2 && band + 1 < numActiveBands)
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

        if (advanceJob (g, band, perJob, numActiveBands, lanes))
        {
            blockSlots.validBands[(std::size_t) nextBlockSlot] = numActiveBands;
            readPlanStale = true;
        }
        break;
    }

    default:
        break;
    }
}
