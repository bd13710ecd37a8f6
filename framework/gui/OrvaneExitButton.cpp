/*
 * Draws two crossing diagonals in a centred square, without any text, and thickens the strokes
 * while the button is highlighted.
 */
#include "gui/OrvaneExitButton.h"
#include "gui/WidgetDrawing.h"

OrvaneExitButton::OrvaneExitButton (int insetPixels, OrvaneParameterFloat* uiScaleParameter)
    : juce::Button ("EXIT"), inset (insetPixels), uiScale (uiScaleParameter)
{
    setButtonText ("EXIT");
}

void OrvaneExitButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const auto w = getWidth(), h = getHeight();
    // The inset comes off both ends of the shorter side: 40 by 30 with inset 5 at scale 1 gives d
    // = 20, so x runs from 10 to 30 and y from 5 to 25.
    const auto d = static_cast<int> (std::floor (static_cast<float> (juce::jmin (w, h)) - static_cast<float> (inset) * 2.0f * s));
    const auto L = static_cast<float> ((w - d) / 2), R = static_cast<float> ((w + d) / 2);
    const auto T = static_cast<float> ((h - d) / 2), B = static_cast<float> ((h + d) / 2);

    juce::Path cross;
    cross.startNewSubPath (L, B);
    cross.lineTo (R, T);
    cross.startNewSubPath (R, B);
    cross.lineTo (L, T);
    g.setColour (findColour (juce::ToggleButton::textColourId));
    WidgetDrawing::strokeThin (g, cross, highlighted ? 1.5f : 1.0f);
}
