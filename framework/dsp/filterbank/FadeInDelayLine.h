#pragma once

#include "EngineSignalPool.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <cmath>
#include <cstdint>
#include <vector>

/** Smallest power of two greater than x; 0 for x <= 0. Delay lines and rings use it
    so that every index is a mask. */
inline int delayRingSize (int x) noexcept
{
    if (x <= 0)
        return 0;
    int size = 1;
    while (size <= x)
        size <<= 1;
    return size;
}

/** A power-of-two delay line of values T that mutes its delayed output until it has
    received enough fresh values since the last restart, then fades it in.

    T is a float or a std::array of floats. Written downwards: the value pushed d
    values ago sits at (writeIndex + d) & mask. resize allocates (prepare only);
    push, read and restart run on the audio thread and never allocate.

    A line built with a pool slot keeps its entries there, so that the lines of engines
    that never run at the same time are held once (see EngineSignalPool). Its contents
    are then whatever the last engine that ran left in them; they are read only through
    the gate, which is shut until this line's own values reach the read position, so a
    swapped-in engine never hears them.
*/
template <typename T> class FadeInDelayLine final : private EngineSignalPool::User
{
    static_assert (std::is_trivially_copyable_v<T> && sizeof (T) % sizeof (float) == 0 && alignof (T) <= alignof (float),
                   "entries are floats or arrays of floats");

public:
    static constexpr float fadeCoefficient = 0.0047855647f;

    /** A line with entries of its own. */
    FadeInDelayLine() = default;

    /** A line with its entries in slot signalSlot of sharedPool, which must outlive it. */
    FadeInDelayLine (EngineSignalPool& sharedPool, int signalSlot) noexcept : pool (&sharedPool), slot (signalSlot) {}

    ~FadeInDelayLine() override
    {
        if (pool != nullptr)
            pool->leave (*this);
    }

    FadeInDelayLine (const FadeInDelayLine&) = delete;
    FadeInDelayLine& operator= (const FadeInDelayLine&) = delete;

    /** Sets the length to a power of two and fills every entry with fill. Keeps the
        count and the gate, as a re-prepared engine expects. */
    void resize (int powerOfTwoLength, const T& fill)
    {
        length = (size_t) std::max (powerOfTwoLength, 1);
        if (pool != nullptr)
        {
            own = {};
            bindSignalMemory (pool->acquire (slot, length * (sizeof (T) / sizeof (float)), *this));
        }
        else
        {
            own.assign (length, fill);
            entries = own.data();
        }
        fillWith (fill);
        mask = (int) length - 1;
        writeIndex &= mask;
    }

    void fillWith (const T& value) noexcept { std::fill (entries, entries + length, value); }

    /** Closes the gate and forgets how many values were pushed; contents stay. */
    void restart() noexcept
    {
        count = 0;
        ready = 0.0f;
        fade = 0.0f;
    }

    void push (const T& v) noexcept
    {
        writeIndex = (writeIndex - 1) & mask;
        entries[(size_t) writeIndex] = v;
        ++count;
    }

    /** Pushes a new entry and returns it for the caller to fill in place: saves copying a
        value that is produced straight into the line. Its contents are those of the
        entry it replaces until the caller writes it. */
    T& pushInPlace() noexcept
    {
        writeIndex = (writeIndex - 1) & mask;
        ++count;
        return entries[(size_t) writeIndex];
    }

    /** Advances the gate by one step for a read d values behind the newest and
        returns the gate's value. */
    float advanceGate (int d) noexcept
    {
        ready = count > (uint64_t) std::max (d, 0) ? 1.0f : 0.0f;
        // A gate that has arrived stays where it is: the step below would not move it.
        if (fade == ready)
            return fade;
        fade += (ready - fade) * fadeCoefficient;
        if (std::abs (fade - ready) < 0.0001f)
            fade = ready;
        return fade;
    }

    /** The raw entry d values behind the newest (0 is the newest). */
    const T& at (int d) const noexcept { return entries[(size_t) ((writeIndex + d) & mask)]; }

    /** Gated read of a float line. */
    template <typename U = T> auto read (int d) noexcept -> std::enable_if_t<std::is_same_v<U, float>, float>
    {
        const float g = advanceGate (d);
        return g * at (d);
    }

    /** Gated read of an array line, element by element. */
    template <typename U = T> auto read (int d) noexcept -> std::enable_if_t<! std::is_same_v<U, float>, U>
    {
        const float g = advanceGate (d);
        U result = at (d);
        for (auto& v : result)
            v *= g;
        return result;
    }

    int getLength() const noexcept { return (int) length; }
    uint64_t getCount() const noexcept { return count; }
    float getFade() const noexcept { return fade; }

private:
    void bindSignalMemory (float* block) noexcept override { entries = reinterpret_cast<T*> (block); }

    EngineSignalPool* pool = nullptr;
    int slot = 0;
    // One entry until the first resize, pooled or not, so that an unprepared line works.
    std::vector<T> own = std::vector<T> (1);
    T* entries = own.data();
    size_t length = 1;
    int writeIndex = 0;
    int mask = 0;
    uint64_t count = 0;
    float ready = 0.0f;
    float fade = 0.0f;
};
