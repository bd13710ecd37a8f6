#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

/** The arithmetic of the multiband band pages (per-band gain, per-band transient),
    free of components: page and fader-row layout, the draw-curve stroke, and the
    per-band shading of the meter bars. */
namespace MultibandPageMaths
{
inline constexpr int maxBands = 26;

struct Layout
{
    juce::Rectangle<int> firstMacro, secondMacro, thirdMacro, fourthMacro;
    juce::Rectangle<int> leftRule, bandControls, title, bandCount, rightRule, drawCurve, reset, max;
    juce::Rectangle<int> meterField, yAxis, unitLabel, freqLabels, hzLabel;
    std::array<juce::Rectangle<int>, maxBands> solo {};
};

/** The page's children for width x height at UI scale s, numBands columns and a title
    titleWidth pixels wide. scaledSideMargins: the side margins are 28 units (they
    grow with the scale) rather than 28 pixels. */
Layout layout (int width, int height, float scale, int numBands, int titleWidth, bool scaledSideMargins);

/** The optional parts of a page: a second macro row, a band-count box after the title
    and a MAX button at the right end of the control row. */
struct Extras
{
    bool secondMacroRow = false, bandCount = false, max = false;
    /** Pixels DRAW CURVE and RESET need for their texts: each gets at least that. */
    int drawCurveTextWidth = 0, resetTextWidth = 0;
};

/** layout with the optional parts. The second macro row pushes the control row and the
    band area down by one macro height; the band-count box (60 units) follows the title
    and shortens the right rule by its width; with MAX the right end holds MAX, RESET and
    DRAW CURVE (40, 40 and 75 units, 5 apart). */
Layout layout (int width, int height, float scale, int numBands, int titleWidth, bool scaledSideMargins, Extras extras);

/** The faders of a row width x height: equal columns with a pixel between them;
    roundColumns puts each column at the nearest pixel instead of truncating. Faders
    from numBands on get empty bounds. */
std::array<juce::Rectangle<int>, maxBands> faderBounds (int width, int height, int numBands, bool roundColumns);

/** A stroke: one recorded point (x, y in the row) per band, by band. */
using Stroke = std::map<int, std::pair<int, int>>;

/** The height each band takes from a stroke: bands between two recorded points
    follow the straight line between them at each band's column centre; a band's
    own point gives its own height. Ascending bands. */
std::vector<std::pair<int, float>> strokeHeights (const Stroke& stroke, int rowWidth, int numBands);

/** A band's bar colour: darker toward the low bands (p < 0.5), lighter toward the
    high ones, the middle band keeping the base; alpha kept. p = band / numBands. */
juce::Colour shadeForBand (juce::Colour base, float p, float up, float down);

/** The fallback when no scheme colours exist: the base lightened by 1 / (1 + p). */
juce::Colour lightenForBand (juce::Colour base, float p);
} // namespace MultibandPageMaths
