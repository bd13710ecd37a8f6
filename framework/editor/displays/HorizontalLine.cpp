/*
 * Strokes one horizontal rule with ruleFor's coordinates, which are static and depend only on the
 * size passed in.
 */
#include "HorizontalLine.h"

#include "DisplaySurface.h"

juce::Line<float> HorizontalLine::ruleFor (int width, int height) noexcept
{
    // Integer division picks the pixel row and the half moves to its centre: height 11 gives y =
    // 5.5.
    const auto y = static_cast<float> (height / 2) + 0.5f;
    return {0.5f, y, static_cast<float> (width) + 0.5f, y};
}

void HorizontalLine::paint (juce::Graphics& g)
{
    g.setColour (DisplaySurface::mixedTextColour (*this, colourMix));
    g.drawLine (ruleFor (getWidth(), getHeight()), 1.0f);
}
