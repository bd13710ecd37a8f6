#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/** What the two frames a filter bank reads hold, for its summed read: gathered when a frame
    starts, a band is split off a sum, a slot's blocks change, or the lanes, active bands or
    summed storage do (see FilterBankModuleDSP::currentReadPlan()), so that a sample reads
    its values with a load each, branching on no slot or mask. Up to heldCapacity bands per
    lane are read one by one. */
template <int C, int heldCapacity> struct BandReadPlan
{
    // Each lane's summed block of frame 0 and of frame 1; the zero block for a frame that is
    // not summed. Valid for the first sumLanes lanes while readsSums.
    std::array<const float*, (std::size_t) C> sum0 {}, sum1 {};
    // The held band values read one by one (while readsHeldBands): the output column and
    // the block of each frame, band by band, lane by lane.
    std::array<int, (std::size_t) (C* heldCapacity)> column {};
    std::array<const float*, (std::size_t) (C*heldCapacity)> band0 {}, band1 {};
    std::uint32_t heldBands = 0;
    int sumLanes = 0, heldValues = 0;
    // Whether each frame is summed, and what the read reads.
    bool summed0 = false, summed1 = false;
    bool readsSums = false, bandValuesRead = false, readsHeldBands = false;
    // What it was gathered for.
    const float* storage = nullptr;
    int lanesInUse = -1, lanesTransformed = -1, activeBands = -1;
};
