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

    /** Stacks `rows` in a view of `width`: each at x 6, width − 12, its own height,
        20 pixels above the first and 8 between them. Returns the y below the last
        row's gap (20 when there are none). */
    template <typename Rows> static int stackRows (Rows& rows, int width)
    {
        int y = 20;

        for (auto& row : rows)
        {
            row->setBounds (6, y, width - 12, 0);
            const auto h = row->getIntrinsicHeight();
            row->setBounds (6, y, width - 12, h);
            y = row->getBottom() + 8;
        }

        return y;
    }
};
} // namespace ry
