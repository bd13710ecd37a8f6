/*
 * Lays out and draws a time axis whose tick 0 sits at the right margin, with later ticks further
 * left. resized recomputes tickX before it places the labels, because label k is centred on tick
 * 2k. paint draws from the stored positions, so changed fields show only after updateTickPositions
 * has run again.
 */
#include "TimeAxisLabelComponent.h"

#include "AxisLabelStyle.h"
#include "DisplaySurface.h"

#include <gui/LabelTextWidth.h>

TimeAxisLabelComponent::TimeAxisLabelComponent (OrvaneParameterFloat* uiScale) : uiScaleParameter (uiScale) {}

TimeAxisLabelComponent::~TimeAxisLabelComponent() = default;

void TimeAxisLabelComponent::addSecondLabels()
{
    for (int k = 0; k <= lastTick / 2; ++k)
    {
        auto label = AxisLabelStyle::makeLabel (juce::String (k) + "s", fontHeight, uiScaleParameter,
                                                DisplaySurface::mixedTextColour (*this, colourMix));
        addAndMakeVisible (*label);
        labels.push_back (std::move (label));
    }
    resized();
}

void TimeAxisLabelComponent::updateTickPositions()
{
    const auto usable = juce::jmax (static_cast<float> (getWidth() - 2 * margin), 1.0f);
    tickX.clear();
    // With width 210 and the default fields, usable is 200 and ticks are 20 pixels apart: tick 0
    // at 205, tick 10 at 5.
    for (int i = 0; i <= lastTick; ++i)
        tickX.push_back (
            static_cast<int> (static_cast<float> (margin) + usable - static_cast<float> (i) * tickInterval * usable / span));
    repaint();
}

void TimeAxisLabelComponent::resized()
{
    updateTickPositions();
    const auto h = getHeight();
    for (int k = 0; k <= lastTick / 2; ++k)
    {
        // A resize can come before the labels are added, so the loop stops at the end of the list.
        if (static_cast<size_t> (k) >= labels.size())
            break;
        auto& label = *labels[static_cast<size_t> (k)];
        // The height and font are set before measuring; the measured width then decides the final
        // bounds.
        label.setBounds (0, 0, 0, h - tickLength - 3);
        label.setFont (AxisLabelStyle::fontFor (fontHeight, uiScaleParameter));
        const auto t = getLabelTextWidth (label);
        // The end labels stay inside the axis rather than hang half past its edges.
        const auto x = juce::jlimit (0, juce::jmax (0, getWidth() - t), tickX[static_cast<size_t> (2 * k)] - t / 2);
        label.setBounds (x, tickLength + 3, t, h - tickLength - 3);
    }
}

void TimeAxisLabelComponent::paint (juce::Graphics& g)
{
    g.setColour (DisplaySurface::mixedTextColour (*this, colourMix));
    for (size_t i = 0; i < tickX.size(); ++i)
    {
        const auto x = static_cast<float> (tickX[i]) + 0.5f;
        const auto length = i % 2 == 0 ? tickLength + 2 : tickLength;
        g.drawLine (x, 0.5f, x, static_cast<float> (length) + 0.5f, 1.0f);
    }
}

void TimeAxisLabelComponent::lookAndFeelChanged()
{
    // Labels hold their own colour and must be given the new one, while paint looks up the tick
    // colour each time.
    const auto colour = DisplaySurface::mixedTextColour (*this, colourMix);
    for (auto& label : labels)
        label->setColour (juce::Label::textColourId, colour);
}
