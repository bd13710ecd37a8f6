#pragma once

// FilterBankModuleDSP's definitions of its split scheduling: bands split off the summed frames
// in a burst, paced over host blocks or deferred behind a bridge. Included by
// FilterBankModuleDSP.h only, after the class, which declares every member defined here.

template <int C, int N, bool unusedVariant>
inline std::uint32_t FilterBankModuleDSP<C, N, unusedVariant>::bandsFreeToMove (std::uint32_t wanted) noexcept
{
    wanted &= activeBandBits();
    const std::uint32_t baked = wanted != 0 ? bandsInLiveSums() & wanted : 0u;
    const std::uint32_t fresh = baked & ~pendingMoves;
    if (burstWindowLeft == 0)
        burstInWindow = 0;
    // Asked on every sample while bands wait, when nothing fresh is to be split.
    const int burst = fresh != 0 ? splitBudget().burstTransforms (fresh) : 0;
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

/** This sample's share of the paced moves: the burst window's count and a step of the
    paced split; clears pacedMovesActive once neither has anything left to do. */
template <int C, int N, bool unusedVariant> void FilterBankModuleDSP<C, N, unusedVariant>::stepPacedMoves (bool jobRan) noexcept
{
    if (jobClock == 0)
        nothingToSplit = false;
    if (burstWindowLeft > 0)
        --burstWindowLeft;
    samplesSincePacedMove = pendingMoves != 0 ? samplesSincePacedMove + 1 : 0;
    // Before the split's step: a slot the step finishes counts its delay from the next sample.
    if (slotTurning.slot >= 0)
        stepSlotTurning();
    if (pendingMoves != 0 || pacedSplit.bands != 0)
        stepPacedSplit (jobRan);
    pacedMovesActive = burstWindowLeft > 0 || pendingMoves != 0 || pacedSplit.bands != 0 || slotTurning.slot >= 0;
}

/** Splits every band of a summed slot whose current gain differs from the one the slot
    was summed with off its sum: the band gets its own block, and its share at the old
    gain leaves the summed block, so sum + Σ gain × band stays the slot's output. When no
    band would be left in the sum (every gain moved: a preset, a range change), the slot
    becomes a slot of band blocks instead and its sum is no longer read: the shares need
    not be taken out, and the blocks are those a band job makes. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::splitChangedBands (int slot) noexcept
{
    const auto s = (std::size_t) slot;
    const std::uint32_t changed =
        blockSlots.bandsInSum (slot) & bandsThatDiffer<N> (summedGains.data(), blockSlots.gains[s].data());
    if (changed == 0)
        return;

    // The frame in flight, and one whose deferred bands are still bridged, take the
    // changed bands over later (see splitDeferredBands()).
    if (bridge.length() > 0 && (slot == nextBlockSlot || blockSlots.deferredBands (s) != 0))
    {
        blockSlots.setDeferredBands (slot, blockSlots.deferredBands (s) | changed);
        return;
    }
    splitBands (slot, changed);
}

/** Splits the bands of `changed` (none split yet) off summed slot's sum; see
    splitChangedBands(). */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::splitBands (int slot, std::uint32_t changed) noexcept
{
    const int lanes = std::clamp (numLanes, 0, laneCapacity);
    // Two bands per inverse transform, as the band jobs make them: when every gain moves
    // at once (a preset, a range change) this halves the burst one sample takes. A band
    // left without a partner takes its lanes two by two. Beyond the sizes that pair
    // transforms, a band and lane each, as the band jobs make them there.
    const bool pairs = pairedInversePlan->pairs();
    for (std::uint32_t rest = changed; rest != 0;)
    {
        const int a = __builtin_ctz (rest);
        rest &= rest - 1;
        const int b = pairs && rest != 0 ? __builtin_ctz (rest) : -1;
        if (b >= 0)
            rest &= rest - 1;
        for (int c = 0; c < lanes; ++c)
            transformSplitBands (slot, a, b, c, lanes);
    }
    takeSplitBandsOut (slot, changed);
}

/** Lane c's blocks of band a and band b (b < 0: band a alone, made for lanes c and
    c + 1 at once, nothing for an odd c; beyond the sizes that pair transforms, for lane c
    alone) of summed slot, from its kept spectra. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::transformSplitBands (int slot, int a, int b, int c, int lanes) noexcept
{
    if (splitTailsOnly (slot, a, b, c, lanes))
        return;
    const float* spectrum = slotSpectrum (c, slot);
    if (b < 0 && ! pairedInversePlan->pairs())
    {
        transformBand (slot, a, c, spectrum);
        return;
    }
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

/** Where this sample reads each of the two frames being read (the older one a hop
    further along). */
template <int C, int N, bool unusedVariant>
inline std::array<int, 2> FilterBankModuleDSP<C, N, unusedVariant>::readPositionsOfFramesBeingRead() const noexcept
{
    const int mask = fftSize - 1;
    const int readPosition = (ringIndex + 1) & mask;
    return { (readPosition + fftSize - hopSize) & mask, readPosition };
}

/** Where this sample reads slot's blocks, or −1 for the frame in flight (not read yet). */
template <int C, int N, bool unusedVariant>
inline int FilterBankModuleDSP<C, N, unusedVariant>::readPositionOfSlot (int slot) const noexcept
{
    const auto positions = readPositionsOfFramesBeingRead();
    for (int j = 0; j < 2; ++j)
        if (frameBlockSlot[j] == slot && slot != nextBlockSlot)
            return positions[(size_t) j];
    return -1;
}

/** Positions of slot's blocks that are still to be read from this sample on: every one
    for the frame in flight, n − p for the frame reading at p. Made before this sample's
    streaming step (a move the owner hands over), the count is one more than the reads
    left; made in it (a paced or deferred split), it is the reads left. */
template <int C, int N, bool unusedVariant>
inline int FilterBankModuleDSP<C, N, unusedVariant>::positionsLeftToRead (int slot) const noexcept
{
    const int position = readPositionOfSlot (slot);
    return position < 0 ? fftSize : fftSize - position;
}

/** transformSplitBands() for a frame whose reads are nearly over: the few block positions
    still read are made by direct convolution and no inverse transform runs (see
    convolveBlockTail()): up to a sixteenth of a frame, whose positions still cost less
    than the paired transform (half of it at 4096 points, five sixths at 8192), and never
    more than the kernels keep tail taps for. The positions already read are left at 0.
    Returns false, having made nothing, when more positions are left. */
template <int C, int N, bool unusedVariant>
bool FilterBankModuleDSP<C, N, unusedVariant>::splitTailsOnly (int slot, int a, int b, int c, int lanes) noexcept
{
    const int positions = positionsLeftToRead (slot);
    const int taps = std::min ((int) kernels.active().headSize(), bridge.capacity());
    if (positions > std::min (taps, fftSize / 16))
        return false;
    if (b >= 0)
    {
        makeBlockTail (slot, a, c, positions);
        makeBlockTail (slot, b, c, positions);
        return true;
    }
    // A band alone is made for lanes two by two, as transformBandOfLanePair() does, or for
    // its lane alone where transforms do not pair.
    const bool lanePair = pairedInversePlan->pairs();
    if (lanePair && c % 2 != 0)
        return true;
    makeBlockTail (slot, a, c, positions);
    if (lanePair && c + 1 < lanes)
        makeBlockTail (slot, a, c + 1, positions);
    return true;
}

/** The last `positions` values of band k's block of slot, lane c, made directly (see
    convolveBlockTail()); 0 before them. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::makeBlockTail (int slot, int k, int c, int positions) noexcept
{
    float* block = bandBlocks[blockIndex (c, slot, k)].get();
    std::memset (block, 0, sizeof (float) * (std::size_t) (fftSize - positions));
    // The pair's spectrum scratch is free between transforms.
    convolveBlockTail (tailInput (c, slot) + bridge.capacity(), kernels.active().tail (k) + kernels.active().headSize(),
                       positions, block + fftSize, pairReal.get());
}

template <int C, int N, bool unusedVariant>
inline float* FilterBankModuleDSP<C, N, unusedVariant>::tailInput (int lane, int slot) noexcept
{
    const auto taps = (std::size_t) bridge.capacity();
    return tailInputs.get() + ((std::size_t) lane * numBlockSlots + (std::size_t) slot) * taps;
}

/** Once the blocks of the bands of `changed` are made for every lane: takes their shares
    at the baked gains out of slot's summed blocks (band by band in rising order), and
    from then on reads the bands from their blocks. When no band is left in the sum,
    the slot becomes a slot of band blocks instead. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::takeSplitBandsOut (int slot, std::uint32_t changed) noexcept
{
    const auto s = (std::size_t) slot;
    const int lanes = std::clamp (numLanes, 0, laneCapacity);
    const int summedBands = std::clamp (blockSlots.summedBands[s], 0, N);
    const std::uint32_t summedBandBits = summedBands >= 32 ? ~0u : (1u << summedBands) - 1u;
    const bool sumEmptied = changed != 0 && (blockSlots.splitBands[s] | changed) == summedBandBits;
    if (! sumEmptied)
        for (int c = 0; c < lanes; ++c)
        {
            float* sum = summedBlock (c, slot);
            for (std::uint32_t rest = changed; rest != 0; rest &= rest - 1)
            {
                const int k = __builtin_ctz (rest);
                // s − g × b is s + (−g) × b, to the bit.
                RealFft::addScaled (bandBlocks[blockIndex (c, slot, k)].get(), -blockSlots.gains[s][(std::size_t) k], sum,
                                    fftSize);
            }
        }
    blockSlots.splitBands[s] |= changed;
    blockSlots.preparedBands[s] &= ~changed;
    if (sumEmptied)
    {
        blockSlots.summed[s] = false;
        blockSlots.splitBands[s] = 0;
        blockSlots.preparedBands[s] = 0;
        blockSlots.validBands[s] = summedBands;
    }
    if (changed != 0)
    {
        pointFrameColumns (0);
        pointFrameColumns (1);
        tile.markStale();
    }
}

/** Bands some frame still to be read holds in its sum, the frame under way included. */
template <int C, int N, bool unusedVariant>
inline std::uint32_t FilterBankModuleDSP<C, N, unusedVariant>::bandsInLiveSums() const noexcept
{
    std::uint32_t held = blockSlots.bandsInSum (frameBlockSlot[0]) | blockSlots.bandsInSum (frameBlockSlot[1])
                         | blockSlots.bandsInSum (nextBlockSlot);
    if (jobSummed && jobFrame >= 0)
        held |= activeBandBits() & ~blockSlots.splitBands[(std::size_t) nextBlockSlot];
    return held;
}

/** The paced split's next slot and bands: the pending bands summed in the frame read
    longest (the frame in flight once its job is done, then the frame read from later,
    then the other), two at a time, so that the frame read shortest may run out before
    its turn comes. False when no finished summed frame holds pending bands. */
template <int C, int N, bool unusedVariant> inline bool FilterBankModuleDSP<C, N, unusedVariant>::choosePacedSplit() noexcept
{
    const int mask = fftSize - 1;
    const int readPosition = (ringIndex + 1) & mask;
    const int positions[2] = { (readPosition + fftSize - hopSize) & mask, readPosition };
    const int newer = positions[0] < positions[1] ? 0 : 1;
    // A frame whose reads end within a frame of the move is left to run out: every frame
    // read when the bands began to wait, even one that had just started. Its last read is
    // made before the frame's length of samples has passed, and the frame start that drops
    // it frees the bands in time for the sample after it.
    const bool leavesRunningOut = splitBudget().leavesFramesThatRunOut();
    for (const int slot : { nextBlockSlot, frameBlockSlot[newer], frameBlockSlot[1 - newer] })
    {
        if (slot != nextBlockSlot && leavesRunningOut && positionsLeftToRead (slot) <= fftSize - samplesSincePacedMove)
            continue;
        if (slot == slotTurning.slot)
            continue;
        const std::uint32_t inSum = blockSlots.bandsInSum (slot);
        const std::uint32_t madeAhead = blockSlots.preparedBands[(std::size_t) slot] & inSum;
        std::uint32_t rest = inSum & pendingMoves & ~madeAhead;
        if (rest == 0)
        {
            // Bands made ahead that nothing is left to join (the others stopped waiting).
            if (madeAhead != 0)
                takeSplitBandsOut (slot, madeAhead);
            continue;
        }
        // Two bands a step where transforms pair; beyond that one, so that a step costs one
        // real transform, as a summed frame's job does.
        std::uint32_t bands = rest & (~rest + 1u);
        rest &= rest - 1;
        if (pairedInversePlan->pairs())
            bands |= rest & (~rest + 1u);
        pacedSplit = PacedSplit { slot, bands, 0 };
        return true;
    }
    return false;
}

/** One step of the paced split, every BandSplitBudget::pacedSplitSpacing() samples and
    never in a sample that runs a job: one paired transform, and once every lane has its
    blocks, the bands taken out of the sum. A slot that starts another frame, is turned into bands or
    has the bands split otherwise meanwhile drops or shortens its split. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::stepPacedSplit (bool jobRan) noexcept
{
    if (pacedSplitClock > 0)
    {
        --pacedSplitClock;
        return;
    }
    if (jobRan)
        return;
    if (pacedSplit.bands != 0 && ! blockSlots.summed[(std::size_t) pacedSplit.slot])
        pacedSplit = PacedSplit {};
    if (pacedSplit.bands == 0)
    {
        // Between job ticks nothing new turns up to split unless the bands that wait change:
        // a frame's job ends and frames start only at ticks, and a frame being read keeps
        // its place against the time the moves have waited. While frames run out this is
        // asked on every sample.
        if (nothingToSplit && pendingMoves == pendingWhenNothingToSplit)
            return;
        if (! choosePacedSplit())
        {
            nothingToSplit = true;
            pendingWhenNothingToSplit = pendingMoves;
            return;
        }
    }
    // A step near a job would share a host block with its transform: it waits while its
    // slack lasts (see BandSplitBudget::pacedSplitSlack()).
    if (pacedSplitWaitLeft > 0 && jobWithinHostBlock())
    {
        --pacedSplitWaitLeft;
        return;
    }

    const int lanes = std::clamp (numLanes, 0, laneCapacity);
    const int a = __builtin_ctz (pacedSplit.bands);
    const std::uint32_t rest = pacedSplit.bands & (pacedSplit.bands - 1);
    const int b = rest != 0 ? __builtin_ctz (rest) : -1;
    transformSplitBands (pacedSplit.slot, a, b, pacedSplit.lane, lanes);
    pacedSplit.lane += b < 0 && pairedInversePlan->pairs() ? 2 : 1;
    if (pacedSplit.lane >= lanes)
    {
        finishPacedSplit (pacedSplit.slot, pacedSplit.bands & blockSlots.bandsInSum (pacedSplit.slot));
        pacedSplit = PacedSplit {};
    }
    const auto budget = splitBudget();
    pacedSplitClock = budget.pacedSplitSpacing() - 1;
    pacedSplitWaitLeft = budget.pacedSplitSlack();
}

/** Samples from this one to the next that runs a job: the next job tick while a frame's
    job is under way (for a frame of band blocks whose jobs are spread, the next tick whose
    credit runs one), else the next frame start, whose first job runs in its own sample.
    Audio thread, after this sample's job. */
template <int C, int N, bool unusedVariant> inline int FilterBankModuleDSP<C, N, unusedVariant>::samplesToNextJob() const noexcept
{
    const int mask = fftSize - 1;
    int toFrameStart = fftSize;
    for (int j = 0; j < 2; ++j)
    {
        const int position = (ringIndex + fftSize + (j - 1) * hopSize) & mask;
        const int until = (fftSize - 1 - position) & mask;
        toFrameStart = std::min (toFrameStart, until == 0 ? fftSize : until);
    }
    if (jobFrame < 0)
        return toFrameStart;
    int ticks = 1;
    if (gainMovesPaced && frameStage[jobFrame] == 1 && ! jobSummed)
    {
        const int owed = bandJobSpread.ticks - bandJobCredit;
        ticks = std::max (1, (owed + bandJobSpread.jobs - 1) / std::max (1, bandJobSpread.jobs));
    }
    return std::min (toFrameStart, jobPeriod - jobClock + (ticks - 1) * jobPeriod);
}

/** Whether a job ran, or runs, less than a host block's span of samples from this one. */
template <int C, int N, bool unusedVariant>
inline bool FilterBankModuleDSP<C, N, unusedVariant>::jobWithinHostBlock() const noexcept
{
    const int sinceJob = (ringIndex - lastJobRing) & (fftSize - 1);
    return sinceJob < splitBudgetSamples || samplesToNextJob() < splitBudgetSamples;
}

/** Once a paced split has made the blocks of `made` for every lane of slot. Where every
    band left in the slot's sum waits to be split (a preset, an A/B switch, a range
    change), the bands are only marked as made: the sum stays whole and is read as before,
    since none of them moves until it is out of every sum, and once the last of them is
    made the slot turns into band blocks without a band's share taken out of its sum or
    read on its own meanwhile. Otherwise the bands (and any made ahead) leave the sum now. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::finishPacedSplit (int slot, std::uint32_t made) noexcept
{
    const auto s = (std::size_t) slot;
    const std::uint32_t inSum = blockSlots.bandsInSum (slot);
    std::uint32_t& madeAhead = blockSlots.preparedBands[s];
    if ((inSum & ~pendingMoves) == 0 && blockSlots.deferredBands (s) == 0)
    {
        madeAhead |= made;
        if ((inSum & ~madeAhead) != 0)
            return;
        // Once the slot turns, every band is read on its own on every sample: a host block's
        // span later, the host block of this last transform does not hold those reads too.
        const int wait = splitBudget().turnDelay();
        if (wait > 0)
        {
            slotTurning = SlotTurning { slot, wait };
            return;
        }
    }
    takeSplitBandsOut (slot, made | (madeAhead & inSum));
}

/** Turns the slot whose every band a paced split made into band blocks, once its delay
    (see finishPacedSplit()) is over and if its sum still holds only bands made meanwhile. */
template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::stepSlotTurning() noexcept
{
    if (--slotTurning.samplesLeft > 0)
        return;
    const int slot = slotTurning.slot;
    slotTurning = SlotTurning {};
    const std::uint32_t inSum = blockSlots.bandsInSum (slot);
    const std::uint32_t made = blockSlots.preparedBands[(std::size_t) slot] & inSum;
    if (blockSlots.summed[(std::size_t) slot] && made != 0 && (inSum & ~made) == 0)
        takeSplitBandsOut (slot, made);
}

// Deferred splits. When gains move, the two frames being read must have the moved bands
// split off their sums at once, but the frame in flight is not read before the next
// frame starts: its changed bands are deferred and split a few pairs per sample, paced
// to be done within the bridge's length of samples of its first read. Until a deferred
// band is split, its change of gain reaches the output through the bridge (see
// BandBridge). So when every gain moves at once, only two frames' split falls on one
// sample rather than three.

/** Samples, from this one on, within which the deferred bands of slot must be split:
    to the end of the bridge of its first read positions. Audio thread, after the frame
    starts of this sample. */
template <int C, int N, bool unusedVariant>
inline int FilterBankModuleDSP<C, N, unusedVariant>::samplesBeforeBridgeEnds (int slot) const noexcept
{
    const int position = readPositionOfSlot (slot);
    if (position >= 0)
        return bridge.length() - position;
    // The frame in flight is first read when the frame read furthest along starts again.
    const auto positions = readPositionsOfFramesBeingRead();
    return fftSize - std::max (positions[0], positions[1]) + bridge.length();
}

/** Splits this sample's share of every slot's deferred bands: as late as one pair per
    sample allows (see samplesBeforeBridgeEnds()), all of them in the last sample, so
    that the frame in flight's split falls at least the bridge's length − pairs samples
    after the split of the frames being read. Audio thread. */
template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::splitDeferredBands() noexcept
{
    // Called every sample; deferred bands exist only for a few samples after a gain
    // moves, so the steady state leaves at once.
    for (std::uint32_t slots = blockSlots.slotsWithDeferredBands(); slots != 0; slots &= slots - 1)
    {
        const int slot = __builtin_ctz (slots);
        const auto s = (std::size_t) slot;
        const int left = samplesBeforeBridgeEnds (slot);
        const int pairs = (countSetBits (blockSlots.deferredBands (s)) + 1) / 2;
        const int pairsNow = left <= 1 ? pairs : std::max (0, pairs - (left - 1));
        if (pairsNow == 0)
            continue;
        std::uint32_t now = 0, rest = blockSlots.deferredBands (s);
        for (int i = 0; i < 2 * pairsNow && rest != 0; ++i)
        {
            now |= rest & (~rest + 1u);
            rest &= rest - 1;
        }
        blockSlots.setDeferredBands (slot, rest);
        splitBands (slot, now);
    }
}

/** Adds to out (one value per lane) what the deferred bands of slot would add at read
    position p with their gains moved: Σ (gain − baked gain) × band value, each band
    value the direct convolution of the frame's input with the band's kernel up to p. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::addBridge (int slot, int p, int lanes, float* out) noexcept
{
    const auto s = (std::size_t) slot;
    if (p >= bridge.length())
        return;
    bridge.clearKernel (p);
    for (std::uint32_t rest = blockSlots.deferredBands (s); rest != 0; rest &= rest - 1)
    {
        const int k = __builtin_ctz (rest);
        bridge.addToKernel (summedGains[(std::size_t) k] - blockSlots.gains[s][(std::size_t) k], kernels.active().head (k), p);
    }
    for (int c = 0; c < lanes; ++c)
        out[c] += bridge.apply (frameBuffers[blockSlots.input[s] + (std::size_t) (4 * c)].get(), p);
}
