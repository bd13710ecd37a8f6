/*
 * Strokes nested one-pixel rectangles, asking ringColour for the colour of each; a display too
 * small for the full depth gets fewer rings, because the loop stops once the area is empty.
 */
#include "FrameShading.h"

namespace FrameShading
{
juce::Colour ringColour (juce::Colour edge, juce::Colour shade, int ring, int depth) noexcept
{
    if (depth <= 0 || ring < 0 || ring >= depth)
        return juce::Colours::transparentBlack;
    const auto t = depth > 1 ? static_cast<float> (ring) / static_cast<float> (depth - 1) : 0.0f;
    // Colour and opacity run at different rates: at depth 5 the innermost ring, 4, has the full
    // shade (t = 1) but still a fifth of its alpha.
    const auto fade = 1.0f - static_cast<float> (ring) / static_cast<float> (depth);
    const auto mixed = edge.interpolatedWith (shade, t);
    return mixed.withAlpha (mixed.getFloatAlpha() * fade);
}

void paint (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour edge, juce::Colour shade, int depth)
{
    for (int ring = 0; ring < depth && ! area.isEmpty(); ++ring)
    {
        g.setColour (ringColour (edge, shade, ring, depth));
        g.drawRect (area, 1);
        area = area.reduced (1);
    }
}

void paintInside (juce::Graphics& g, const juce::Component& component, int depth)
{
    paint (g, component.getLocalBounds(), component.findColour (lineColourId), component.findColour (shadeColourId), depth);
}
} // namespace FrameShading
