#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

/** What each slot of the filter bank's band blocks holds, as the slots rotate: the two
    frames being read and the one the jobs write each own one (a fourth stands by), and a
    slot is taken over by the next frame when that frame starts (startFrame()).

    A slot holds either band blocks (the first validBands bands) or a summed frame: the
    summed block of its first summedBands bands at the gains it was summed with, and blocks
    of its own for the bands split off that sum since. Audio thread. */
template <int N> struct BandBlockSlots
{
    static constexpr int count = 4;

    // Bands whose block result a slot holds, so that a band switched on later never reads
    // what an earlier layout left in the slot.
    std::array<int, count> validBands {};
    std::array<bool, count> summed {};
    std::array<int, count> summedBands {};
    // Per slot, the gains it was summed with and the bands split off its sum since.
    std::array<std::array<float, (std::size_t) N>, count> gains {};
    std::array<std::uint32_t, count> splitBands {};
    // Per summed slot, bands whose blocks a paced split has made while the slot's sum
    // still holds them: every band left in that sum waits to be split, so the sum is kept
    // whole and read as it is until the last of them is made, and then is no longer read
    // (see FilterBankModuleDSP::finishPacedSplit()).
    std::array<std::uint32_t, count> preparedBands {};
    // Per slot, the frame buffer (lane 0's; lane c's is 4 c further) that holds its input.
    std::array<std::size_t, count> input {};

    /** Every slot empty, none with deferred bands. */
    void reset() noexcept
    {
        validBands.fill (0);
        summed.fill (false);
        splitBands.fill (0);
        preparedBands.fill (0);
        deferred.fill (0);
        deferredSlots = 0;
    }

    /** Slot taken over by a frame that starts: it holds nothing yet. */
    void startFrame (int slot) noexcept
    {
        const auto s = (std::size_t) slot;
        validBands[s] = 0;
        summed[s] = false;
        splitBands[s] = 0;
        preparedBands[s] = 0;
        setDeferredBands (slot, 0);
    }

    /** The changed bands of slot whose split off its sum waits. */
    std::uint32_t deferredBands (std::size_t slot) const noexcept { return deferred[slot]; }

    void setDeferredBands (int slot, std::uint32_t bands) noexcept
    {
        deferred[(std::size_t) slot] = bands;
        const std::uint32_t bit = 1u << slot;
        deferredSlots = bands != 0 ? (deferredSlots | bit) : (deferredSlots & ~bit);
    }

    /** A bit per slot that has deferred bands, so that a look for them costs nothing while
        there are none. */
    std::uint32_t slotsWithDeferredBands() const noexcept { return deferredSlots; }

    /** Bands slot holds in its sum that no split has taken or will take out of it. */
    std::uint32_t bandsInSum (int slot) const noexcept
    {
        const auto s = (std::size_t) slot;
        if (! summed[s])
            return 0;
        const int bands = std::clamp (summedBands[s], 0, N);
        const std::uint32_t bandBits = bands >= 32 ? ~0u : (1u << bands) - 1u;
        return bandBits & ~splitBands[s] & ~deferred[s];
    }

    /** Bands whose values slot holds in blocks of their own. */
    std::uint32_t bandsInBlocks (int slot) const noexcept
    {
        const auto s = (std::size_t) slot;
        const int valid = std::clamp (validBands[s], 0, N);
        std::uint32_t held = valid >= 32 ? ~0u : (1u << valid) - 1u;
        if (summed[s])
            held |= splitBands[s];
        return held;
    }

private:
    std::array<std::uint32_t, count> deferred {};
    std::uint32_t deferredSlots = 0;
};
