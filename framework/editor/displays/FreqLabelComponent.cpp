#include "FreqLabelComponent.h"

#include "AxisLabelStyle.h"
#include "DisplaySurface.h"

#include <gui/LabelTextWidth.h>
#include <gui/ValueTextFitter.h>

#include <algorithm>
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

void FreqLabelComponent::setFrequencies (const float* newFrequencies, int count)
{
    if (newFrequencies == nullptr || count <= 0 || count > maxLabels)
        return;
    numShown = count;
    std::copy (newFrequencies, newFrequencies + count, frequencies.begin());
    resized();
}

juce::String FreqLabelComponent::textFor (int index, bool withUnit, bool withTenths) const
{
    const auto hz = frequencies[static_cast<size_t> (index)];
    // From ten kilohertz up the tenths are the first to go: "11k" still reads apart from its neighbours there.
    const auto text = withTenths || std::abs (hz) < 9950.0f ? ValueTextFitter::frequencyText (hz)
                                                            : juce::String (juce::roundToInt (hz / 1000.0f)) + "k";
    return withUnit ? text + unitSuffix : text;
}

int FreqLabelComponent::tickLengthNow() const noexcept
{
    return juce::jmax (2, juce::roundToInt (static_cast<float> (tickLength) * AxisLabelStyle::scaleOf (uiScaleParameter)));
}

void FreqLabelComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto tick = tickLengthNow();
    const auto font = AxisLabelStyle::fontFor (fontHeight, uiScaleParameter);
    if (numShown > 0)
    {
        columnWidth = static_cast<float> (w) / static_cast<float> (numShown);
        auto& first = *labels[0];
        first.setBounds (0, tick + 1, static_cast<int> (columnWidth), h - tick - 1);
        first.setFont (font);
        // The row's longest form that every value fits at the row's font: with "Hz", then
        // without, then the tens of kilohertz without tenths; the font shrinks only past
        // that, and then for the whole row.
        const auto drawnFont = first.getLookAndFeel().getLabelFont (first);
        const auto space = columnWidth - static_cast<float> (first.getBorderSize().getLeftAndRight());
        const std::pair<bool, bool> forms[] = { { true, true }, { false, true }, { false, false } };
        auto form = forms[2];
        for (const auto& candidate : forms)
        {
            auto widest = 0.0f;
            for (int i = 0; i < numShown; ++i)
                widest = juce::jmax (widest,
                                     std::ceil (drawnFont.getStringWidthFloat (textFor (i, candidate.first, candidate.second))));
            if (widest <= space)
            {
                form = candidate;
                break;
            }
        }
        for (int i = 0; i < numShown; ++i)
        {
            auto& label = *labels[static_cast<size_t> (i)];
            label.setText (textFor (i, form.first, form.second), juce::dontSendNotification);
            label.setBounds (static_cast<int> (static_cast<float> (i) * columnWidth), tick + 1, static_cast<int> (columnWidth),
                             h - tick - 1);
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
        g.drawLine (x, 0.5f, x, static_cast<float> (tickLengthNow()) + 0.5f, 1.0f);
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
