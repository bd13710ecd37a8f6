#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A component whose mouse cursor depends on where along it the pointer is (a table
    header shows the resize cursor over a draggable column edge): the cursor is chosen
    again from the pointer's x whenever the pointer moves over the component, enters or
    leaves it. A source library like orvane::table_columns, compiled by whoever links
    it against its own JUCE (the preset browser's header here, the assistant window's
    in libry). Message thread. */
class CursorTrackingComponent : public juce::Component
{
public:
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

protected:
    /** Sets the cursor for a pointer at x, in the component's pixels. */
    virtual void updateMouseCursor (int x) = 0;
};
