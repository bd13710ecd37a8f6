#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

/** One summarised stretch of meter values: the smallest and the largest value, in
    the channel's own unit (decibels or linear). minimum <= maximum always. */
struct MinMaxEntry
{
    float minimum = 0.0f;
    float maximum = 0.0f;
};

/** The storage and writer state shared by every meter display channel.

    The audio thread pushes values; displays on the message and OpenGL threads read
    the ring without locks. The writer stores an entry's two floats before it
    publishes the advanced write index with release ordering; a reader loads the
    write index with acquire ordering and then reads the entries before it. Entries
    are relaxed atomics so that a reader lagging a whole ring behind still reads each
    float whole (the pair may mix two generations; that only affects what is drawn).

    Displays hold a pointer of this type; the pushing operations live in
    DisplayChannelBase, which resolves the value conversion at compile time.
*/
class DisplayChannelMutableBase
{
public:
    virtual ~DisplayChannelMutableBase() = default;

    DisplayChannelMutableBase (const DisplayChannelMutableBase&) = delete;
    DisplayChannelMutableBase& operator= (const DisplayChannelMutableBase&) = delete;

    /** Number of entries in the ring (a power of two). Any thread. */
    int getLength() const noexcept { return length; }

    /** Index of the next entry the writer fills; the newest complete entry is one
        before it, modulo the length. Any thread (acquire). */
    int getWriteIndex() const noexcept { return writeIndex.load (std::memory_order_acquire); }

    /** Reads one entry; index is masked into the ring. Any thread, lock-free. */
    MinMaxEntry readEntry (int index) const noexcept
    {
        const auto& e = ringEntries[(size_t) (index & (length - 1))];
        return { e.minimum.load (std::memory_order_relaxed), e.maximum.load (std::memory_order_relaxed) };
    }

    int getSamplesPerEntry() const noexcept { return samplesPerEntry; }
    float getResetValue() const noexcept { return resetValue; }
    float getRunningMin() const noexcept { return runningMin; }
    float getRunningMax() const noexcept { return runningMax; }
    int getCountdown() const noexcept { return countdown; }

protected:
    DisplayChannelMutableBase (int valuesPerEntry, float valueToResetTo) noexcept
        : samplesPerEntry (valuesPerEntry), resetValue (valueToResetTo)
    {
    }

    struct AtomicEntry
    {
        std::atomic<float> minimum { 0.0f };
        std::atomic<float> maximum { 0.0f };
    };

    void storeEntry (int index, float minimum, float maximum) noexcept
    {
        auto& e = ringEntries[(size_t) index];
        e.minimum.store (minimum, std::memory_order_relaxed);
        e.maximum.store (maximum, std::memory_order_relaxed);
    }

    std::unique_ptr<AtomicEntry[]> ringEntries;
    int length = 0;
    std::atomic<int32_t> writeIndex { 0 };
    float runningMin = 0.0f;
    float runningMax = 0.0f;
    int32_t countdown = 0;
    int32_t samplesPerEntry = 1;
    float resetValue = 0.0f;

    static_assert (std::atomic<float>::is_always_lock_free, "meter entries must be lock-free");
    static_assert (std::atomic<int32_t>::is_always_lock_free, "the write index must be lock-free");
};
