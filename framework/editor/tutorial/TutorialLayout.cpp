/*
 * Computes bubble sizes and positions from plain numbers, without touching components.
 */
#include "TutorialLayout.h"

#include <gui/TutorialGeometry.h>

#include <cmath>

namespace TutorialLayout
{
juce::Rectangle<int> bubbleSize (float textHeight)
{
    // children takes 64 pixels of height for margins and buttons, so 74 leaves 10 spare. A text
    // height of 40.2 gives 115; up to 16 the minimum of 90 holds.
    return { bubbleWidth, juce::jmax (90, static_cast<int> (std::ceil (textHeight + 74.0f))) };
}

Placement place (juce::Rectangle<int> area, bool centred, juce::Rectangle<int> bubble, int pageWidth, int pageHeight)
{
    Placement p;
    if (centred)
    {
        p.topLeft = { pageWidth / 2 - bubble.getWidth() / 2, pageHeight / 2 - bubble.getHeight() / 2 };
        return p;
    }
    if (area.getWidth() < 1 || area.getHeight() < 1)
        return p;

    p.topLeft = TutorialGeometry::pointingTopLeft (area, pageWidth, { bubble.getWidth(), bubble.getHeight() });
    p.hasArrow = true;
    p.arrowTip = { area.getX() + area.getWidth() / 2, area.getY() + area.getHeight() / 2 };
    return p;
}

Children children (int width, int height)
{
    // The inner size cannot fall below 0. For 260 x 90 it is 216 x 46: Next sits at (163, 48),
    // Exit at x 103 with width 50, and the text runs from y 22 to 48, where the buttons start.
    const auto innerWidth = juce::jmax (20, width - 24) - 20;
    const auto innerHeight = juce::jmax (20, height - 24) - 20;
    Children c;
    const auto nextWidth = juce::jmin (innerWidth, 75);
    const auto buttonHeight = juce::jmin (innerHeight, 20);
    c.next = { width - 22 - nextWidth, height - 22 - buttonHeight, nextWidth, buttonHeight };

    const auto besideNext = innerWidth - nextWidth;
    // Next takes its width first; Exit gets what remains after a 10-pixel gap, down to zero width.
    const auto space = besideNext - juce::jmin (besideNext, 10);
    const auto exitWidth = juce::jmin (space, 50);
    c.exit = { c.next.getX() - 10 - exitWidth, c.next.getY(), exitWidth, buttonHeight };
    c.checkbox = { 22, c.next.getY(), juce::jmin (besideNext, 90), buttonHeight };
    c.text = { 22, 22, innerWidth, innerHeight - buttonHeight };
    return c;
}

} // namespace TutorialLayout
