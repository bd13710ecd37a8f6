#pragma once

#include <cstdint>
#include <limits>
#include <memory>

/** Largest of the last W values pushed, for a window length W fixed while audio runs.

    The values are kept in blocks of W: the window at any time is the tail of the
    previous block plus the head of the current one, so its maximum is the larger of
    the previous block's suffix maximum and the current block's running maximum. Each
    completed block's suffix maxima are computed once, backwards. That costs two
    comparisons per value with no branch on the data, where a monotonic deque pops a
    varying number of entries per value and its branches follow the signal.

    Built with its capacity (allocates); setWindowLength(), push() and getWindowMax() run
    on the audio thread without allocating. Until W values have been pushed, the window
    holds the values pushed so far. */
class SlidingWindowMaximum
{
public:
    /** capacity: the largest window length. The window starts empty with its length at
        capacity. */
    explicit SlidingWindowMaximum (std::uint32_t capacity);

    /** W = min (capacity, n); a window of length 0 acts as one of length 1, so the newest
        value always counts. A new length empties the window; the same length keeps it. */
    void setWindowLength (std::uint32_t n) noexcept;

    /** Adds value as the newest sample and returns the largest of the last W values. */
    float push (float value) noexcept
    {
        current[position] = value;
        runningMaximum = runningMaximum < value ? value : runningMaximum;
        const float tail = previousSuffix[position + 1];
        maximum = runningMaximum < tail ? tail : runningMaximum;
        if (++position == length)
            completeBlock();
        return maximum;
    }

    /** The window's maximum after the last push. */
    float getWindowMax() const noexcept { return maximum; }

    std::uint32_t getCapacity() const noexcept { return capacity; }
    std::uint32_t getWindowLength() const noexcept { return length; }

private:
    void clear() noexcept;
    void completeBlock() noexcept;

    static constexpr float nothing = -std::numeric_limits<float>::infinity();

    std::uint32_t capacity;
    std::uint32_t length;
    std::uint32_t position = 0;
    float runningMaximum = nothing;
    float maximum = nothing;
    // The current block's values, and the previous block's suffix maxima with one
    // entry past its end that holds nothing.
    std::unique_ptr<float[]> current;
    std::unique_ptr<float[]> previousSuffix;
};
