#include "gui/VerticalOrvaneSlider.h"
#include "gui/LabelTextWidth.h"
#include "gui/ValueTextFitter.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameter.h"

VerticalOrvaneSlider::VerticalOrvaneSlider (OrvaneParameter& p, ManagedTimerSource* timers, OrvaneParameterFloat* scale,
                                            bool nameWhenIdle)
    : OrvaneSliderBase (p, timers, scale, nameWhenIdle)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setBufferedToImage (true);
}

float VerticalOrvaneSlider::getThumbCentre (double value)
{
    const auto p = 1.0 - valueToProportionOfLength (value);
    const auto h = static_cast<float> (getHeight());
    return 0.5f * thumbHeight + 1.0f + (h - 2.0f - thumbHeight) * static_cast<float> (p);
}

double VerticalOrvaneSlider::valueAtHeight (float y)
{
    const auto travel = static_cast<float> (getHeight()) - 2.0f - thumbHeight;
    if (! (travel > 0.0f))
        return proportionOfLengthToValue (y <= 0.0f ? 1.0 : 0.0);
    const auto fromTop = (y - 0.5f * thumbHeight - 1.0f) / travel;
    return proportionOfLengthToValue (juce::jlimit (0.0, 1.0, 1.0 - static_cast<double> (fromTop)));
}

juce::Rectangle<float> VerticalOrvaneSlider::getThumbBounds (float y) const
{
    const auto w = static_cast<float> (getWidth());
    const auto a = std::floor (w / 2.0f - thumbWidth / 2.0f), b = std::floor (w / 2.0f + thumbWidth / 2.0f);
    const auto f = std::floor (y - thumbHeight / 2.0f), g = std::floor (y + thumbHeight / 2.0f);
    return { a + 1.5f, f + 1.5f, juce::jmax (b - a - 2.0f, 0.0f), juce::jmax (g - f - 2.0f, 0.0f) };
}

void VerticalOrvaneSlider::updateValueLabel()
{
    const auto charW = getCharWidth();
    const auto place = [this, charW] (const juce::String& text) {
        valueTextWidth = showNameWhenIdle ? getLabelTextWidth (*nameLabel) : text.length() * charW;
        thumbWidth = fixedThumbWidth != -1
                         ? static_cast<float> (fixedThumbWidth)
                         : static_cast<float> (juce::jmin (valueTextWidth + horizontalBorders(), juce::jmax (getWidth(), 1)));
        const auto r = getThumbBounds (getThumbCentre (getValue())).toNearestInt();
        valueLabel->setBounds (r.getX(), r.getY() + 1, juce::jmax (r.getWidth(), 0), juce::jmax (r.getHeight() - 2, 0));
        nameLabel->setBounds (r);
        valueLabel->setText (text, juce::dontSendNotification);
    };
    // The capacity counts an average letter; in a narrow column at a small scale the
    // chosen text can still be wider than its box in the font it is drawn in (which
    // shrinks no further than the smallest text height): the next shorter form is shown
    // instead, down to none, rather than letters cut or drawn over the next column's.
    const auto fits = [this] (const juce::String& text) {
        const auto room = valueLabel->getBorderSize().subtractedFrom (valueLabel->getLocalBounds()).getWidth();
        return valueLabel->getDrawnFont().getStringWidthFloat (text.trim()) <= static_cast<float> (room) + 0.5f;
    };
    auto n = ValueTextFitter::capacityFor (getWidth(), horizontalBorders(), charW);
    auto text = ValueTextFitter::fitValueText (*parameter, static_cast<float> (getValue()), numDecimals, showUnit, n);
    place (text);
    while (n > 0 && ! fits (text))
    {
        text = ValueTextFitter::fitValueText (*parameter, static_cast<float> (getValue()), numDecimals, showUnit, --n);
        place (text);
    }
}

