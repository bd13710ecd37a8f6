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
        heldBands = 0;
        movingBands = 0;
        restingRelease = std::numeric_limits<std::int64_t>::max();
        nextRelease = std::numeric_limits<std::int64_t>::max();
    }

    /** The bands that count as moving at sample `now` (a count of samples that only grows),
        given the bands whose ramps move at that sample. */
    std::uint32_t update (std::uint32_t rampsMoving, std::int64_t now) noexcept
    {
        rampsMoving &= allBands;
        // A band's last move is written when it stops moving: while a preset's gains all
        // ramp, that is once per band rather than once per band and sample.
        for (std::uint32_t rest = movingBands & ~rampsMoving; rest != 0; rest &= rest - 1)
            lastMovedAt[(std::size_t) __builtin_ctz (rest)] = lastUpdate;
        const std::uint32_t restingBefore = heldBands & ~movingBands;
        movingBands = rampsMoving;
        lastUpdate = now;

        // Before the earliest release every band held stays held, and the bands resting
        // since the last call keep their releases: only the bands that stopped moving now
        // can bring the next one forward. From the earliest release on, or once a resting
        // band moves again, each held band is looked at again.
        const bool releaseDue = now >= nextRelease;
        std::uint32_t resting = heldBands & ~rampsMoving;
        heldBands |= rampsMoving;
        const bool restingKept = ! releaseDue && (restingBefore & rampsMoving) == 0;
        if (! restingKept)
            restingRelease = std::numeric_limits<std::int64_t>::max();
        for (std::uint32_t rest = restingKept ? resting & ~restingBefore : resting; rest != 0; rest &= rest - 1)
        {
            const int k = __builtin_ctz (rest);
            const std::int64_t release = lastMovedAt[(std::size_t) k] + holdSamples;
            if (releaseDue && now >= release)
                heldBands &= ~(1u << k);
            else
                restingRelease = std::min (restingRelease, release);
        }
        nextRelease = std::min (rampsMoving != 0 ? now + holdSamples : std::numeric_limits<std::int64_t>::max(), restingRelease);
        return heldBands;
    }

    /** True at the first sample at which a held band is to be released: the owner asks
        update() again then, even when no ramp moves. */
    bool isReleaseDue (std::int64_t now) const noexcept { return now >= nextRelease; }

private:
    static constexpr std::int64_t never = std::numeric_limits<std::int64_t>::min();

    static constexpr std::uint32_t allBands = N >= 32 ? ~0u : (1u << N) - 1u;

    // Each band's last move, written once it stops (see update()).
    std::array<std::int64_t, (std::size_t) N> lastMovedAt {};
    // The bands the last update() returned, and those whose ramps moved at it.
    std::uint32_t heldBands = 0, movingBands = 0;
    std::int64_t lastUpdate = never;
    // The earliest release of the held bands that did not move at the last update().
    std::int64_t restingRelease = std::numeric_limits<std::int64_t>::max();
    std::int64_t nextRelease = std::numeric_limits<std::int64_t>::max();
    int holdSamples = 1;
};
