/*
 * Makes the fonts and labels that axes draw their marks with. fontFor turns a base height and the
 * scale into a font, makeLabel applies it to a new label, and sharedFont later brings a set of
 * labels to one common height.
 */
#include "AxisLabelStyle.h"

#include <core/parameters/OrvaneParameterFloat.h>
#include <gui/WidgetDrawing.h>

namespace AxisLabelStyle
{
float scaleOf (const OrvaneParameterFloat* uiScale) noexcept
{
    return WidgetDrawing::scaleOf (uiScale);
}

juce::Font fontFor (int fontHeight, const OrvaneParameterFloat* uiScale)
{
    // Never below the smallest text height: an 8-unit axis came out 4 px high at half scale.
    return juce::Font (
        juce::jlimit (0.1f, 10000.0f, WidgetDrawing::scaledTextHeight (static_cast<float> (fontHeight), scaleOf (uiScale))));
}

std::unique_ptr<OrvaneLabel> makeLabel()
{
    auto label = std::make_unique<OrvaneLabel> ("", "", nullptr);
    label->setEditable (false);
    label->setInterceptsMouseClicks (false, false);
    return label;
}

std::unique_ptr<OrvaneLabel> makeLabel (const juce::String& text, int fontHeight, const OrvaneParameterFloat* uiScale,
                                        juce::Colour colour)
{
    auto label = makeLabel();
    label->setFont (fontFor (fontHeight, uiScale));
    label->setColour (juce::Label::textColourId, colour);
    label->setText (text, juce::dontSendNotification);
    return label;
}
juce::Font sharedFont (const juce::Font& font, const std::vector<OrvaneLabel*>& labels)
{
    auto height = font.getHeight();
    // Each label is given the full font first, so a smaller height from an earlier pass does not
    // carry over. The labels keep that font; applying the returned one is left to the caller.
    for (auto* label : labels)
    {
        label->setFont (font);
        if (label->getText().isNotEmpty())
            height = juce::jmin (height, label->getDrawnFont().getHeight());
    }
    // The floor is the minimum text height or the font's own height, whichever is less, so the
    // result never exceeds the font asked for. With a minimum of 9, a font of 12 that needs 7 to
    // fit gives 9, while a font of 8 stays at 8.
    return font.withHeight (juce::jmax (height, juce::jmin (font.getHeight(), WidgetDrawing::minimumTextHeight)));
}
} // namespace AxisLabelStyle
