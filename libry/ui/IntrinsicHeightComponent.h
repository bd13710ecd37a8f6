#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ry
{
/** A component that tells its parent how tall it needs to be at its current width.
    Parents stack such children with three calls each: set the bounds with height 0
    (the child lays itself out at that width), read getIntrinsicHeight, set the bounds
    again with that height. */
class IntrinsicHeightComponent : public juce::Component
{
public:
    /** Valid once resized() has run at the current width. */
    virtual int getIntrinsicHeight() const = 0;
};
} // namespace ry
