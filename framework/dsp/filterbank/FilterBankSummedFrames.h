#pragma once

// FilterBankModuleDSP's definitions of its summed frames: the gained sum of the bands made per
// frame from one combined weight, and the bands turned back into band blocks of their own.
// Included by FilterBankModuleDSP.h only, after the class, which declares every member defined
// here.

template <int C, int N, bool unusedVariant>
inline std::size_t FilterBankModuleDSP<C, N, unusedVariant>::summedStorageFloats() const noexcept
{
    const auto time = EngineSignalPool::alignedLength ((std::size_t) fftSize);
    const auto spectrum = EngineSignalPool::alignedLength ((std::size_t) fftSize + 2);
    return (std::size_t) laneCapacity * 4 * (time + spectrum) + 3 * spectrum;
}

template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::setSummedStorage (float* memory) noexcept
{
    if (memory == nullptr)
        convertSummedToBands();
    // A weight made ahead in storage that moved is made again.
    if (memory != summedMemory)
        dropWeightsAhead();
    summedMemory = memory;
}

template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::setSummedGains (const float* gains, bool allowSumming,
                                                                      std::uint32_t bandsOnTheMove) noexcept
{
    if (bandsOnTheMove != movingBands)
        weightsAheadMayHaveChanged();
    movingBands = bandsOnTheMove;
    if (std::memcmp (gains, summedGains.data(), sizeof (float) * (std::size_t) N) != 0)
    {
        // A weight under way for the gains before is dropped: one is made again once the
        // gains have rested (see startWeightsAhead()).
        dropWeightsAhead();
        gainsChangedRing = ringIndex;
        gainsAtRest = false;
        std::memcpy (summedGains.data(), gains, sizeof (float) * (std::size_t) N);
        for (int slot = 0; slot < 4; ++slot)
            if (blockSlots.summed[(std::size_t) slot] && isLiveSlot (slot))
                splitChangedBands (slot);
    }
    const bool allowed = allowSumming && summedMemory != nullptr;
    if (allowed != summingAllowed)
        weightsAheadMayHaveChanged();
    summingAllowed = allowed;
}

template <int C, int N, bool unusedVariant>
inline bool FilterBankModuleDSP<C, N, unusedVariant>::processSampleSummed (const float* input, float* bands, float* sums) noexcept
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

template <int C, int N, bool unusedVariant>
inline std::uint32_t FilterBankModuleDSP<C, N, unusedVariant>::bandsHeldByReadFrames() const noexcept
{
    std::uint32_t held = 0;
    for (const int slot : frameBlockSlot)
        held |= blockSlots.bandsInBlocks (slot);
    return held & activeBandBits();
}

template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::setHostBlockSize (int samples) noexcept
{
    splitBudgetSamples = samples <= 0 ? 64 : std::clamp (samples, 16, 4096);
    bridge.setHostBlock (fftSize, splitBudgetSamples, N);
}

template <int C, int N, bool unusedVariant>
inline bool FilterBankModuleDSP<C, N, unusedVariant>::isReadingSummedFrames() const noexcept
{
    return blockSlots.summed[(std::size_t) frameBlockSlot[0]] || blockSlots.summed[(std::size_t) frameBlockSlot[1]]
           || blockSlots.summed[(std::size_t) nextBlockSlot] || jobSummed;
}

template <int C, int N, bool unusedVariant>
inline float* FilterBankModuleDSP<C, N, unusedVariant>::slotSpectrum (int lane, int slot) const noexcept
{
    const auto time = EngineSignalPool::alignedLength ((std::size_t) fftSize);
    const auto spectrum = EngineSignalPool::alignedLength ((std::size_t) fftSize + 2);
    return summedMemory + (std::size_t) (lane * 4 + slot) * (time + spectrum);
}

template <int C, int N, bool unusedVariant>
inline float* FilterBankModuleDSP<C, N, unusedVariant>::summedBlock (int lane, int slot) const noexcept
{
    return slotSpectrum (lane, slot) + EngineSignalPool::alignedLength ((std::size_t) fftSize + 2);
}

