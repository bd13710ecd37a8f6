#pragma once

// FilterBankModuleDSP's definitions of its reads: the read plan of each sample, the band outputs
// gathered through tiles or band by band, and the sums read from summed frames. Included by
// FilterBankModuleDSP.h only, after the class, which declares every member defined here.

/** The band outputs of this sample, lane-major: the sum over both frames of the block
    value at the frame's read position, for the bands its slot holds, masked to the
    active bands and lanes in use and scaled by the fade gain.

    The values come from the read tile (see BandReadTile). */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::readBands (float* output) noexcept
{
    tile.read ((ringIndex + 1) & (fftSize - 1), fftSize, hopSize, std::clamp (numLanesInUse, 0, laneCapacity),
               std::clamp (numActiveBands, 0, N), outputGain, output);
}

/** As readBands(), for the bands of the plan's held values only (the other outputs are
    left as they were), with the same sum per value; the tile is loaded again when
    readBands() next reads. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::readHeldBands (
    float* output, const typename FilterBankModuleDSP<C, N, unusedVariant>::ReadPlan& plan) noexcept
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
    tile.markStale();
}

/** The read plan of this sample, gathered again when something it depends on changed:
    the frames' slots and what they hold (readPlanStale), the summed storage, the lanes
    or the active bands. */
template <int C, int N, bool unusedVariant>
inline const typename FilterBankModuleDSP<C, N, unusedVariant>::ReadPlan&
FilterBankModuleDSP<C, N, unusedVariant>::currentReadPlan() noexcept
{
    if (readPlanStale || readPlan.storage != summedMemory || readPlan.lanesInUse != numLanesInUse
        || readPlan.lanesTransformed != numLanes || readPlan.activeBands != numActiveBands)
        gatherReadPlan();
    return readPlan;
}

template <int C, int N, bool unusedVariant> void FilterBankModuleDSP<C, N, unusedVariant>::gatherReadPlan() noexcept
{
    auto& plan = readPlan;
    plan.storage = summedMemory;
    plan.lanesInUse = numLanesInUse;
    plan.lanesTransformed = numLanes;
    plan.activeBands = numActiveBands;
    readPlanStale = false;

    const auto slot0 = (std::size_t) frameBlockSlot[0], slot1 = (std::size_t) frameBlockSlot[1];
    const bool summed0 = blockSlots.summed[slot0], summed1 = blockSlots.summed[slot1];
    plan.summed0 = summed0;
    plan.summed1 = summed1;

    plan.readsSums = summedMemory != nullptr && (summed0 || summed1);
    plan.sumLanes = std::max (0, std::min (std::clamp (numLanesInUse, 0, laneCapacity), numLanes));
    for (int c = 0; c < plan.sumLanes && plan.readsSums; ++c)
    {
        plan.sum0[(std::size_t) c] = summed0 ? summedBlock (c, (int) slot0) : tile.zero();
        plan.sum1[(std::size_t) c] = summed1 ? summedBlock (c, (int) slot1) : tile.zero();
    }

    plan.bandValuesRead = blockSlots.validBands[slot0] > 0 || blockSlots.validBands[slot1] > 0
                          || (summed0 && blockSlots.splitBands[slot0] != 0) || (summed1 && blockSlots.splitBands[slot1] != 0);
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
            plan.band0[entry] = tile.column (0, column);
            plan.band1[entry] = tile.column (1, column);
        }
    }
}

/** Points frame j's read columns at the blocks of its slot, band after band of each
    lane, and at the zero block for the bands the slot does not hold and for the padding.
    The slot's band count is final by then: a slot is taken for reading when a frame
    starts, and its job either finished before or is abandoned. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::pointFrameColumns (int j) noexcept
{
    readPlanStale = true;
    const int slot = frameBlockSlot[j];
    const int valid = std::clamp (blockSlots.validBands[(std::size_t) slot], 0, N);
    // A summed slot holds band blocks only for the bands split off its sum.
    const uint32_t split = blockSlots.summed[(std::size_t) slot] ? blockSlots.splitBands[(std::size_t) slot] : 0u;
    tile.pointColumns (j, &bandBlocks[blockIndex (0, slot, 0)], blockIndex (1, 0, 0), laneCapacity, valid, split);
}

/** Each lane's summed output of this sample: the summed frames' block values at their
    read positions, with the bridges of their deferred bands, scaled by the fade gain.
    The blocks come from the read plan, a frame that is not summed reading the zero block:
    (0 + frame 0's value) + frame 1's value, the same sum as adding the summed frames
    one by one. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::readSums (
    float* sums, const typename FilterBankModuleDSP<C, N, unusedVariant>::ReadPlan& plan) noexcept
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
    const bool bridging0 = plan.summed0 && blockSlots.deferredBands (frameBlockSlot[0]) != 0;
    const bool bridging1 = plan.summed1 && blockSlots.deferredBands (frameBlockSlot[1]) != 0;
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
