#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Whether a component's window can be seen at all. JUCE's isShowing covers the
    component's own visibility and a minimised window it was told of; on Linux a host
    that minimises or unmaps its window leaves the plug-in's embedded window unviewable
    without JUCE noticing, so the window's map state is asked of the X server too.

    Message thread. */
class WindowVisibility
{
public:
    /** True when the component is showing and its window is viewable. */
    static bool isOnScreen (const juce::Component& component);

    /** True when the component sits in a window (it has a peer) that cannot be seen: the
        component or a parent is invisible, the window is minimised or unmapped. A
        component in no window at all (drawn into an image) is not hidden. */
    static bool isHiddenWindow (const juce::Component& component);

    /** Hides or shows the native window of a component on the desktop behind JUCE's
        back, the way a host's window manager does (tests). Linux only; elsewhere it does
        nothing. */
    static void setWindowMapped (const juce::Component& component, bool shouldBeMapped);
};
