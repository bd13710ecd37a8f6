#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Pointer moves and clicks that the X server itself delivers, through its test
    extension, as a user's hand would make them: they reach whichever window is at the
    point, a plug-in's own window embedded in a host's included, which the host cannot
    reach through its component tree (the plug-in's JUCE is a copy of its own). Shared
    by the editor-cost tool and the hosted editor tests. Message thread; needs an X
    display. */
namespace hosting
{
/** Moves the pointer to a point on the screen (pixels of the root window). */
void movePointerTo (juce::Point<int> screenPoint);

/** Presses and releases the first button where the pointer is, sent at once. */
void clickWherePointerIs();

/** Moves the pointer to the point and clicks there. */
void clickAt (juce::Point<int> screenPoint);
} // namespace hosting
