#include "YAxisLabelComponent.h"

#include "AxisLabelStyle.h"
#include "DisplaySurface.h"

#include <gui/LabelTextWidth.h>

#include <algorithm>

YAxisLabelComponent::YAxisLabelComponent (float mix, OrvaneParameterFloat* uiScale) : colourMix (mix), uiScaleParameter (uiScale)
{
}

YAxisLabelComponent::~YAxisLabelComponent() = default;

void YAxisLabelComponent::addLabel (int tickLength, const juce::String& text, float value, const juce::String& narrowText)
{
    ticks.push_back ({ value, tickLength, text, -1, narrowText });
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
    ticks[static_cast<size_t> (index)].narrowText = {};
    labels[static_cast<size_t> (index)]->setText (newText, juce::dontSendNotification);
    resized();
}

std::vector<bool> YAxisLabelComponent::labelsThatFit (const std::vector<juce::Range<int>>& spans)
{
    std::vector<bool> shown (spans.size(), false);
    std::vector<size_t> order;
    for (size_t i = 0; i < spans.size(); ++i)
        if (! spans[i].isEmpty())
            order.push_back (i);
    if (order.size() > 2)
        std::rotate (order.begin() + 1, order.end() - 1, order.end()); // the last labelled end second

    std::vector<juce::Range<int>> taken;
    for (const auto i : order)
    {
        const auto overlaps = std::any_of (taken.begin(), taken.end(), [&] (auto r) { return r.intersects (spans[i]); });
        if (! overlaps)
        {
            shown[i] = true;
            taken.push_back (spans[i]);
        }
    }
    return shown;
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

    const auto layOut = [&] (const juce::Font& font) {
        for (size_t i = 0; i < labels.size(); ++i)
        {
            auto& label = *labels[i];
            const auto g = static_cast<int> (static_cast<float> (fontHeight) * a);
            auto y = juce::jmax (ticks[i].position - g / 2, 0);
            if (y + g > h)
                y = h - g;
            const auto place = [&] (const juce::String& text) {
                label.setText (text, juce::dontSendNotification);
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
            };
            place (ticks[i].text);
            if (ticks[i].narrowText.isNotEmpty() && ! labelTextFits (label))
                place (ticks[i].narrowText);
        }
    };
    // Laid out in the axis's font, then again in the one font every mark then fits.
    const auto font = AxisLabelStyle::fontFor (fontHeight, uiScaleParameter);
    layOut (font);
    std::vector<OrvaneLabel*> marks;
    for (auto& label : labels)
        marks.push_back (label.get());
    if (const auto shared = AxisLabelStyle::sharedFont (font, marks); shared.getHeight() < font.getHeight())
        layOut (shared);

    // Labels squeezed together by a skewed scale (or pushed in at the edges) would
    // overlap and read as one: the ones that do are left out. A line's letters stop
    // short of its box's last pixel row, so boxes that share that row still read apart.
    std::vector<juce::Range<int>> spans;
    for (const auto& label : labels)
        spans.push_back (label->getText().isEmpty()
                             ? juce::Range<int>()
                             : juce::Range<int>::withStartAndLength (label->getY(), juce::jmax (1, label->getHeight() - 1)));
    const auto shown = labelsThatFit (spans);
    for (size_t i = 0; i < labels.size(); ++i)
    {
        // A label the axis is too narrow for, even at the smallest text height, is left out
        // rather than cut.
        auto& label = *labels[i];
        label.setVisible ((shown[i] && labelTextFits (label)) || spans[i].isEmpty());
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
    resized(); // which labels fit depends on the look-and-feel's fonts
}
