#pragma once

#include <juce_core/juce_core.h>

/** One labelled tick of an axis: its place as a fraction of the usable length (0 at the
    start, 1 at the end), its length in pixels, its text and, once laid out, its pixel
    position (−1 before). */
struct AxisTick
{
    float value = 0.0f;
    int length = 3;
    juce::String text;
    int position = -1;
    /** A shorter text for the same mark ("0" for "0dB"), shown where text does not fit
        the axis; empty for none. */
    juce::String narrowText;
};
