#include "TutorialLayout.h"

#include <cmath>

namespace TutorialLayout
{
juce::Rectangle<int> bubbleSize (float textHeight)
{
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

    const auto x = area.getX() < 0 ? 0 : juce::jmin (area.getX(), pageWidth - bubble.getWidth());
    const auto above = area.getY() - bubble.getHeight();
    p.topLeft = { x, above >= 0 ? above : area.getBottom() + 8 };
    p.hasArrow = true;
    p.arrowTip = { area.getX() + area.getWidth() / 2, area.getY() + area.getHeight() / 2 };
    return p;
}

Children children (int width, int height)
{
    const auto innerWidth = juce::jmax (20, width - 24) - 20;
    const auto innerHeight = juce::jmax (20, height - 24) - 20;
    Children c;
    const auto nextWidth = juce::jmin (innerWidth, 75);
    const auto buttonHeight = juce::jmin (innerHeight, 20);
    c.next = { width - 22 - nextWidth, height - 22 - buttonHeight, nextWidth, buttonHeight };

    const auto besideNext = innerWidth - nextWidth;
    const auto space = besideNext - juce::jmin (besideNext, 10);
    const auto exitWidth = juce::jmin (space, 50);
    c.exit = { c.next.getX() - 10 - exitWidth, c.next.getY(), exitWidth, buttonHeight };
    c.checkbox = { 22, c.next.getY(), juce::jmin (besideNext, 90), buttonHeight };
    c.text = { 22, 22, innerWidth, innerHeight - buttonHeight };
    return c;
}

juce::Path pointerShape (int width, int height, juce::Point<float> tip)
{
    const auto w = static_cast<float> (width), h = static_cast<float> (height);
    juce::Path body;
    body.addRoundedRectangle (12.0f, 12.0f, juce::jmax (0.0f, w - 24.0f), juce::jmax (0.0f, h - 24.0f), 6.0f);

    const auto target = tip.isOrigin() ? body.getBounds().getCentre() : tip;
    const juce::Point<float> clamped (juce::jlimit (0.0f, w, target.x), juce::jlimit (0.0f, h, target.y));

    juce::Point<float> nearest;
    const auto d = body.getNearestPoint (target, nearest);
    const auto length = body.getLength();
    const auto start = juce::jmax (0.0f, d - 8.0f);
    const auto end = juce::jmin (d + 8.0f, length);

    juce::Path shape;
    shape.startNewSubPath (body.getPointAlongPath (start));
    shape.lineTo (clamped);
    shape.lineTo (body.getPointAlongPath (end));
    // Walk the rest of the outline in small steps back round to the opening.
    for (auto along = end; along <= length; along += 3.0f)
        shape.lineTo (body.getPointAlongPath (along));
    for (auto along = 0.0f; along <= start; along += 3.0f)
        shape.lineTo (body.getPointAlongPath (along));
    shape.closeSubPath();
    return shape;
}
} // namespace TutorialLayout
