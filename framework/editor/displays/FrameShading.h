#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The shaded frame some pages give their meter displays: `depth` one-pixel rings
    inside the display's edge, from the scheme's line colour at the edge toward its
    display shade, fading as they go inward, so the display looks set into the page. */
namespace FrameShading
{
/** Depth the pages ask for when they switch the frame on. */
constexpr int defaultDepth = 5;
/** Scheme colours of the edge (the line and text colour) and of the shade. */
constexpr int lineColourId = 0x20000001, shadeColourId = 0x20000015;

/** Colour of ring `ring` (0 at the edge) of a frame `depth` rings deep; transparent
    outside 0 ... depth − 1. */
juce::Colour ringColour (juce::Colour edge, juce::Colour shade, int ring, int depth) noexcept;

/** Strokes the rings inside area, each ring one pixel inward of the one before. */
void paint (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour edge, juce::Colour shade, int depth);
/** The frame inside component's bounds in its scheme's line and shade colours. */
void paintInside (juce::Graphics& g, const juce::Component& component, int depth);
} // namespace FrameShading
