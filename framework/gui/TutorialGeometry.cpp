#include "TutorialGeometry.h"

namespace TutorialGeometry
{
int bubbleWidthIn (int preferredWidth, int parentWidth)
{
    return juce::jmax (0, juce::jmin (preferredWidth, parentWidth));
}

juce::Point<int> pointingTopLeft (juce::Rectangle<int> area, int parentWidth, juce::Point<int> bubbleSize)
{
    // The right edge is applied first, so that in a parent narrower than the bubble the
    // left edge wins and the bubble's start, with its text, stays in view.
    const auto x = juce::jmax (0, juce::jmin (area.getX(), parentWidth - bubbleSize.x));
    const auto above = area.getY() - bubbleSize.y;
    return { x, above >= 0 ? above : area.getBottom() + 8 };
}

juce::Path pointerOutline (int width, int height, juce::Point<float> tip)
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
} // namespace TutorialGeometry
