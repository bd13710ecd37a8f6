#pragma once

#include <cstdint>
#include <memory>

/** Sliding-window maximum of the last windowLength values pushed (a monotonic deque in a
    fixed ring). Built with its capacity; pushWindowMax() and getWindowMax() run on the audio
    thread in amortised constant time and never allocate. */
class LookAheadWindow
{
public:
    /** capacity: the largest window length; numEntries: ring size, a power of two greater
        than capacity. The window starts empty with its length at capacity. */
    LookAheadWindow (std::uint32_t capacity, std::uint32_t numEntries);

    /** W = min (capacity, n). Entries that are now too old leave one per later push. */
    void setWindowLength (std::uint32_t n) noexcept { windowLength = n < capacity ? n : capacity; }

    /** Adds value as the newest sample; afterwards getWindowMax() is the largest of the last
        W values pushed. */
    void pushWindowMax (double value) noexcept;

    /** Value of the front entry: the window's maximum. Read after a push. */
    double getWindowMax() const noexcept { return entries[front & mask].value; }

    std::uint32_t getCapacity() const noexcept { return capacity; }
    std::uint32_t getWindowLength() const noexcept { return windowLength; }
    std::uint32_t getNumEntries() const noexcept { return mask + 1; }

    /** Live entries, oldest (largest) first; for tests and meters. */
    std::uint32_t getNumLiveEntries() const noexcept { return back - front; }

private:
    struct Entry
    {
        std::uint32_t stamp = 0;
        double value = 0.0;
    };

    std::unique_ptr<Entry[]> entries;
    std::uint32_t mask;
    std::uint32_t front = 0;
    std::uint32_t back = 0;
    std::uint32_t stampCounter = 0;
    std::uint32_t windowLength;
    std::uint32_t capacity;
};

inline void LookAheadWindow::pushWindowMax (double value) noexcept
{
    if (front != back && value > entries[(back - 1) & mask].value)
    {
        --back;
        while (front != back && entries[(back - 1) & mask].value <= value)
            --back;
    }

    entries[back & mask] = { stampCounter, value };
    ++back;

    // Stamps are compared by their distance, so the age stays right when the 32-bit
    // counter wraps. A window of length 0 acts as one of length 1: the newest value must
    // stay, or the maximum would be read from an empty window.
    const std::uint32_t span = windowLength > 0 ? windowLength : 1;
    if (stampCounter - entries[front & mask].stamp >= span)
        ++front;

    ++stampCounter;
}
