#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the clipper page puts its children: the SPECTRAL CLIPPER heading centred
    between two rules, the drive and shape groups side by side below it, the detail
    group centred under them, and the gain-curve display filling the rest.

    A pure function of the page size, the UI scale s and the measured heading width.
    Lengths are k s truncated toward zero; every piece is cut from what is left, so a
    page that is too small gives zero-sized pieces, never negative ones. */
namespace AltivoClipperLayout
{
struct Result
{
    juce::Rectangle<int> leftRule, heading, rightRule;
    juce::Rectangle<int> drive, clipperShape, detail, curve;
};

/** headingWidth: text width of the heading at a height of 15 s. */
Result compute (int width, int height, float scale, int headingWidth);
} // namespace AltivoClipperLayout