template <int C, int N, bool unusedVariant> inline float* FilterBankModuleDSP<C, N, unusedVariant>::summedScratch() const noexcept
{
    return slotSpectrum (laneCapacity, 0) + EngineSignalPool::alignedLength ((std::size_t) fftSize + 2);
}

template <int C, int N, bool unusedVariant> inline float* FilterBankModuleDSP<C, N, unusedVariant>::spareWeights() const noexcept
{
    return slotSpectrum (laneCapacity, 0) + 2 * EngineSignalPool::alignedLength ((std::size_t) fftSize + 2);
}

/** At a job tick while the gains offered may still come to rest: once they have rested
    nearly a frame, looks at the weight to make ahead (startWeightsAhead()) and has nothing
    more to do. */
template <int C, int N, bool unusedVariant> void FilterBankModuleDSP<C, N, unusedVariant>::checkGainsAtRest() noexcept
{
    const int rested = (ringIndex - gainsChangedRing) & (fftSize - 1);
    if (! gainsAtRest && rested >= fftSize - 2 * jobPeriod)
    {
        gainsAtRest = true;
        weightsAheadDirty = true;
    }
    if (weightsAheadDirty && gainsAtRest && summedMemory != nullptr)
        startWeightsAhead();
    weightsAheadActive = ! gainsAtRest || weightsAheadDirty;
}

/** Once the gains offered have rested nearly a frame: starts making the combined weight of
    the gains the next summed frame would sum with, unless the summed weight already is it.
    The owner holds bands that moved apart for longer than that (two frames), and gains
    that move again sooner (automation, a new target each block up to two hops) never
    start one, so the steps of automation cost nothing here. */
template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::startWeightsAhead() noexcept
{
    weightsAheadDirty = false;
    // The weight of the frames summed once the owner lets the bands it holds apart go:
    // every band at its gain (but those no frame can sum).
    const std::uint32_t apart = bandsKeptApart();
    const auto gains = gainsSummedWithout (apart & ~movingBands);
    if (! summedWeightsStale && gains == weightGains)
    {
        weightsAheadBand = -1;
        return;
    }
    if (weightsAheadBand >= 0 && gains == weightsAheadGains)
        return;
    weightsAheadGains = gains;
    weightsAheadBand = 0;
    weightsAheadOffset = 0;
}

/** Where gains differs from the summed weight's gains only in a band or two it leaves out
    (a gain that starts to move alone is kept apart from the next frame on): takes their
    shares out of the weight, rather than computing it whole, and returns true. */
template <int C, int N, bool unusedVariant>
inline bool
FilterBankModuleDSP<C, N, unusedVariant>::takeBandsOutOfWeights (const std::array<float, (std::size_t) N>& gains) noexcept
{
    if (summedWeightsStale)
        return false;
    const std::uint32_t differ = bandsThatDiffer<N> (gains.data(), weightGains.data());
    if (countSetBits (differ) > 2)
        return false;
    for (std::uint32_t rest = differ; rest != 0; rest &= rest - 1)
        if (gains[(std::size_t) __builtin_ctz (rest)] != 0.0f)
            return false;
    const int floats = fftSize + 2;
    float* weights = summedWeights();
    for (std::uint32_t rest = differ & activeBandBits(); rest != 0; rest &= rest - 1)
    {
        const int k = __builtin_ctz (rest);
        // w − g × k is w + (−g) × k, to the bit.
        RealFft::addScaled (activeKernel (k), -weightGains[(std::size_t) k], weights, floats);
    }
    weightGains = gains;
    return true;
}

/** A slice of the weight made ahead, band by band in the order computeSummedWeights() adds
    them, so that both make the same weight: about as much work a sample as a sample's
    reads, where the whole weight would cost a job several transforms' worth. */
