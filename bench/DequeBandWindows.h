#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

/** The engine's former band windows, kept to measure against: every band's monotonic deque lives
    in one block of values and one block of stamps, with the bands' ring positions in small
    lane arrays. Gives exactly what N separate LookAheadWindow objects would (the same pops,
    the same expiry of one old entry per push after a window shrinks), while one call walks
    every band without a pointer chase or a call per band, and values take four bytes.

    Both blocks are zeroed when built, so every page is in memory before the audio thread
    first pushes. push() runs on the audio thread and never allocates. */
template <int N> class DequeBandWindows
{
public:
    /** capacity: the largest window length; numEntries: ring size per band, a power of two
        greater than capacity. Every window starts empty with its length at capacity. */
    DequeBandWindows (std::uint32_t windowCapacity, std::uint32_t numEntries)
        : values (std::make_unique<float[]> ((std::size_t) N * numEntries)),
          stamps (std::make_unique<std::uint32_t[]> ((std::size_t) N * numEntries)), mask (numEntries - 1),
          capacity (windowCapacity)
    {
        windowLength.fill (windowCapacity);
    }

    /** Band's window length W = min (capacity, n). Entries that are now too old leave one
        per later push. */
    void setWindowLength (int band, std::uint32_t n) noexcept { windowLength[(std::size_t) band] = n < capacity ? n : capacity; }

    std::uint32_t getWindowLength (int band) const noexcept { return windowLength[(std::size_t) band]; }
    std::uint32_t getCapacity() const noexcept { return capacity; }
    std::uint32_t getNumEntries() const noexcept { return mask + 1; }

    /** Pushes in[b] as band b's newest value and writes the largest of its last W values to
        maxima[b], for the bands below numBands; the others are left alone. */
    void push (const float* in, float* maxima, int numBands) noexcept
    {
        const std::size_t stride = (std::size_t) mask + 1;
        for (int b = 0; b < numBands; ++b)
        {
            const auto lane = (std::size_t) b;
            float* v = values.get() + lane * stride;
            std::uint32_t* s = stamps.get() + lane * stride;
            const float x = in[b];
            std::uint32_t first = front[lane];
            std::uint32_t end = back[lane];

            // Entries no larger than the newest can never be the maximum again. An equal
            // newest value keeps the older entry, which expires first.
            if (first != end && x > v[(end - 1) & mask])
            {
                --end;
                while (first != end && v[(end - 1) & mask] <= x)
                    --end;
            }

            const std::uint32_t stamp = stampCounter[lane];
            v[end & mask] = x;
            s[end & mask] = stamp;
            // The front's value and stamp are kept beside the ring, so the usual push
            // reads neither back from it; they change when the deque was emptied above
            // or the front expires below.
            if (first == end)
            {
                frontValue[lane] = x;
                frontStamp[lane] = stamp;
            }
            ++end;

            // Stamps are compared by their distance, so the age stays right when the 32-bit
            // counter wraps. A window of length 0 acts as one of length 1: the newest value
            // must stay, or the maximum would be read from an empty window.
            const std::uint32_t length = windowLength[lane];
            const std::uint32_t span = length > 0 ? length : 1;
            if (stamp - frontStamp[lane] >= span)
            {
                ++first;
                frontValue[lane] = v[first & mask];
                frontStamp[lane] = s[first & mask];
            }

            front[lane] = first;
            back[lane] = end;
            stampCounter[lane] = stamp + 1;
            maxima[b] = frontValue[lane];
        }
    }

private:
    std::unique_ptr<float[]> values;
    std::unique_ptr<std::uint32_t[]> stamps;
    std::uint32_t mask;
    std::uint32_t capacity;
    std::array<std::uint32_t, (std::size_t) N> front {};
    std::array<std::uint32_t, (std::size_t) N> back {};
    std::array<std::uint32_t, (std::size_t) N> stampCounter {};
    std::array<std::uint32_t, (std::size_t) N> windowLength {};
    std::array<float, (std::size_t) N> frontValue {};
    std::array<std::uint32_t, (std::size_t) N> frontStamp {};
};
