/*
 * Passes the pointer's x on moves, entries and exits to updateMouseCursor, where the subclass
 * picks the cursor.
 */
#include "gui/CursorTrackingComponent.h"

void CursorTrackingComponent::mouseMove (const juce::MouseEvent& e)
{
    updateMouseCursor (e.x);
}

void CursorTrackingComponent::mouseEnter (const juce::MouseEvent& e)
{
    updateMouseCursor (e.x);
}

void CursorTrackingComponent::mouseExit (const juce::MouseEvent& e)
{
    updateMouseCursor (e.x);
}
