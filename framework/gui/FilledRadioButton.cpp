/*
 * Draws one option of a radio group as a text button: a filled block with an outline while chosen,
 * otherwise a soft glow with corner brackets. The toggle state selects the face in paintButton and
 * the frame in getDrawnFrame, and both must keep the same test. Text area and font come from
 * getFramedText for painting and for getDrawnTexts alike. While the host highlights the parameter,
 * its highlight colour replaces the usual outline or bracket colour.
 */
#include "gui/FilledRadioButton.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameter.h"

FilledRadioButton::FilledRadioButton (OrvaneParameter& p, int groupId, int index, int count, ManagedTimerSource* timerSource,
                                      OrvaneParameterFloat* uiScaleParameter)
    : ParameterRadioButton (p, groupId, index, count, timerSource), uiScale (uiScaleParameter)
{
    setBufferedToImage (true);
}

FilledRadioButton::~FilledRadioButton() = default;

juce::Colour FilledRadioButton::getFillColour (bool active)
{
    if (WidgetDrawing::isHostHighlighted (parameter) && active)
        return parameter->highlightColour;
    // The factor multiplies the colour's own alpha: a tick colour at 0.8 gives 0.4 when inactive.
    // paintButton passes true, so its brackets keep the full value.
    return findColour (juce::ToggleButton::tickColourId).withMultipliedAlpha (active ? 1.0f : 0.5f);
}

WidgetDrawing::FramedText FilledRadioButton::getFramedText()
{
    return WidgetDrawing::framedText (WidgetDrawing::scaledTextFont (getLookAndFeel(), 12.0f, uiScale), getButtonText(),
                                      getLocalBounds());
}

std::vector<DrawnText> FilledRadioButton::getDrawnTexts()
{
    if (getButtonText().isEmpty())
        return {};
    const auto placed = getFramedText();
    return { { getButtonText(), placed.font, placed.area, juce::Justification::centred } };
}

juce::Path FilledRadioButton::getDrawnFrame()
{
    if (getToggleState())
        return WidgetDrawing::outlineArea (getLocalBounds());
    return WidgetDrawing::thinStrokeArea (
        WidgetDrawing::makeFaceBrackets (static_cast<float> (getWidth()), static_cast<float> (getHeight())));
}

void FilledRadioButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = getWidth(), h = getHeight();
    const auto highlighted = WidgetDrawing::isHostHighlighted (parameter);
    const auto bounds = getLocalBounds();
    const auto placed = getFramedText();
    g.setFont (placed.font);

    if (getToggleState())
    {
        g.setColour (findColour (juce::ToggleButton::tickColourId));
        g.fillAll();
        // The highlight colour also goes through the contrast check, because it is drawn on the
        // tick colour just filled in.
        g.setColour (WidgetDrawing::legibleTextColour (highlighted ? parameter->highlightColour
                                                                   : findColour (juce::ToggleButton::tickDisabledColourId),
                                                       findColour (juce::ToggleButton::tickColourId)));
        g.drawText (getButtonText(), placed.area, juce::Justification::centred, true);
        g.setColour (highlighted ? parameter->highlightColour : findColour (juce::ToggleButton::textColourId));
        g.drawRect (bounds);
        return;
    }

    // The gradient's transform divides by the width, so an empty button skips the glow.
    if (w > 0 && h > 0)
    {
        const auto fill = findColour (OrvaneLookAndFeel::controlFillColourId);
        const auto radius = static_cast<float> (w / 2);
        juce::ColourGradient glow (fill, 0.0f, 0.0f, fill.withAlpha (0.0f), radius, radius, true);
        juce::FillType fillType (glow);
        // Turns the round gradient into an ellipse reaching half the width and half the height.
        // For 100 x 20 the radius point (50, 50) lies 70.7 from the centre; 0.707 makes that 50
        // across, and the extra factor 0.2 makes it 10 down. The centre moves to (27.8, 10), left
        // of the middle.
        fillType.transform = juce::AffineTransform::scale (0.707f, 0.707f * static_cast<float> (h) / static_cast<float> (w))
                                 .translated (0.2777778f * static_cast<float> (w), static_cast<float> (h / 2));
        g.setFillType (fillType);
        g.fillRect (bounds);
    }

    // Contrast is measured against the plain page colour; the glow is not counted.
    g.setColour (WidgetDrawing::legibleTextColour (findColour (juce::ToggleButton::textColourId),
                                                   findColour (OrvaneLookAndFeel::backgroundColourId)));
    g.drawText (getButtonText(), placed.area, juce::Justification::centred, true);
    g.setColour (getFillColour (true));
    WidgetDrawing::strokeThin (g, WidgetDrawing::makeFaceBrackets (static_cast<float> (w), static_cast<float> (h)));
}
