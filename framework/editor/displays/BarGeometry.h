#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where one bar of a bar meter lies, as a pure function of the readings and the
    drawing area. Coordinates grow downwards (component space); the OpenGL path flips
    them. */
namespace BarGeometry
{
enum Style
{
    rising = 0,    ///< from the bottom up to the reading
    hanging = 1,   ///< from the top down to the reading
    spanning = 2,  ///< from the minimum to the maximum, always crossing the middle
    leftward = 3,  ///< full height, from its right edge leftward by 1 − p
    horizontal = 4 ///< full height, p of the width
};

/** The bar's rectangle for positions p (and pLow, the minimum's position, for the
    spanning style) in an area of width × height split into slotCount slots; empty
    for an unknown style. horizontalFromLeft anchors style 4 at the slot's left edge
    (the OpenGL drawing) instead of its right edge (the software drawing). */
juce::Rectangle<float> barRectangle (int style, float p, float pLow, float width, float height, int slotCount, int bandIndex,
                                     float offset, float widthFactor, bool horizontalFromLeft = false) noexcept;
} // namespace BarGeometry
