#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where the master page puts its children: three framed columns (LIMITER,
    TRANSIENT EMPHASIS, SPECTRAL CLIPPER) under a heading row, joined by stepped
    connectors to the brackets under the main page's three matching selector buttons.

    A pure function of the page size, its x in the main page, the UI scale s, the
    selector buttons' edges and the measured heading width. Lengths are k s truncated
    toward zero; every piece is cut from what is left, so a page that is too small
    gives zero-sized pieces, never negative ones. */
namespace MasterPageLayout
{
/** Column order: LIMITER, TRANSIENT EMPHASIS, SPECTRAL CLIPPER. */
inline constexpr int numColumns = 3;

struct Input
{
    int width = 0, height = 0;
    /** The page's x within the main page. */
    int x = 0;
    float scale = 1.0f;
    /** Left and right x of the LIMITER/EQ, TRANSIENT and CLIPPER selector buttons,
        in the main page's coordinates. */
    std::array<int, 6> selectorEdges {};
    /** Text width of the LIMITER heading at a height of 15 s. */
    int limiterHeadingWidth = 0;
    /** Pixels the TRUE PEAK switch needs for its text: it gets at least that. */
    int truePeakTextWidth = 0;
};

struct Result
{
    std::array<juce::Rectangle<int>, numColumns> topBrackets, connectors, headings, lines, frameTops, frameBottoms;
    juce::Rectangle<int> truePeakButton, bandCountBox;
    juce::Rectangle<int> limiterGain, adaptiveGain, speed, adaptiveSpeed, ceiling;
    juce::Rectangle<int> transientEmphasis, adaptiveTransient, drive, clipperShape;
    /** The columns' x and width (the frames follow them). */
    std::array<juce::Range<int>, numColumns> columns;
};

Result compute (const Input& input);
} // namespace MasterPageLayout
