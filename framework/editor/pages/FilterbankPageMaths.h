#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The arithmetic of the filter-bank page, free of components so that tests can pin
    it: its layout, the Mel reference its MEL button lights against, and the
    geometric set its CUSTOM button falls back to. */
namespace FilterbankPageMaths
{
inline constexpr int maxBands = 26;
using Centres = std::array<float, maxBands>;

/** The Mel-spaced centres between lowHz and highHz for the first n bands (one band:
    the Mel midpoint), computed as the processor spaces them so both agree to the
    hertz; entries from n on keep what `previous` held. Nothing changes for n < 1. */
Centres melReference (int n, float lowHz, float highHz, const Centres& previous);

/** True when every one of the first n centres lies within 5 Hz of its reference. */
bool isMelSpaced (const Centres& reference, const Centres& centres, int n);

/** Writes the geometric spacing 20000 (g^i − 1) / (g^(n−1) − 1), g = min(31.2 / n, 2),
    into the first n entries and 20000 into the rest, so the set stays ascending as
    the ordered centre list needs. A single band has no such spacing (the formula is 0 / 0):
    with fewer than two bands nothing is written and false is returned. */
bool writeGeometricSpacing (int n, Centres& custom);

struct Layout
{
    juce::Rectangle<int> title, countBox, melButton, customButton, display, unitLabel;
    std::array<juce::Rectangle<int>, maxBands> solo {}, remove {}, insert {};
};

/** The page's children for a page of width x height at UI scale `scale`, numBands
    columns and a title `titleWidth` pixels wide at the header's height. Bands from
    numBands on get empty bounds. */
Layout layout (int width, int height, float scale, int numBands, int titleWidth);
} // namespace FilterbankPageMaths