void VerticalOrvaneSlider::resized()
{
    juce::Slider::resized();
    // The value label sits two pixels inside the thumb's frame on each side: the thumb
    // stays tall enough for the smallest text height at the smallest scales.
    if (uiScale != nullptr)
        thumbHeight = std::max (18.0f * getScale(), WidgetDrawing::minimumTextHeight + 4.0f);
    updateDefaultValuePosition();
    // The first pass places the labels, whose height sets the font that the second measures with.
    updateValueLabel();
    updateValueLabel();
}

void VerticalOrvaneSlider::drawThumb (juce::Graphics& g, float centreY)
{
    auto b = getThumbBounds (centreY);
    b = { b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (b.getWidth() - 2.0f, 0.0f), juce::jmax (b.getHeight() - 2.0f, 0.0f) };
    const auto boxColour =
        valueLabel->isBeingEdited()
            ? colourTimesAlpha (juce::Slider::textBoxTextColourId)
            : WidgetDrawing::timesAlpha (
                WidgetDrawing::timesAlpha (findColour (juce::Slider::textBoxBackgroundColourId), boxAlpha), alpha);
    g.setColour (boxColour);
    g.fillRect (b);

    const auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    juce::Path brackets;
    brackets.startNewSubPath (x + w / 4.0f, y);
    brackets.lineTo (x, y);
    brackets.lineTo (x, y + h);
    brackets.lineTo (x + w / 4.0f, y + h);
    brackets.startNewSubPath (x + 3.0f * w / 4.0f, y);
    brackets.lineTo (x + w, y);
    brackets.lineTo (x + w, y + h);
    brackets.lineTo (x + 3.0f * w / 4.0f, y + h);
    g.setColour (getOutlineColour (colourTimesAlpha (juce::Slider::thumbColourId)));
    WidgetDrawing::strokeThin (g, brackets);
}

void VerticalOrvaneSlider::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto tH = thumbHeight;
    const auto yc = getThumbCentre (getValue());
    const auto cx = std::floor (w / 2.0f) + 0.5f;
    const auto top = (h - tH) * yc / h;
    const auto bottom = top + tH;
    const auto end = h - tH / 2.0f;
    const auto glow = getGlowColour();

    juce::Path filled;
    filled.startNewSubPath (cx, end);
    filled.lineTo (cx, bottom);

    const auto glowHeight = juce::jmax (end - bottom, 0.0f);
    g.setGradientFill (juce::ColourGradient (glow, w / 2.0f, 0.0f, glow.withAlpha (0.0f), w / 2.0f + 10.0f, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (w / 2.0f, bottom, w / 2.0f, glowHeight));
    g.setGradientFill (juce::ColourGradient (glow.withAlpha (0.0f), w / 2.0f - 10.0f, 0.0f, glow, w / 2.0f, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (0.0f, bottom, w / 2.0f, glowHeight));
    g.setGradientFill (juce::ColourGradient (glow, w / 2.0f, end, glow.withAlpha (0.0f), w / 2.0f + 10.0f, end, true));
    g.fillRect (juce::Rectangle<float> (0.0f, end, w, tH / 2.0f));

    g.setColour (getDimColour());
    g.drawLine (cx, std::floor (top) + 0.5f, cx, std::floor (tH / 2.0f) + 0.5f, 1.0f);

    g.setColour (colourTimesAlpha (juce::Slider::trackColourId));
    WidgetDrawing::strokeThin (g, filled);

    if (showDefaultMarker)
    {
        g.setColour (top < defaultPosition ? colourTimesAlpha (juce::Slider::trackColourId) : getDimColour());
        g.drawLine (w / 2.0f - 3.0f, defaultPosition, w / 2.0f + 3.0f, defaultPosition, 1.0f);
    }

    drawThumb (g, yc);
}

double ReversedVerticalOrvaneSlider::proportionOfLengthToValue (double proportion)
{
    return juce::Slider::proportionOfLengthToValue (1.0 - proportion);
}

double ReversedVerticalOrvaneSlider::valueToProportionOfLength (double value)
{
    return 1.0 - juce::Slider::valueToProportionOfLength (value);
}
