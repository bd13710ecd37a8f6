#pragma once

#include <algorithm>
#include <vector>

/** A plain power-of-two ring of floats, written downwards: after a push the newest
    value is at writeIndex, the one pushed k values earlier at (writeIndex + k) & mask. */
struct SampleRing
{
    /** Resizes to a power of two and clears every entry. Allocates: prepare only. */
    void resizeAndClear (int powerOfTwoLength)
    {
        buffer.assign ((size_t) std::max (powerOfTwoLength, 1), 0.0f);
        mask = (int) buffer.size() - 1;
        writeIndex &= mask;
        readIndex &= mask;
    }

    void push (float v) noexcept
    {
        writeIndex = (writeIndex - 1) & mask;
        buffer[(size_t) writeIndex] = v;
    }

    float at (int index) const noexcept { return buffer[(size_t) (index & mask)]; }

    std::vector<float> buffer = std::vector<float> (1, 0.0f);
    int writeIndex = 0;
    int mask = 0;
    int readIndex = 0;
};
