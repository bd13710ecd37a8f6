/*
 * Turns each block that push() fills into the suffix maxima read during the next block, and
 * empties both blocks when the window length changes.
 */
#include "SlidingWindowMaximum.h"

#include <algorithm>

SlidingWindowMaximum::SlidingWindowMaximum (std::uint32_t windowCapacity)
    : capacity (std::max (windowCapacity, 1u)), length (capacity), current (new float[capacity]),
      previousSuffix (new float[capacity + 1])
{
    clear();
}

void SlidingWindowMaximum::setWindowLength (std::uint32_t n) noexcept
{
    const std::uint32_t newLength = std::clamp (n, 1u, capacity);
    if (newLength == length)
        return;
    length = newLength;
    clear();
}

void SlidingWindowMaximum::clear() noexcept
{
    position = 0;
    runningMaximum = nothing;
    maximum = nothing;
    // push() reads as far as entry length, hence the one extra.
    std::fill (previousSuffix.get(), previousSuffix.get() + length + 1, nothing);
}

void SlidingWindowMaximum::completeBlock() noexcept
{
    float suffix = nothing;
    previousSuffix[length] = suffix;
    // Values 5, 1, 4 give 5, 4, 4; the next push reads entry 1, since 5 has left the window.
    for (std::uint32_t i = length; i-- > 0;)
    {
        suffix = suffix < current[i] ? current[i] : suffix;
        previousSuffix[i] = suffix;
    }
    position = 0;
    runningMaximum = nothing;
}
