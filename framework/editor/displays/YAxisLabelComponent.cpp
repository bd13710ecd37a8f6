#include "YAxisLabelComponent.h"

#include "AxisLabelStyle.h"
#include "DisplaySurface.h"

#include <gui/LabelTextWidth.h>

YAxisLabelComponent::YAxisLabelComponent (float mix, OrvaneParameterFloat* uiScale) : colourMix (mix), uiScaleParameter (uiScale)
{
}

YAxisLabelComponent::~YAxisLabelComponent() = default;

void YAxisLabelComponent::addLabel (int tickLength, const juce::String& text, float value)
{
    ticks.push_back ({ value, tickLength, text, -1 });
    auto label =
        AxisLabelStyle::makeLabel (text, fontHeight, uiScaleParameter, DisplaySurface::mixedTextColour (*this, colourMix));
    addAndMakeVisible (*label);
    labels.push_back (std::move (label));
    maxTickLength = juce::jmax (maxTickLength, tickLength);
    resized();
}

void YAxisLabelComponent::clearLabels()
{
    ticks.clear();
    labels.clear();
}

void YAxisLabelComponent::replaceLabelText (const juce::String& matchText, const juce::String& newText)
{
    for (size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i].text == matchText)
            return setLabelText (static_cast<int> (i), newText);
}

void YAxisLabelComponent::setLabelText (int index, const juce::String& newText)
{
    if (! juce::isPositiveAndBelow (index, static_cast<int> (ticks.size())))
        return;
    ticks[static_cast<size_t> (index)].text = newText;
    labels[static_cast<size_t> (index)]->setText (newText, juce::dontSendNotification);
    resized();
}

void YAxisLabelComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    const auto a = AxisLabelStyle::scaleOf (uiScaleParameter);
    const auto usable = juce::jmin (juce::jmax (h - topMargin - bottomMargin, 1), h);
    for (auto& tick : ticks)
    {
        const auto position =
            static_cast<int> (static_cast<float> (topMargin + usable) - tick.value * static_cast<float> (usable));
        if (position >= topMargin)
            tick.position = position;
    }
    repaint();
    if (! showTicks)
        maxTickLength = 0;

    const auto font = AxisLabelStyle::fontFor (fontHeight, uiScaleParameter);
    for (size_t i = 0; i < labels.size(); ++i)
    {
        auto& label = *labels[i];
        const auto g = static_cast<int> (static_cast<float> (fontHeight) * a);
        auto y = juce::jmax (ticks[i].position - g / 2, 0);
        if (y + g > h)
            y = h - g;
        label.setBounds (0, 0, 0, g);
        label.setFont (font);
        const auto t =
            juce::jmin (getLabelTextWidth (label), static_cast<int> (static_cast<float> (w - maxTickLength) - 2.0f * a));
        int x;
        if (labelsLeft)
        {
            label.setJustificationType (juce::Justification::centredLeft);
            x = static_cast<int> (static_cast<float> (maxTickLength) + 2.0f * a);
        }
        else
        {
            label.setJustificationType (juce::Justification::centredRight);
            x = static_cast<int> (static_cast<float> (w - maxTickLength) - (static_cast<float> (t) + 2.0f * a));
        }
        label.setBounds (x, y, t, g);
    }
}

void YAxisLabelComponent::paint (juce::Graphics& g)
{
    g.setColour (DisplaySurface::mixedTextColour (*this, colourMix));
    if (! showTicks)
        return;
    const auto w = static_cast<float> (getWidth());
    for (const auto& tick : ticks)
    {
        const auto y = static_cast<float> (tick.position) + 0.5f;
        const auto length = static_cast<float> (tick.length);
        if (labelsLeft)
            g.drawLine (0.5f, y, length + 0.5f, y, 1.0f);
        else
            g.drawLine (w - length + 0.5f, y, w + 0.5f, y, 1.0f);
    }
}

void YAxisLabelComponent::lookAndFeelChanged()
{
    const auto colour = DisplaySurface::mixedTextColour (*this, colourMix);
    for (auto& label : labels)
    {
        label->setColour (juce::Label::textColourId, colour);
        label->setFont (AxisLabelStyle::fontFor (fontHeight, uiScaleParameter));
    }
}
