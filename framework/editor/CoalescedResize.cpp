/*
 * Two flags carry a request through the ticks: request sets both, the next takeDue clears only
 * requestedSinceTick, and a later takeDue with no new request between clears pending and compares
 * the sizes.
 */
#include "CoalescedResize.h"

void CoalescedResize::request() noexcept
{
    if (held)
        return;
    pending = true;
    requestedSinceTick = true;
}

void CoalescedResize::hold (bool shouldHold) noexcept
{
    held = shouldHold;
    if (held)
        pending = requestedSinceTick = false;
}

bool CoalescedResize::takeDue (juce::Point<int> current, juce::Point<int> wanted) noexcept
{
    if (! pending || held)
        return false;
    if (requestedSinceTick)
    {
        // Still changing: wait for a tick without a new value.
        requestedSinceTick = false;
        return false;
    }
    pending = false;
    return current != wanted;
}
