#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

/** Which band gains count as moving for the filter bank's summed frames: a gain whose ramp
    is under way, and one that landed less than holdSamples ago.

    A host's automation gives a band a new target in every block, and the ramp lands within
    a few samples of it. Taken sample by sample, the band would count as settled for the
    rest of each block: the frames made then sum it at its landed gain (the bank weighs
    every band's kernel again for those gains), and the next block's move splits it off
    them again. Held for longer than the gaps between automation steps, the band stays out
    of the sums for as long as it is automated and costs only its own transforms; once it
    rests it rejoins the sums after holdSamples.

    The hold counts samples, never blocks, so the bank sees the same masks at the same
    samples however a host cuts its audio. Audio thread; nothing allocates. */
template <int N> class MovingBandHold
{
    static_assert (N >= 1 && N <= 32, "one bit per band");

public:
    /** The hold in samples (1 or more); forgets every band that moved. Before play or on
        reset. */
    void prepare (int samples) noexcept
    {
        holdSamples = samples < 1 ? 1 : samples;
        forget();
    }

    /** Every band counts as settled from now on. */
    void forget() noexcept
    {
        lastMovedAt.fill (never);
        nextRelease = std::numeric_limits<std::int64_t>::max();
    }

    /** The bands that count as moving at sample `now` (a count of samples that only grows),
        given the bands whose ramps move at that sample. */
    std::uint32_t update (std::uint32_t rampsMoving, std::int64_t now) noexcept
    {
        std::uint32_t held = 0;
        nextRelease = std::numeric_limits<std::int64_t>::max();
        for (int k = 0; k < N; ++k)
        {
            auto& moved = lastMovedAt[(std::size_t) k];
            if (((rampsMoving >> k) & 1u) != 0)
                moved = now;
            if (moved != never && now - moved < holdSamples)
            {
                held |= 1u << k;
                nextRelease = std::min (nextRelease, moved + holdSamples);
            }
        }
        return held;
    }

    /** True at the first sample at which a held band is to be released: the owner asks
        update() again then, even when no ramp moves. */
    bool isReleaseDue (std::int64_t now) const noexcept { return now >= nextRelease; }

private:
    static constexpr std::int64_t never = std::numeric_limits<std::int64_t>::min();

    std::array<std::int64_t, (std::size_t) N> lastMovedAt {};
    std::int64_t nextRelease = std::numeric_limits<std::int64_t>::max();
    int holdSamples = 1;
};
