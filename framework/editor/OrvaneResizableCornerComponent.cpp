/*
 * Draws the hatch from the bottom-right corner inwards, one diagonal per 5 px of the shorter side.
 */
#include "OrvaneResizableCornerComponent.h"

#include <gui/OrvaneLookAndFeel.h>

void OrvaneResizableCornerComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto side = juce::jmin (w, h);
    if (side <= 4)
        return;
    g.setColour (findColour (OrvaneLookAndFeel::accentColourId));
    const auto fw = static_cast<float> (w), fh = static_cast<float> (h);
    // A side of 26 gives k = 0 to 4, offsets 0 to 20.
    for (int k = 0; k < side / 5; ++k)
    {
        const auto d = 5.0f * static_cast<float> (k);
        g.drawLine (fw + 0.5f, fh - d + 0.5f, fw - d + 0.5f, fh + 0.5f, 1.0f);
    }
}
