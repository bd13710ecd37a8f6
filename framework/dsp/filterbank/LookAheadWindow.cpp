#include "LookAheadWindow.h"

LookAheadWindow::LookAheadWindow (std::uint32_t windowCapacity, std::uint32_t numEntries)
    : entries (new Entry[numEntries]), mask (numEntries - 1), windowLength (windowCapacity), capacity (windowCapacity)
{
}

void LookAheadWindow::pushWindowMax (double value) noexcept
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
