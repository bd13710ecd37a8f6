#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where a guided tour's speech bubble goes and the outline it is drawn with, in
    pixels of the window it covers. Shared by the editors' tour and the assistant
    window's, which differ only in their bubbles' look and buttons. Pure functions. */
namespace TutorialGeometry
{
/** A bubble's width in a parent `parentWidth` wide: the width it would like, never
    wider than the parent, so that it and its pointer stay inside a narrow window. */
int bubbleWidthIn (int preferredWidth, int parentWidth);

/** Top left of a bubble of `bubbleSize` pointing at `area` (both in the parent's
    coordinates): on top of the area when it fits above it, else 8 below it; at the
    area's left, moved left to end at the parent's right edge and never left of its
    left edge (a bubble wider than the parent starts at 0). */
juce::Point<int> pointingTopLeft (juce::Rectangle<int> area, int parentWidth, juce::Point<int> bubbleSize);

/** The bubble outline with its pointer: a rounded rectangle 12 pixels inside the
    bubble, opened 8 pixels either side of the outline point nearest the tip and drawn
    out to the tip, which is clamped into the bubble. A tip at (0, 0) points at the
    body's centre, which leaves the plain body. */
juce::Path pointerOutline (int width, int height, juce::Point<float> tip);
} // namespace TutorialGeometry