template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::stepWeightsAhead() noexcept
{
    if (weightsAheadReady() || summedMemory == nullptr)
        return;
    constexpr int slice = 256;
    const int floats = fftSize + 2;
    float* weights = weightsAhead();
    if (weightsAheadBand == 0 && weightsAheadOffset == 0)
        std::fill (weights, weights + floats, 0.0f);
    const int k = weightsAheadBand;
    const int end = std::min (floats, weightsAheadOffset + slice);
    RealFft::addScaled (activeKernel (k) + weightsAheadOffset, weightsAheadGains[(std::size_t) k], weights + weightsAheadOffset,
                        end - weightsAheadOffset);
    weightsAheadOffset = end < floats ? end : 0;
    if (end == floats)
        ++weightsAheadBand;
}

/** Bits of the active bands. */
template <int C, int N, bool unusedVariant>
inline std::uint32_t FilterBankModuleDSP<C, N, unusedVariant>::activeBandBits() const noexcept
{
    const int bands = std::clamp (numActiveBands, 0, N);
    return bands >= 32 ? ~0u : (1u << bands) - 1u;
}

/** The bands a frame summed from now on gives blocks of their own: those whose gains
    move, and, from the highest band down, as many others as the sum of one frame cannot
    take (see summableBands()). Every active band when the frame cannot sum at all. */
template <int C, int N, bool unusedVariant>
inline std::uint32_t FilterBankModuleDSP<C, N, unusedVariant>::bandsKeptApart() const noexcept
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
template <int C, int N, bool unusedVariant>
inline bool FilterBankModuleDSP<C, N, unusedVariant>::summingWithBandsApartPays (std::uint32_t apart) const noexcept
{
    if (apart == 0)
        return true;
    const int pairsApart = (countSetBits (apart) + 1) / 2;
    return 1 + pairsApart < (std::clamp (numActiveBands, 0, N) + 1) / 2;
}

/** The gains a frame sums with: the owner's latest, 0 for the bands kept apart. */
template <int C, int N, bool unusedVariant>
inline std::array<float, (std::size_t) N>
FilterBankModuleDSP<C, N, unusedVariant>::gainsSummedWithout (std::uint32_t apart) const noexcept
{
    auto gains = summedGains;
    for (int k = 0; k < N; ++k)
        if (((apart >> k) & 1u) != 0)
            gains[(std::size_t) k] = 0.0f;
    return gains;
}

/** The combined weight Σ gain_k × kernel_k over the active bands, for gains (kept in
    weightGains). */
template <int C, int N, bool unusedVariant>
inline void
FilterBankModuleDSP<C, N, unusedVariant>::computeSummedWeights (const std::array<float, (std::size_t) N>& gains) noexcept
{
    weightGains = gains;
    const int floats = fftSize + 2;
    float* weights = summedWeights();
    std::fill (weights, weights + floats, 0.0f);
    for (int k = 0; k < std::clamp (numActiveBands, 0, N); ++k)
        RealFft::addScaled (activeKernel (k), gains[(std::size_t) k], weights, floats);
    summedWeightsStale = false;
}

/** One step of a summed frame, one inverse transform per job as the band jobs do: per
    lane first the sum (keeping the frame spectrum for a later return to bands, weighting
    it with the combined weight and transforming it back), then the blocks of the bands
    kept apart, two at a time. */
