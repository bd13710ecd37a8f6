/*
 * Turns the position of a reading into the rectangle of one bar. The width is cut into equal
 * slots, the band index picks the slot, and the style decides which edge the bar grows from. Bar
 * lengths are clamped to the area, so positions outside 0 to 1 cannot make a bar longer than it.
 */
#include "BarGeometry.h"

namespace BarGeometry
{
juce::Rectangle<float> barRectangle (int style, float p, float pLow, float width, float height, int slotCount, int bandIndex,
                                     float offset, float widthFactor, bool horizontalFromLeft) noexcept
{
    if (slotCount <= 0)
        return {};
    const auto slot = width / static_cast<float> (slotCount);
    // Offset and width factor are fractions of a slot: width 400, 4 slots, band 1, offset 0.1 and
    // factor 0.8 give x = 110 and w = 80.
    const auto x = (static_cast<float> (bandIndex) + offset) * slot;
    const auto w = widthFactor * slot;

    switch (style)
    {
    case rising:
    {
        const auto h = juce::jlimit (0.0f, height, p * height);
        return { x, height - h, w, h };
    }
    case hanging:
        return { x, 0.0f, w, juce::jlimit (0.0f, height, (1.0f - p) * height) };
    case spanning:
    {
        // Upward distances from the bottom: the maximum stays in the upper half,
        // the minimum in the lower, so the bar always crosses the middle.
        const auto upper = juce::jlimit (height * 0.5f, height, p * height);
        const auto lower = juce::jlimit (0.0f, height * 0.5f, pLow * height);
        return { x, height - upper, w, upper - lower };
    }
    case leftward:
    {
        // The length is a share of the whole width, not of the slot: in that example p = 0.75
        // gives 100, so the bar runs from 90 to 190.
        const auto length = juce::jlimit (0.0f, width, (1.0f - p) * width);
        return { x + w - length, 0.0f, length, height };
    }
    case horizontal:
    {
        const auto length = juce::jlimit (0.0f, width, p * width);
        return horizontalFromLeft ? juce::Rectangle<float> { x, 0.0f, length, height }
                                  : juce::Rectangle<float> { x + w - length, 0.0f, length, height };
    }
    default:
        return {};
    }
}
} // namespace BarGeometry
