#pragma once

#include <gui/OrvaneLabel.h>

#include <vector>

class OrvaneParameterFloat;

/** What the axis and frequency labels share: label fonts of a base height times the
    "UI Scale" value, and ticks and texts in the text colour mixed toward the
    background. */
namespace AxisLabelStyle
{
/** The "UI Scale" value, 1 without the parameter. */
float scaleOf (const OrvaneParameterFloat* uiScale) noexcept;

/** A plain font of fontHeight × scale, never below the smallest text height (and
    within 0.1 … 10000). */
juce::Font fontFor (int fontHeight, const OrvaneParameterFloat* uiScale);

/** A label as the axes make them: without a "UI Scale" of its own (the axis sets its
    font), not editable and transparent to the mouse; with text, the font of fontHeight
    and the axis's colour. */
std::unique_ptr<OrvaneLabel> makeLabel();
std::unique_ptr<OrvaneLabel> makeLabel (const juce::String& text, int fontHeight, const OrvaneParameterFloat* uiScale,
                                        juce::Colour colour);

/** The font one axis draws all its marks in: font, or the height at which the widest of
    the labels (those with text) fits its box where that is smaller, so no mark shrinks
    alone and an axis never mixes sizes. Never below the smallest text height. */
juce::Font sharedFont (const juce::Font& font, const std::vector<OrvaneLabel*>& labels);
} // namespace AxisLabelStyle
