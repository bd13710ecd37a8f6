#pragma once

// FilterBankModuleDSP's definitions of its reads: the read plan of each sample, the band outputs
// gathered through tiles or band by band, and the sums read from summed frames. Included by
// FilterBankModuleDSP.h only, after the class, which declares every member defined here.

template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::readBands (float* output) noexcept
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
    readTileStale = true;
}

template <int C, int N, bool unusedVariant>
inline const typename FilterBankModuleDSP<C, N, unusedVariant>::ReadPlan&
FilterBankModuleDSP<C, N, unusedVariant>::currentReadPlan() noexcept
{
    if (readPlanStale || readPlan.storage != summedMemory || readPlan.lanesInUse != numLanesInUse
        || readPlan.lanesTransformed != numLanes || readPlan.activeBands != numActiveBands)
        gatherReadPlan();
    return readPlan;
}

template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::gatherReadPlan() noexcept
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

template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::updateOutputMask (int lanes, int bands) noexcept
{
    for (int c = 0; c < C; ++c)
        for (int k = 0; k < N; ++k)
            outputMask[(std::size_t) (c * N + k)] = c < lanes && k < bands ? ~0u : 0u;
    outputMaskLanes = lanes;
    outputMaskBands = bands;
}

template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::loadReadTile (int readPosition, int lanes) noexcept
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

template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::pointFrameColumns (int j) noexcept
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

template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::transposeTile (TileVector& v0, TileVector& v1, TileVector& v2,
                                                                     TileVector& v3, TileVector& v4, TileVector& v5,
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