template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::runSummedJob (int g) noexcept
{
    const int lanes = std::clamp (numLanes, 0, laneCapacity);
    const auto slot = (std::size_t) nextBlockSlot;
    const std::uint32_t apart = blockSlots.splitBands[slot];
    int& lane = frameLane[g];
    int& step = inverseProgress[g];
    if (lane == 0 && step == 0)
    {
        // Every lane of the frame uses one weight; the slot remembers its gains.
        const auto gains = gainsSummedWithout (apart);
        if (summedWeightsStale || weightGains != gains)
        {
            if (weightsAheadReady() && weightsAheadGains == gains)
            {
                weightsSwapped = ! weightsSwapped;
                weightGains = gains;
                summedWeightsStale = false;
            }
            else if (! takeBandsOutOfWeights (gains))
            {
                computeSummedWeights (gains);
                ++wholeWeightComputations;
            }
            weightsAheadBand = -1;
        }
        blockSlots.gains[slot] = weightGains;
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
    if (advanceJob (g, step, 1, 1 + (countSetBits (apart) + 1) / 2, lanes))
    {
        jobSummed = false;
        blockSlots.summed[slot] = true;
        blockSlots.summedBands[slot] = std::clamp (numActiveBands, 0, N);
        readPlanStale = true;
        // Gains that moved while the frame was under way.
        splitChangedBands (nextBlockSlot);
    }
}

/** The blocks of pair `pair` of the bands apart (the bands of its set bits in rising
    order, two per pair; the last may be alone), lane c of slot, from the spectrum. A
    band alone is made for lanes c and c + 1 at once from lane c + 1's spectrum
    (nextLaneSpectrum, null when c is the last lane) and left out at lane c + 1. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::transformPairApart (int slot, int c, std::uint32_t apart, int pair,
                                                                          const float* spectrum,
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

template <int C, int N, bool unusedVariant>
inline bool FilterBankModuleDSP<C, N, unusedVariant>::isLiveSlot (int slot) const noexcept
{
    return slot == frameBlockSlot[0] || slot == frameBlockSlot[1] || slot == nextBlockSlot;
}

/** Band k of slot as the band blocks of lanes c and c + 1, from their spectra, in one
    paired transform: a band without a partner band costs half a transform per lane.
    Nothing for an odd lane c (lane c − 1 made its block); lane c alone when
    nextLaneSpectrum is null (c is the last lane). */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::transformBandOfLanePair (int slot, int k, int c, const float* spectrum,
                                                                               const float* nextLaneSpectrum) noexcept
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
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::transformBand (int slot, int k, int c, const float* spectrum) noexcept
{
    float* scratch = summedScratch();
    RealFft::multiply (spectrum, activeKernel (k), scratch, fftSize + 2, 1.0f / (float) fftSize);
    fftPlan->backward (scratch, bandBlocks[blockIndex (c, slot, k)].get());
    ++inverseTransforms;
}

/** Band blocks of slot from the spectra (one per lane held), for the first `bands` bands. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::transformBands (int slot, int bands, const float* const* spectra) noexcept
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
    blockSlots.validBands[(std::size_t) slot] = bands;
    readPlanStale = true;
}

/** Turns every summed frame that is read or waits to be read, and a summed frame under
    way, into band blocks now, with the active kernels; drops older summed frames. */
template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::convertSummedToBands() noexcept
{
    pacedSplit = PacedSplit {};
    if (! isReadingSummedFrames())
    {
        blockSlots.summed.fill (false);
        blockSlots.preparedBands.fill (0);
        return;
    }

    std::array<const float*, (std::size_t) C> spectra {};
    const int lanes = std::clamp (numLanes, 0, laneCapacity);
    for (int slot = 0; slot < 4; ++slot)
    {
        const bool live = slot == frameBlockSlot[0] || slot == frameBlockSlot[1] || slot == nextBlockSlot;
        if (blockSlots.summed[(std::size_t) slot] && live)
        {
            const int bands = blockSlots.summedBands[(std::size_t) slot];
            for (int k = 0; k < bands; ++k)
                if (((blockSlots.splitBands[(std::size_t) slot] >> k) & 1u) == 0)
                    for (int c = 0; c < lanes; ++c)
                        transformBand (slot, k, c, slotSpectrum (c, slot));
            blockSlots.validBands[(std::size_t) slot] = bands;
        }
        blockSlots.summed[(std::size_t) slot] = false;
        blockSlots.splitBands[(std::size_t) slot] = 0;
        blockSlots.preparedBands[(std::size_t) slot] = 0;
        blockSlots.setDeferredBands (slot, 0);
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
    tile.markStale();
}
