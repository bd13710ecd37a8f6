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
    // counter wraps.
    if (stampCounter - entries[front & mask].stamp >= windowLength)
        ++front;

    ++stampCounter;
}
