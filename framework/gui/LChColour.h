#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

/** A colour in CIE LCh(ab) under the D65 white: lightness, chroma, hue in degrees. */
struct LChColour
{
    float lightness = 0.0f;
    float chroma = 0.0f;
    float hueDegrees = 0.0f;
};

/** One stop of a hue gradient. */
struct HueStop
{
    float hueDegrees = 0.0f;
    float lightness = 0.0f;
    float chroma = 0.0f;
};

/** sRGB to CIE LCh(ab), D65, single precision; alpha is ignored; a grey has hue 0. */
LChColour colourToLCh (juce::Colour colour) noexcept;

/** CIE LCh(ab) to an opaque sRGB colour; channels out of gamut are clipped. */
juce::Colour colourFromLCh (float lightness, float chroma, float hueDegrees) noexcept;

/** The colour at position 0..1 (times 360 degrees) of a circle of stops sorted by
    ascending hue; lightness and chroma are interpolated between neighbours.
    No stops give opaque black. */
juce::Colour sampleHueGradient (const std::vector<HueStop>& stops, float position);
