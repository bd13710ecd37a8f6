#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ry
{
/** The layout every dataset wizard page shares: a 20 px title strip on top, a 20 px
    button strip at the bottom with 60 px buttons at its ends (and optionally a third
    one 16 px left of the right button), 16 px gaps, the page's own content between. */
struct DatasetPageLayout
{
    juce::Rectangle<int> title, content, leftButton, middleButton, rightButton;

    static DatasetPageLayout compute (juce::Rectangle<int> bounds, bool hasMiddleButton)
    {
        constexpr int strip = 20, gap = 16, buttonWidth = 60;
        DatasetPageLayout layout;
        layout.title = bounds.removeFromTop (strip);
        bounds.removeFromTop (gap);
        auto buttons = bounds.removeFromBottom (strip);
        bounds.removeFromBottom (gap);
        layout.leftButton = buttons.removeFromLeft (buttonWidth);
        layout.rightButton = buttons.removeFromRight (buttonWidth);
        if (hasMiddleButton)
        {
            buttons.removeFromRight (gap);
            layout.middleButton = buttons.removeFromRight (buttonWidth);
        }
        layout.content = bounds;
        return layout;
    }
};
} // namespace ry
