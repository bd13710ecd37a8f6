#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rytest
{
/** Compares a page's snapshot with its reference image in tests/libry/ui/reference:
    each pixel within `tolerance` per channel, at most 0.5 % of pixels off. With
    RY_UPDATE_REFERENCE_IMAGES set, writes the snapshot as the new reference instead
    (look at it before committing it). Returns an empty text on a match. */
juce::String compareWithReference (const juce::Image& snapshot, const juce::String& name, int tolerance = 24);

/** Makes, on the display in DISPLAY, the atoms a desktop's window manager would have
    made, and holds them for the life of the process (a bare X server frees its atoms
    when its last client goes). JUCE asks for them only if they exist, and hands a
    missing one to the server, whose error ends a process without an X error handler:
    a host without one of its own, like these tests. */
void holdWindowManagerAtoms();

/** A press and release at `position` in `component`, as the mouse would deliver them. */
void click (juce::Component& component, juce::Point<int> position);
} // namespace rytest
