/*
 * Draws a parameter switch as a text button, filled and outlined while on, bracketed while off.
 * The toggle state decides the fill, the frame and, through getShownText, which text is fitted and
 * reported. The active flag is separate from it: it halves the alpha of the colours and lowers the
 * contrast asked of the text, without changing the parameter. getUnfittedFont supplies the font
 * both for fitting and for the natural width, so the two stay comparable.
 */
#include "gui/FilledToggleButton.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameter.h"

using WidgetDrawing::timesAlpha;

FilledToggleButton::FilledToggleButton (OrvaneParameter& p, ManagedTimerSource* timerSource,
                                        OrvaneParameterFloat* uiScaleParameter)
    : ParameterToggleButton (p, timerSource), uiScale (uiScaleParameter)
{
    setBufferedToImage (true);
}

FilledToggleButton::~FilledToggleButton() = default;

void FilledToggleButton::setActive (bool shouldBeActive)
{
    active = shouldBeActive;
    repaint();
}

// Replaces the inherited handler with nothing. Colours and the plain font are looked up at paint
// time, so this class holds none that would need refreshing.
void FilledToggleButton::lookAndFeelChanged() {}

juce::String FilledToggleButton::getShownText() const
{
    return ! getToggleState() && offText.isNotEmpty() ? offText : getButtonText();
}

juce::Font FilledToggleButton::getUnfittedFont()
{
    // A font equal to the initial one counts as not given. A given font is scaled from its own
    // height, and baseFontHeight then plays no part.
    return font != juce::Font (0.1f)
               ? font.withHeight (WidgetDrawing::scaledTextHeight (font.getHeight(), WidgetDrawing::scaleOf (uiScale)))
               : WidgetDrawing::scaledTextFont (getLookAndFeel(), baseFontHeight, uiScale);
}

WidgetDrawing::FramedText FilledToggleButton::getFramedText()
{
    return WidgetDrawing::framedText (getUnfittedFont(), getShownText(), getLocalBounds());
}

int FilledToggleButton::getNaturalTextWidth()
{
    // Measures the text of the current state, so with offText set the result can differ between on
    // and off; a layout that must hold both needs both widths.
    return WidgetDrawing::neededWidth (getUnfittedFont(), getShownText()) + 2;
}

std::vector<DrawnText> FilledToggleButton::getDrawnTexts()
{
    const auto shown = getShownText();
    if (shown.isEmpty())
        return {};
    const auto placed = getFramedText();
    return { { shown, placed.font, placed.area, juce::Justification::centred } };
}

juce::Path FilledToggleButton::getDrawnFrame()
{
    if (getToggleState())
        return WidgetDrawing::outlineArea (getLocalBounds());
    return WidgetDrawing::thinStrokeArea (
        WidgetDrawing::makeFaceBrackets (static_cast<float> (getWidth()), static_cast<float> (getHeight())));
}

void FilledToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto a = active ? 1.0f : 0.5f;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto highlighted = WidgetDrawing::isHostHighlighted (parameter);

    // The two alphas multiply: at the default 0.66 an inactive button's face gets 0.33.
    const auto face = timesAlpha (findColour (juce::ToggleButton::tickDisabledColourId), backgroundAlpha * a);
    g.setColour (face);
    g.fillRect (0.5f, 0.5f, w + 0.5f, h + 0.5f);
    // An inactive button's text stays dimmer than an active one's, but readable.
    const auto textContrast = active ? WidgetDrawing::minimumSetContrast : WidgetDrawing::minimumDimContrast;
    const auto page = findColour (OrvaneLookAndFeel::backgroundColourId).overlaidWith (face);

    const auto placed = getFramedText();
    g.setFont (placed.font);

    const auto bounds = getLocalBounds();

    if (getToggleState())
    {
        // An inactive button's fill is translucent, so the text below is checked against the fill
        // laid over the page and face, not against the fill alone.
        const auto fill = timesAlpha (findColour (juce::ToggleButton::tickColourId), a);
        g.setColour (fill);
        g.fillAll();
        g.setColour (WidgetDrawing::legibleTextColour (
            timesAlpha (highlighted ? parameter->highlightColour : findColour (juce::ToggleButton::tickDisabledColourId), a),
            page.overlaidWith (fill), textContrast));
        // offText applies only while off, so here the button text is the same text getShownText
        // gave for fitting.
        g.drawText (getButtonText(), placed.area, juce::Justification::centred, true);
        g.setColour (timesAlpha (highlighted ? parameter->highlightColour : findColour (juce::ToggleButton::textColourId), a));
        g.drawRect (bounds);
    }
    else
    {
        g.setColour (
            WidgetDrawing::legibleTextColour (timesAlpha (findColour (juce::ToggleButton::textColourId), a), page, textContrast));
        g.drawText (getShownText(), placed.area, juce::Justification::centred, true);
        g.setColour (timesAlpha (highlighted ? parameter->highlightColour : findColour (juce::ToggleButton::tickColourId), a));
        WidgetDrawing::strokeThin (g, WidgetDrawing::makeFaceBrackets (w, h));
    }
}
