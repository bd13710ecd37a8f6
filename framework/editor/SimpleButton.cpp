/*
 * Paints a flat text button and reports what it paints. The painter and the report methods go
 * through the same helpers: getFramedText settles the font and text area, getDrawnFrame the shape
 * of the outline, so a change to either shows up in both. Nothing is cached, so a new size, text
 * or scale counts from the next call on.
 */
#include "SimpleButton.h"

#include <core/parameters/OrvaneParameterFloat.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/WidgetDrawing.h>

SimpleButton::SimpleButton (const juce::String& buttonText, OrvaneParameterFloat* scale, int buttonStyle, bool isFilled,
                            float fontHeight)
    : juce::Button (buttonText), uiScale (scale), style (buttonStyle), filled (isFilled), baseFontHeight (fontHeight)
{
    setButtonText (buttonText);
}

WidgetDrawing::FramedText SimpleButton::getFramedText()
{
    return WidgetDrawing::framedText (WidgetDrawing::scaledTextFont (getLookAndFeel(), baseFontHeight, uiScale), getButtonText(),
                                      getLocalBounds());
}

std::vector<DrawnText> SimpleButton::getDrawnTexts()
{
    // Without text the list is empty, rather than holding one entry with an empty string.
    if (getButtonText().isEmpty())
        return {};
    const auto placed = getFramedText();
    return { { getButtonText(), placed.font, placed.area, juce::Justification::centred } };
}

void SimpleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto placed = getFramedText();
    g.setFont (placed.font);

    const auto bounds = getLocalBounds();
    // The fill lies a quarter of the way from accent to background: for opaque colours, a channel
    // of 200 against 40 becomes about 160.
    if (filled)
        g.fillAll (findColour (OrvaneLookAndFeel::accentColourId)
                       .interpolatedWith (findColour (OrvaneLookAndFeel::backgroundColourId), 0.25f));
    g.setColour (findColour (OrvaneLookAndFeel::textColourId));
    g.drawText (getButtonText(), placed.area, juce::Justification::centred, true);
    if (filled)
        return;

    g.setColour (findColour (OrvaneLookAndFeel::accentColourId));
    g.fillPath (getDrawnFrame());
}

juce::Path SimpleButton::getDrawnFrame()
{
    if (filled)
        return {};
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    juce::Path path;
    if (style == 1)
        path.addRectangle (0.0f, 0.0f, w, h);
    else
    {
        // Both arms of a bracket are a fifth of the height, so they stay equal on a wide button: 4
        // px each at a height of 20.
        const auto a = 0.2f * h;
        path.startNewSubPath (0.0f, a);
        path.lineTo (0.0f, 0.0f);
        path.lineTo (a, 0.0f);
        path.startNewSubPath (w - a, 0.0f);
        path.lineTo (w, 0.0f);
        path.lineTo (w, a);
        path.startNewSubPath (w, h - a);
        path.lineTo (w, h);
        path.lineTo (w - a, h);
        path.startNewSubPath (a, h);
        path.lineTo (0.0f, h);
        path.lineTo (0.0f, h - a);
    }
    juce::Path area;
    // The stroke is turned into an area, which is why paintButton fills this path instead of
    // stroking it. It is centred on the button's edge, so 1 px of its 2 px width falls inside the
    // bounds.
    juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered).createStrokedPath (area, path);
    return area;
}
