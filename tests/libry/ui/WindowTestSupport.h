#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rytest
{
/** Compares a page's snapshot with its reference image in tests/libry/ui/reference:
    each pixel within `tolerance` per channel, at most 0.5 % of pixels off. With
    RY_UPDATE_REFERENCE_IMAGES set, writes the snapshot as the new reference instead
    (look at it before committing it). Returns an empty text on a match. */
juce::String compareWithReference (const juce::Image& snapshot, const juce::String& name, int tolerance = 24);

/** A press and release at `position` in `component`, as the mouse would deliver them;
    the release carries `modifiers` (Shift, Command). */
void click (juce::Component& component, juce::Point<int> position, juce::ModifierKeys modifiers = {});

/** A press at `from`, a drag to `to` and the release there. */
void drag (juce::Component& component, juce::Point<int> from, juce::Point<int> to);

/** Windows need an X display: the one the test run provides, else none (the test skips). */
bool haveDisplay();
} // namespace rytest
