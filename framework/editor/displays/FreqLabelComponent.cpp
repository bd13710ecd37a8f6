#include "FreqLabelComponent.h"

#include "AxisLabelStyle.h"
#include "DisplaySurface.h"

#include <gui/LabelTextWidth.h>

#include <cmath>

FreqLabelComponent::FreqLabelComponent (OrvaneParameterFloat* uiScale) : uiScaleParameter (uiScale)
{
    for (auto& label : labels)
    {
        label = AxisLabelStyle::makeLabel();
        label->setJustificationType (juce::Justification::centred);
        label->setBorderSize ({ 0, 1, 0, 1 });
        addAndMakeVisible (*label);
    }
}

FreqLabelComponent::~FreqLabelComponent() = default;

void FreqLabelComponent::setFrequencies (const float* frequencies, int count)
{
    if (frequencies == nullptr || count <= 0 || count > maxLabels)
        return;
    numShown = count;
    widestText.clear();
    int widest = -1;
    const auto font = AxisLabelStyle::fontFor (fontHeight, uiScaleParameter);
    for (int i = 0; i < count; ++i)
    {
        auto& label = *labels[static_cast<size_t> (i)];
        const auto text = juce::String (static_cast<int> (frequencies[i] + 0.5f)) + unitSuffix;
        label.setFont (font);
        label.setText (text, juce::dontSendNotification);
        // Measured in the label font itself: the label may not have its height yet.
        const auto width = static_cast<int> (std::ceil (font.getStringWidthFloat (text)));
        if (width > widest)
        {
            widest = width;
            widestText = text;
        }
    }
    resized();
}

void FreqLabelComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto font = AxisLabelStyle::fontFor (fontHeight, uiScaleParameter);
    if (numShown > 0)
    {
        auto& first = *labels[0];
        first.setBounds (0, 0, 0, h - tickLength - 1);
        columnWidth = static_cast<float> (w) / static_cast<float> (numShown);
        first.setFont (font);
        const auto widestWidth = std::ceil (first.getLookAndFeel().getLabelFont (first).getStringWidthFloat (widestText));
        const bool dropUnit = columnWidth < widestWidth;
        for (int i = 0; i < numShown; ++i)
        {
            auto& label = *labels[static_cast<size_t> (i)];
            const auto bare = label.getText().removeCharacters (unitSuffix);
            label.setText (dropUnit ? bare : bare + unitSuffix, juce::dontSendNotification);
            label.setBounds (static_cast<int> (static_cast<float> (i) * columnWidth), tickLength + 1,
                             static_cast<int> (columnWidth), h - tickLength - 1);
            label.setFont (font);
            // A column too narrow for its value even at the smallest text height shows
            // no value rather than a cut one.
            label.setVisible (labelTextFits (label));
        }
        // The row in one font: the one its widest shown value fits, not each value
        // shrunk on its own (the five-digit ones smaller than the rest).
        std::vector<OrvaneLabel*> shown;
        for (int i = 0; i < numShown; ++i)
            if (labels[static_cast<size_t> (i)]->isVisible())
                shown.push_back (labels[static_cast<size_t> (i)].get());
        const auto shared = AxisLabelStyle::sharedFont (font, shown);
        for (auto* label : shown)
            label->setFont (shared);
    }
    for (int i = numShown; i < maxLabels; ++i)
        labels[static_cast<size_t> (i)]->setBounds ({});
    repaint();
}

void FreqLabelComponent::paint (juce::Graphics& g)
{
    g.setColour (DisplaySurface::mixedTextColour (*this, colourMix));
    for (int i = 0; i < numShown; ++i)
    {
        const auto x = std::floor (columnWidth * (static_cast<float> (i) + 0.5f)) + 0.5f;
        g.drawLine (x, 0.5f, x, static_cast<float> (tickLength) + 0.5f, 1.0f);
    }
}

void FreqLabelComponent::lookAndFeelChanged()
{
    const auto colour = DisplaySurface::mixedTextColour (*this, colourMix);
    const auto font = AxisLabelStyle::fontFor (fontHeight, uiScaleParameter);
    for (auto& label : labels)
    {
        label->setColour (juce::Label::textColourId, colour);
        label->setFont (font);
    }
    resized(); // which values fit depends on the look-and-feel's fonts
}
