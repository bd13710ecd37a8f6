/*
 * Draws a horizontal slider whose value box travels along the track and grows with its text.
 * updateValueLabel measures the value, minimum and maximum texts; getBoxLeft turns those widths
 * and the slider position into the box's left edge. The label's bounds, paint and
 * getValueFrameInterior all start from that edge, so the widths must be current before any of them
 * runs. resized refreshes them after the base slider has taken its new size.
 */
#include "gui/HorizontalOrvaneSlider.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameter.h"

using WidgetDrawing::snap;

namespace
{
int rnd (float x)
{
    // Rounds to nearest for values from zero up, as the heights passed here are: 2.9 gives 3.
    return static_cast<int> (x + 0.5f);
}
} // namespace

HorizontalOrvaneSlider::HorizontalOrvaneSlider (OrvaneParameter& p, ManagedTimerSource* timers, OrvaneParameterFloat* scale,
                                                bool nameWhenIdle)
    : OrvaneSliderBase (p, timers, scale, nameWhenIdle)
{
    valueLabel->setMinimumHorizontalScale (1.0f);
    setSliderStyle (juce::Slider::LinearHorizontal);
}

float HorizontalOrvaneSlider::getBoxLeft() const
{
    const auto w = static_cast<float> (juce::jmax (getWidth(), 1));
    const auto thumbX = const_cast<HorizontalOrvaneSlider*> (this)->getPositionOfValue (getValue());
    // The box's centre runs from half the minimum text to w minus half the maximum text. With w
    // 200, text widths 7 and 21, a value width of 18 and thumbX 100, the left edge is (7 - 18) / 2
    // + (200 - 14) / 2 = 87.5.
    return static_cast<float> (minTextWidth - valueTextWidth) * 0.5f
           + (w - static_cast<float> (minTextWidth + maxTextWidth) * 0.5f) * thumbX / w;
}

void HorizontalOrvaneSlider::updateValueLabel()
{
    const auto text = getTextFromValue (getValue());
    const auto charW = getCharWidth();
    // These three widths must be set before getBoxLeft is called below, which reads them.
    valueTextWidth = text.length() * charW + horizontalBorders();
    minTextWidth = getTextFromValue (getMinimum()).length() * charW;
    maxTextWidth = getTextFromValue (getMaximum()).length() * charW;
    const auto hc = static_cast<float> (juce::jmax (getHeight(), 1));
    valueLabel->setBounds (static_cast<int> (getBoxLeft()), rnd (0.1f * hc - 0.1f) + 1, valueTextWidth, rnd (0.8f * hc));
    valueLabel->setText (text, juce::dontSendNotification);
}

void HorizontalOrvaneSlider::resized()
{
    juce::Slider::resized();
    updateDefaultValuePosition();
    const auto hc = static_cast<float> (juce::jmax (getHeight(), 1));
    // The full width set here is for nameLabel, which copies it; updateValueLabel then narrows
    // valueLabel to the box.
    valueLabel->setBounds (0, rnd (0.1f * hc - 0.1f) + 1, getWidth(), rnd (0.8f * hc));
    nameLabel->setBounds (valueLabel->getBounds());
    updateValueLabel();
    repaint();
}

void HorizontalOrvaneSlider::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;

    // The half pixel puts a one-pixel line exactly on one row: height 30 gives 15.5, which covers
    // row 15.
    const auto cy = std::floor (h / 2.0f) + 0.5f;
    const auto c = getBoxLeft();
    // Takes the text-width term of getBoxLeft out again (87.5 becomes 93), so the comparison with
    // the default marker does not jump when the value gains a digit.
    const auto s = c - static_cast<float> (minTextWidth - valueTextWidth) * 0.5f;
    const auto right = c + static_cast<float> (valueTextWidth);
    // The track runs from 22.5 to w - 22.5. Clamping keeps both line ends inside it when the box
    // overlaps an end; L is then exactly 22.5 and the glow strips are skipped.
    const auto L = std::floor (juce::jmax (c, 22.5f)) + 0.5f;
    const auto R = std::floor (juce::jmin (right, w - 22.5f)) + 0.5f;
    const auto glow = getGlowColour();
    const auto below = std::floor (h / 2.0f + 10.0f) + 0.5f;
    const auto above = std::floor (h / 2.0f - 10.0f) + 0.5f;

    if (L > 22.5f)
    {
        g.setGradientFill (juce::ColourGradient (glow, 0.0f, cy, glow.withAlpha (0.0f), 0.0f, below, false));
        g.fillRect (juce::Rectangle<float> (22.5f, cy, L - 22.5f, below - cy));
        g.setGradientFill (juce::ColourGradient (glow.withAlpha (0.0f), 0.0f, above, glow, 0.0f, cy, false));
        g.fillRect (juce::Rectangle<float> (22.5f, above, L - 22.5f, cy - above));
    }
    // A radial fade of radius 10 around the track's start rounds off the left end of the glow.
    g.setGradientFill (juce::ColourGradient (glow, 22.5f, cy, glow.withAlpha (0.0f), 32.5f, cy, true));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, 22.5f, h));

    g.setColour (getDimColour());
    g.drawLine (R, cy, w - 22.5f, cy, 1.0f);

    juce::Path filled;
    filled.startNewSubPath (22.5f, cy);
    filled.lineTo (L, cy);
    g.setColour (colourTimesAlpha (juce::Slider::trackColourId));
    WidgetDrawing::strokeThin (g, filled);

    if (showDefaultMarker)
    {
        g.setColour (s > defaultPosition ? colourTimesAlpha (juce::Slider::trackColourId) : getDimColour());
        g.drawLine (defaultPosition, h / 2.0f - 3.0f, defaultPosition, h / 2.0f + 3.0f, 1.0f);
    }

    const auto boxColour = valueLabel->isBeingEdited()
                               ? colourTimesAlpha (juce::Slider::thumbColourId)
                               : WidgetDrawing::timesAlpha (findColour (juce::Slider::backgroundColourId), boxAlpha);
    g.setColour (boxColour);
    g.fillRect (juce::Rectangle<float> (std::floor (c) + 0.5f, 0.5f, static_cast<float> (valueTextWidth), h));

    const auto x0 = std::floor (c) + 0.5f, x1 = std::floor (right) + 0.5f;
    const auto brackets = WidgetDrawing::makeBoxBrackets (x0, x1, 1.5f, h / 4.0f, h - 1.0f, 3.0f * h / 4.0f);
    g.setColour (getOutlineColour (colourTimesAlpha (juce::Slider::thumbColourId)));
    WidgetDrawing::strokeThin (g, brackets);
}

juce::Rectangle<float> HorizontalOrvaneSlider::getValueFrameInterior()
{
    // As paint strokes the brackets: one pixel wide, centred on these lines.
    const auto h = static_cast<float> (getHeight());
    const auto c = getBoxLeft();
    const auto x0 = std::floor (c) + 0.5f, x1 = std::floor (c + static_cast<float> (valueTextWidth)) + 0.5f;
    const auto top = 1.5f, bottom = h - 1.0f;
    // Half the stroke is taken off at each side. With x0 87.5, x1 105.5 and height 30 this gives x
    // 88, width 17, y 2 and height 26.5; very small sliders end at zero, not below.
    return { x0 + 0.5f, top + 0.5f, juce::jmax (x1 - x0 - 1.0f, 0.0f), juce::jmax (bottom - top - 1.0f, 0.0f) };
}
