/*
 * Draws a value as a line running along a rectangular frame that is open at the bottom, with the
 * value text inside. resized sets thumbHeight, which updateValueLabel, paint and
 * getValueFrameInterior read afterwards. getValueFrameInterior repeats the frame arithmetic of
 * paint, so the two have to change together.
 */
#include "gui/MiniLabelKnob.h"
#include "gui/ValueTextFitter.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameter.h"

MiniLabelKnob::MiniLabelKnob (OrvaneParameter& p, ManagedTimerSource* timers, OrvaneParameterFloat* scale, bool nameWhenIdle)
    : OrvaneSliderBase (p, timers, scale, nameWhenIdle)
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
}

void MiniLabelKnob::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Set before anything else is laid out, because updateValueLabel below derives the label's
    // height from it.
    thumbHeight = static_cast<float> (h - 2);
    juce::Slider::resized();
    nameLabel->setBounds (0, 0, w, h);
    valueLabel->setBounds (margin, static_cast<int> (static_cast<float> (margin) + 0.1f * static_cast<float> (h)), w - 2 * margin,
                           static_cast<int> (0.8f * static_cast<float> (h) - static_cast<float> (margin)));
    updateValueLabel();
}

void MiniLabelKnob::updateValueLabel()
{
    const auto charW = getCharWidth();
    // The number of characters that fit between the borders; fitValueText shortens the text to
    // this capacity.
    const auto n = ValueTextFitter::capacityFor (getWidth(), horizontalBorders(), charW);
    const auto text =
        ValueTextFitter::fitValueText (*parameter, static_cast<float> (getValue()), numDecimals, showUnit, n, false);
    // Character count times one character width, the same measure the capacity was worked out
    // with, not a measured string width.
    valueTextWidth = text.length() * charW;
    const auto h = static_cast<float> (getHeight());
    valueLabel->setBounds (margin, static_cast<int> (0.1f * h + static_cast<float> (margin) + 1.0f), getWidth() - 2 * margin,
                           static_cast<int> (0.8f * thumbHeight - static_cast<float> (margin)));
    valueLabel->setText (text, juce::dontSendNotification);
}

void MiniLabelKnob::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto m = static_cast<float> (margin);
    thumbWidth = w - 2.0f * m;
    const auto bw = thumbWidth, H = thumbHeight;
    // Rounding down and adding 0.5 puts each line on a pixel centre, so a one-pixel stroke fills
    // whole pixels. At 50 x 40 with margin 1, xL is 1.5, xR 48.5, xa 13.5, xb 37.5, yT 1.5 and yB
    // 37.5.
    const auto xL = std::floor (w / 2.0f - bw / 2.0f) + 0.5f;
    const auto xR = std::floor (w / 2.0f + bw / 2.0f - 0.5f) + 0.5f;
    const auto xa = std::floor (w / 2.0f - bw / 4.0f) + 0.5f;
    const auto xb = std::floor (w / 2.0f + bw / 4.0f) + 0.5f;
    const auto yT = m + 0.5f;
    const auto yB = std::floor (H - m) + 0.5f;

    juce::Path frame;
    // Starts left of the gap in the bottom edge and runs clockwise to its right side; the corners
    // array below must list the same points in the same order.
    frame.startNewSubPath (xa, yB);
    frame.lineTo (xL, yB);
    frame.lineTo (xL, yT);
    frame.lineTo (xR, yT);
    frame.lineTo (xR, yB);
    frame.lineTo (xb, yB);

    // The value path follows the frame from its start to the value's share of its length.
    const juce::Point<float> corners[] = { { xa, yB }, { xL, yB }, { xL, yT }, { xR, yT }, { xR, yB }, { xb, yB } };
    // getValue() is taken as a share from 0 to 1. In the 50 x 40 example the frame is 143 long, so
    // 0.5 gives 71.5: 12 along the bottom, 36 up the left side and 23.5 along the top, which ends
    // at its middle, x = 25.
    auto remaining = static_cast<float> (getValue()) * frame.getLength();
    juce::Path value;
    value.startNewSubPath (corners[0]);
    auto marker = corners[0];
    for (size_t i = 1; i < std::size (corners) && remaining > 0.0f; ++i)
    {
        const auto segment = corners[i - 1].getDistanceFrom (corners[i]);
        // Stops at the corner when more length remains than this segment has; the lower bound
        // avoids dividing by zero on a segment of no length.
        const auto t = juce::jmin (1.0f, remaining / juce::jmax (segment, 1.0e-6f));
        marker = corners[i - 1] + (corners[i] - corners[i - 1]) * t;
        value.lineTo (marker);
        remaining -= segment;
    }

    g.setColour (getValueBoxColour());
    g.fillRect (juce::Rectangle<float> (xL, 0.5f, bw, H));

    const auto highlighted = WidgetDrawing::isHostHighlighted (parameter);
    g.setColour (highlighted ? WidgetDrawing::timesAlpha (
                     parameter->highlightColour.interpolatedWith (findColour (juce::Slider::backgroundColourId), 0.75f), alpha)
                             : getDimColour());
    WidgetDrawing::strokeThin (g, frame);

    const auto valueColour = highlighted ? parameter->highlightColour : findColour (juce::Slider::trackColourId);
    g.setColour (valueColour);
    WidgetDrawing::strokeThin (g, value);

    // Drawn last so that it covers the end of the value line; at value 0 it sits on the frame's
    // starting point.
    const auto markerBox = juce::Rectangle<float> (2.0f * m, 2.0f * m).withCentre (marker);
    g.setColour (findColour (juce::Slider::textBoxBackgroundColourId));
    g.fillRect (markerBox);
    g.setColour (valueColour);
    g.drawRect (markerBox, 1.0f);
}

juce::Rectangle<float> MiniLabelKnob::getValueFrameInterior()
{
    // As paint strokes the frame: one pixel wide, centred on these lines.
    const auto w = static_cast<float> (getWidth());
    const auto m = static_cast<float> (margin);
    // Worked out from the margin again, because thumbWidth is set in paint and may not be current
    // yet.
    const auto bw = w - 2.0f * m;
    const auto xL = std::floor (w / 2.0f - bw / 2.0f) + 0.5f;
    const auto xR = std::floor (w / 2.0f + bw / 2.0f - 0.5f) + 0.5f;
    const auto yT = m + 0.5f;
    const auto yB = std::floor (thumbHeight - m) + 0.5f;
    // Moves in half a stroke on each side: the 50 x 40 example gives x 2, y 2, width 46 and height
    // 35. A knob too small for its frame gives a size of 0, not a negative one.
    return { xL + 0.5f, yT + 0.5f, juce::jmax (xR - xL - 1.0f, 0.0f), juce::jmax (yB - yT - 1.0f, 0.0f) };
}
