#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the equaliser's main page puts its children, as a pure function of the page
    size and the UI scale: a header (word mark, ACTIVE and delta, maker mark) over a rule,
    the input column on the left and the output column on the right (caption, knob, tick
    meter; the output knob shares its place with AUTO and keeps the mode selector beside
    it), one-pixel rules beside the columns and the gain page between them.

    Every scaled length is truncated to whole pixels and every cut takes at most what is
    left; the one-pixel marker, rule row and knob margins do not grow with the scale. */
namespace TonalisMainLayout
{
struct Layout
{
    juce::Rectangle<int> wordmark, marker, makerLogo, activeButton, deltaButton, headerRule;
    juce::Rectangle<int> inputLabel, inputKnob, inputMeter, leftRule;
    juce::Rectangle<int> outputLabel, outputModeSelector, outputKnob, autoButton, outputMeter, rightRule;
    juce::Rectangle<int> gainPage;
};

/** knobMargin: the knobs' outline margin, by which their bounds grow on every side. */
Layout layout (int width, int height, float scale, int knobMargin);
} // namespace TonalisMainLayout
