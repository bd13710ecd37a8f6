#include "gui/VerticalOrvaneSlider.h"
#include "gui/LabelTextWidth.h"
#include "gui/ValueTextFitter.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameter.h"

namespace
{
/** The rectangle the thumb's brackets are stroked along, for its bounds: a pixel
    inside on the left and on the right edge's last pixel, so that the value label's
    text, a pixel in from the label's edges at least, stays clear of both strokes. */
juce::Rectangle<float> bracketLines (juce::Rectangle<float> thumb)
{
    return { thumb.getX() + 1.0f, thumb.getY() + 1.0f, juce::jmax (thumb.getWidth() - 1.0f, 0.0f),
             juce::jmax (thumb.getHeight() - 2.0f, 0.0f) };
}
} // namespace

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
    // The default inside the range (0 dB of a gain) is a mark a pointer aims at as it
    // aims at the ends, which the travel's margins make a few rows wide: the rows next
    // to its thumb centre write it exactly rather than a value a hair either side.
    const auto centre = static_cast<double> (parameter->getDefaultValue());
    if (centre > 0.0 && centre < 1.0 && std::abs (y - getThumbCentre (centre)) <= defaultMarkRows * 0.5f)
        return centre;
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
        // While a value is typed the box takes the slider's whole width: a box sized to
        // the shown text ("4") would hide all but the last letter typed.
        thumbWidth = valueLabel->isBeingEdited() ? static_cast<float> (juce::jmax (getWidth(), 1))
                     : fixedThumbWidth != -1
                         ? static_cast<float> (fixedThumbWidth)
                         : static_cast<float> (juce::jmin (valueTextWidth + horizontalBorders(), juce::jmax (getWidth(), 1)));
        const auto r = getThumbBounds (getThumbCentre (getValue())).toNearestInt();
        valueLabel->setBounds (r.getX(), r.getY() + 1, juce::jmax (r.getWidth(), 0), juce::jmax (r.getHeight() - 2, 0));
        nameLabel->setBounds (r);
        if (! valueLabel->isBeingEdited())
            valueLabel->setText (text, juce::dontSendNotification);
    };
    // The capacity rule counts an average letter and a place for a sign that a positive
    // value does not draw, so in a narrow column it drops the decimals of texts that fit
    // ("5" for 5.376 where "5.4" fits): each form, longest first, is measured in the font
    // it is drawn in, which may shrink a little (to fit a box a little too narrow) but not
    // so far that it reads as another size than its neighbours' (nor below the smallest
    // text height). The first that fits is shown, down to none rather than letters cut
    // or drawn over the next column's.
    const auto fits = [this] (const juce::String& text) {
        const auto room = valueLabel->getBorderSize().subtractedFrom (valueLabel->getLocalBounds()).getWidth();
        const auto font = valueLabel->getDrawnFont();
        const auto designed = valueLabel->getLookAndFeel().getLabelFont (*valueLabel).getHeight();
        return font.getStringWidthFloat (text.trim()) <= static_cast<float> (room) + 0.5f
               && font.getHeight()
                      >= juce::jmin (designed, juce::jmax (WidgetDrawing::minimumTextHeight, 0.8f * designed)) - 0.01f;
    };
    if (valueLabel->isBeingEdited())
    {
        place (valueLabel->getText());
        return;
    }
    // In the narrowest columns (26 bands at the smallest scales) a form may fit only
    // with the letters a pixel nearer the brackets: each form is tried with the usual
    // border first, then the narrow one, before a shorter form is taken.
    const auto value = static_cast<float> (getValue());
    auto n = ValueTextFitter::capacityFor (getWidth(), horizontalBorders(), charW) + longestUncountedForm;
    for (;; --n)
    {
        const auto text = ValueTextFitter::fitValueText (*parameter, value, numDecimals, showUnit, juce::jmax (n, 0));
        for (const auto border : { usualValueBorder, narrowValueBorder })
        {
            valueLabel->setBorderSize ({ 0, border, 0, border });
            place (text);
            if (n <= 0 || fits (text))
                return;
        }
    }
}

void VerticalOrvaneSlider::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    OrvaneSliderBase::editorShown (label, editor);
    updateValueLabel();
    // The longest value of the range, with a decimal more than shown (as a value is
    // often typed), fits the box whole, in a smaller font where the column is narrow.
    auto longest = juce::String();
    for (const auto end : { 0.0f, 1.0f })
        if (const auto text = ValueTextFitter::valueText (*parameter, end, numDecimals + 1, false);
            text.length() > longest.length())
            longest = text;
    const auto room = static_cast<float> (editor.getWidth() - editor.getBorder().getLeftAndRight() - 2 * editor.getLeftIndent());
    editor.applyFontToAllText (WidgetDrawing::fitToWidth (editor.getFont(), longest, room));
    repaint();
}

void VerticalOrvaneSlider::editorHidden (juce::Label* label, juce::TextEditor& editor)
{
    OrvaneSliderBase::editorHidden (label, editor);
    updateValueLabel();
    repaint();
}

void VerticalOrvaneSlider::resized()
{
    juce::Slider::resized();
    // The value label sits inside the brackets, which are stroked a pixel inside the
    // thumb: the thumb stays tall enough for the smallest text height to clear them at
    // the smallest scales.
    if (uiScale != nullptr)
        thumbHeight = std::max (18.0f * getScale(), WidgetDrawing::minimumTextHeight + 7.0f);
    updateDefaultValuePosition();
    // The first pass places the labels, whose height sets the font that the second measures with.
    updateValueLabel();
    updateValueLabel();
}

juce::Rectangle<float> VerticalOrvaneSlider::getValueFrameInterior()
{
    // Inside the one-pixel strokes centred on the bracket lines.
    const auto lines = bracketLines (getThumbBounds (getThumbCentre (getValue())));
    return lines.reduced (0.5f);
}

void VerticalOrvaneSlider::drawThumb (juce::Graphics& g, float centreY)
{
    const auto b = bracketLines (getThumbBounds (centreY));
    g.setColour (getValueBoxColour());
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
