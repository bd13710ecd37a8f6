#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where the equaliser's integrated gain page puts its children, as a pure function of
    the page size and the UI scale so tests can pin it from a table.

    From the top: a header row (title and band count over MEL and CUSTOM on the left;
    the band meter switches; then from the right edge inward RESET over DRAW CURVE,
    MATCH EQ over its amount, RANGE over its knob, with one-pixel rules between them),
    the band rows (solo, remove and insert, enable and the band number per column), the
    gain strip and the filter-bank display. Every scaled length is truncated to whole
    pixels and every cut takes at most what is left. */
namespace IntegratedGainPageLayout
{
inline constexpr int maxBands = 26;

/** What the layout measures from the components themselves. */
struct Inputs
{
    int width = 0, height = 0;
    float scale = 1.0f;
    int numBands = 1;
    int titleTextWidth = 0;
    int inputMetersTextWidth = 0, outputMetersTextWidth = 0;
    int matchKnobMargin = 1, rangeKnobMargin = 1;
    /** Pixels RESET and DRAW CURVE need for their texts: their column, 75 units wide,
        grows to the wider of them. */
    int resetTextWidth = 0, drawCurveTextWidth = 0;
    /** The gain strip's label columns before scaling. */
    int leftAxisWidth = 30, rightAxisWidth = 30;
};

struct Layout
{
    juce::Rectangle<int> title, countBox, melButton, customButton, separator1;
    juce::Rectangle<int> inputMetersToggle, inputMetersLabel, outputMetersToggle, outputMetersLabel;
    juce::Rectangle<int> resetButton, drawCurveButton, separator2, matchEqButton, matchEqAmountKnob, separator3;
    juce::Rectangle<int> rangeLabel, rangeKnob;
    std::array<juce::Rectangle<int>, maxBands> solo {}, bandNumber {}, remove {}, insert {}, enable {};
    juce::Rectangle<int> gainStrip, hzLabel, display;
};

/** Side of the insert and remove buttons: 13 pixels at scale 1, growing once with the scale. */
int insertButtonSize (float scale) noexcept;

Layout layout (const Inputs& in);
} // namespace IntegratedGainPageLayout
