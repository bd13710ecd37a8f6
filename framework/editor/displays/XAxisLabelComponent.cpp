/*
 * Places labelled ticks along a horizontal axis and draws their marks. Each addLabel call appends
 * one tick and one label, so both lists share an index, and then lays out the whole axis again.
 * resized turns the fractions into pixel positions, which paint reads.
 */
#include "XAxisLabelComponent.h"

#include "AxisLabelStyle.h"
#include "DisplaySurface.h"

#include <gui/LabelTextWidth.h>

XAxisLabelComponent::XAxisLabelComponent (int left, int right, int height, float mix, OrvaneParameterFloat* uiScale)
    : leftMargin (left), rightMargin (right), fontHeight (height), colourMix (mix), uiScaleParameter (uiScale)
{
}

XAxisLabelComponent::~XAxisLabelComponent() = default;

void XAxisLabelComponent::addLabel (const juce::String& text, float value)
{
    // The position stays -1 until resized runs with a real size.
    ticks.push_back ({ value, 3, text, -1, {} });
    auto label =
        AxisLabelStyle::makeLabel (text, fontHeight, uiScaleParameter, DisplaySurface::mixedTextColour (*this, colourMix));
    addAndMakeVisible (*label);
    labels.push_back (std::move (label));
    maxTickLength = juce::jmax (maxTickLength, 3);
    resized();
}

void XAxisLabelComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    auto usable = w - leftMargin - rightMargin;
    if (usable < 2)
        usable = 1;
    for (auto& tick : ticks)
    {
        // With width 220 and margins of 10, usable is 200 and a value of 0.5 lands at 110.
        const auto position = static_cast<int> (tick.value * static_cast<float> (usable) + static_cast<float> (leftMargin));
        // A value that would fall left of the margin keeps its earlier position.
        if (position >= leftMargin)
            tick.position = position;
    }
    repaint();
    for (size_t i = 0; i < labels.size(); ++i)
    {
        auto& label = *labels[i];
        const auto& tick = ticks[i];
        label.setBounds (0, 0, 0, h - maxTickLength - 3);
        const auto t = getLabelTextWidth (label);
        auto x = juce::jmax (tick.position - t / 2, 0);
        // A label 30 wide on a tick at 210 would start at 195 and end at 225, so in a width of 220
        // it moves to 190. One wider than the axis gets a negative x and loses its left end.
        if (x + t > w)
            x = w - t;
        label.setBounds (x, tick.length + 3, t, h - tick.length - 3);
        label.setFont (AxisLabelStyle::fontFor (fontHeight, uiScaleParameter));
    }
}

void XAxisLabelComponent::paint (juce::Graphics& g)
{
    g.setColour (DisplaySurface::mixedTextColour (*this, colourMix));
    for (const auto& tick : ticks)
    {
        const auto x = static_cast<float> (tick.position) + 0.5f;
        g.drawLine (x, 0.5f, x, static_cast<float> (tick.length) + 0.5f, 1.0f);
    }
}

void XAxisLabelComponent::lookAndFeelChanged()
{
    const auto colour = DisplaySurface::mixedTextColour (*this, colourMix);
    for (auto& label : labels)
    {
        // The colour was copied into the label when it was made, so a new look-and-feel reaches it
        // only through this call.
        label->setColour (juce::Label::textColourId, colour);
        label->setFont (AxisLabelStyle::fontFor (fontHeight, uiScaleParameter));
    }
}
