#pragma once

#include "AlignedBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

/** The filter bank's bridge over deferred splits. When gains move, the frame in flight has
    its changed bands split off its sum a few pairs per sample, paced to be done within
    length() samples of its first read. Until a deferred band is split, its change of gain
    reaches the output through this bridge: the first read positions p of a block are the
    convolution of the frame's first p + 1 input samples with the first p + 1 kernel taps,
    a short sum while p is small.

    Holds the bridge's length, the kernel taps the kernel sets keep for it, and the combined
    kernel of the bands bridged at one read position. prepare(), allocate() and release()
    belong to the owner's prepare; the rest to the audio thread, allocating nothing. */
class BandBridge
{
public:
    /** Read positions bridged at the least, and the most taps a kernel set keeps. */
    static constexpr int shortLength = 128;
    static constexpr int maxLength = 512;

    /** The most read positions a frame of n points may bridge: 128 (a quarter frame below
        512 points), and from 4096 points a sixteenth frame up to 512, so that the long frames
        of high rates can bridge past a host block of a few hundred samples. */
    static int capacityFor (int n) noexcept { return std::min (n / 4, std::clamp (n / 16, shortLength, maxLength)); }

    /** The bridge for frame length n, host blocks of hostBlock samples and at most maxBands
        bands: just long enough that the frame in flight's split, paced to its end, leaves
        the host block of the move (hostBlock ≤ length − pairs for every pair count), where
        the frame can bridge that far; 128 otherwise, which short blocks leave already. A
        longer bridge than needed only costs: it is a direct convolution that grows with the
        read position. */
    static int lengthFor (int n, int hostBlock, int maxBands) noexcept
    {
        const int capacity = capacityFor (n);
        const int needed = hostBlock + (maxBands + 1) / 2;
        return std::min (capacity, needed <= capacity ? std::max (needed, shortLength) : shortLength);
    }

    /** What bridging read positions from … to − 1 of a frame with `bands` deferred bands
        over `lanes` lanes weighs against the split budget (quarters of 5.3 µs, rounded up):
        each position p combines the bands' first p + 1 taps and convolves every lane with
        them. Timed sample by sample after a move at 8192 points: about 0.1 ns a band's tap
        and 0.8 ns a lane's, set here half as much again. */
    static int work (int bands, int lanes, int from, int to) noexcept
    {
        const double taps = 0.5 * ((double) to * (to + 1) - (double) from * (from + 1));
        const double nanoseconds = taps * (0.15 * bands + 1.2 * lanes);
        return (int) std::ceil (nanoseconds / 1325.0);
    }

    /** Sets capacity and length for frame length n, hostBlock and maxBands (see lengthFor()). */
    void prepare (int n, int hostBlock, int maxBands) noexcept
    {
        taps = capacityFor (n);
        positions = lengthFor (n, hostBlock, maxBands);
    }

    /** A new host block size at frame length n: the length changes, the capacity stays. */
    void setHostBlock (int n, int hostBlock, int maxBands) noexcept { positions = lengthFor (n, hostBlock, maxBands); }

    void allocate() { kernel.allocate ((std::size_t) taps); }
    void release() noexcept { kernel.release(); }

    /** Read positions bridged. */
    int length() const noexcept { return positions; }

    /** Kernel taps a kernel set keeps for the bridge at this frame length. */
    int capacity() const noexcept { return taps; }

    /** Starts the combined kernel of read position p: taps 0 … p at 0. */
    void clearKernel (int p) noexcept { std::fill (kernel.get(), kernel.get() + p + 1, 0.0f); }

    /** Adds gain × head (a band's causal kernel taps) to the combined kernel, taps 0 … p. */
    void addToKernel (float gain, const float* head, int p) noexcept
    {
        float* combined = kernel.get();
        for (int q = 0; q <= p; ++q)
            combined[q] += gain * head[q];
    }

    /** The combined kernel applied to input x at read position p. */
    float apply (const float* x, int p) const noexcept { return dot (x, kernel.get(), p); }

private:
    static constexpr int vectorLength = 8;
    typedef float Vector __attribute__ ((vector_size (vectorLength * sizeof (float))));

    /** Σ x[m] × kernel[p − m] for m = 0 … p, in vectorLength running sums (one vector) that
        are added up at the end: one running sum would make every product wait for the last,
        and a long bridge convolves hundreds of taps per lane and sample. Never inlined: its
        vector would have every read of the bank's samples align its stack for a bridge that
        runs only for a few samples after a move. */
    __attribute__ ((noinline)) static float dot (const float* x, const float* kernel, int p) noexcept
    {
        Vector sums {};
        int m = 0;
        for (; m + vectorLength <= p + 1; m += vectorLength)
        {
            Vector signal, taps;
            std::memcpy (&signal, x + m, sizeof (Vector));
            std::memcpy (&taps, kernel + p - m - (vectorLength - 1), sizeof (Vector));
            sums += signal * __builtin_shufflevector (taps, taps, 7, 6, 5, 4, 3, 2, 1, 0);
        }
        float value = ((sums[0] + sums[1]) + (sums[2] + sums[3])) + ((sums[4] + sums[5]) + (sums[6] + sums[7]));
        for (; m <= p; ++m)
            value += x[m] * kernel[p - m];
        return value;
    }

    int positions = 0;
    int taps = 0;
    AlignedBuffer kernel;
};
