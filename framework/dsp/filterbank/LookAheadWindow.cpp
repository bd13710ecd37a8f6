/*
 * Allocates the ring once, so that later pushes only mask indices into it.
 */
#include "LookAheadWindow.h"

LookAheadWindow::LookAheadWindow (std::uint32_t windowCapacity, std::uint32_t numEntries)
    : entries (new Entry[numEntries]), mask (numEntries - 1), windowLength (windowCapacity), capacity (windowCapacity)
{
}
