/*
 * Draws a one-pixel vertical rule down the middle, offset by half a pixel onto pixel centres:
 * width 9 gives x = 4.5.
 */
#include "VerticalLine.h"

#include "DisplaySurface.h"

juce::Line<float> VerticalLine::ruleFor (int width, int height) noexcept
{
    const auto x = static_cast<float> (width / 2) + 0.5f;
    return {x, 0.5f, x, static_cast<float> (height) + 0.5f};
}

void VerticalLine::paint (juce::Graphics& g)
{
    g.setColour (DisplaySurface::mixedTextColour (*this, colourMix));
    g.drawLine (ruleFor (getWidth(), getHeight()), 1.0f);
}
