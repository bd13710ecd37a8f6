#include "YAxisLabelComponent.h"

#include "AxisLabelStyle.h"
#include "DisplaySurface.h"

#include <gui/LabelTextWidth.h>
#include <gui/WidgetDrawing.h>

#include <algorithm>
#include <cmath>

YAxisLabelComponent::YAxisLabelComponent (float mix, OrvaneParameterFloat* uiScale)
    : colourMix (mix), measuringLabel (AxisLabelStyle::makeLabel()), uiScaleParameter (uiScale)
{
}

YAxisLabelComponent::~YAxisLabelComponent()
{
    measuringLabel->setLookAndFeel (nullptr);
}

void YAxisLabelComponent::addLabel (int tickLength, const juce::String& text, float value, const juce::String& narrowText)
{
    ticks.push_back ({ value, tickLength, text, -1, narrowText.isNotEmpty() ? narrowText : withoutUnit (text) });
    const auto colour = DisplaySurface::mixedTextColour (*this, colourMix);
    if (spareLabels.empty())
    {
        auto label = AxisLabelStyle::makeLabel (text, fontHeight, uiScaleParameter, colour);
        addAndMakeVisible (*label);
        labels.push_back (std::move (label));
    }
    else
    {
        // The label the mark had before the axis was refilled: the same component keeps
        // showing the same mark.
        auto label = std::move (spareLabels.back());
        spareLabels.pop_back();
        label->setFont (AxisLabelStyle::fontFor (fontHeight, uiScaleParameter));
        label->setColour (juce::Label::textColourId, colour);
        label->setText (text, juce::dontSendNotification);
        label->setVisible (true);
        labels.push_back (std::move (label));
    }
    maxTickLength = juce::jmax (maxTickLength, tickLength);
    resized();
}

void YAxisLabelComponent::clearLabels()
{
    ticks.clear();
    maxTickLength = 0;
    // Kept for the marks added next, in reverse so that the first one added gets the
    // first label back.
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
    {
        (*it)->setVisible (false);
        spareLabels.push_back (std::move (*it));
    }
    labels.clear();
}

juce::String YAxisLabelComponent::withoutUnit (const juce::String& text)
{
    return text.length() > 2 && text.endsWith ("dB") ? text.dropLastCharacters (2) : juce::String();
}

int YAxisLabelComponent::drawnTickLength (int tickLength, float scale) noexcept
{
    if (scale >= 1.0f || tickLength <= 0)
        return tickLength;
    return juce::jmin (tickLength, juce::jmax (2, static_cast<int> (static_cast<float> (tickLength) * scale)));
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
    ticks[static_cast<size_t> (index)].narrowText = withoutUnit (newText);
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
    const auto tickRoom = showTicks ? drawnTickLength (maxTickLength, a) : 0;
    const auto textRoom = static_cast<int> (static_cast<float> (w - tickRoom) - 2.0f * a);

    // Every candidate layout is measured on a label off the screen: moving the shown
    // labels for each one costs a round trip to the window system per move.
    auto& probe = *measuringLabel;
    probe.setLookAndFeel (&getLookAndFeel());
    struct Placement
    {
        juce::String text;
        juce::Rectangle<int> bounds;
        bool fits = true;
        float drawnHeight = 0.0f;
    };
    const auto place = [&] (const juce::String& text, const juce::Font& font, int y, int g) {
        probe.setText (text, juce::dontSendNotification);
        probe.setBounds (0, 0, 0, g);
        probe.setFont (font);
        const auto t = juce::jmin (getLabelTextWidth (probe), textRoom);
        const auto x = labelsLeft ? static_cast<int> (static_cast<float> (tickRoom) + 2.0f * a)
                                  : static_cast<int> (static_cast<float> (w - tickRoom) - (static_cast<float> (t) + 2.0f * a));
        probe.setBounds (x, y, t, g);
        return Placement { text, { x, y, t, g }, labelTextFits (probe), probe.getDrawnFont().getHeight() };
    };
    const auto layOut = [&] (const juce::Font& font, int g) {
        std::vector<Placement> placements;
        for (const auto& tick : ticks)
        {
            auto y = juce::jmax (tick.position - g / 2, 0);
            if (y + g > h)
                y = h - g;
            auto placement = place (tick.text, font, y, g);
            if (tick.narrowText.isNotEmpty() && ! placement.fits)
                placement = place (tick.narrowText, font, y, g);
            placements.push_back (placement);
        }
        return placements;
    };
    struct Layout
    {
        juce::Font font;
        std::vector<Placement> placements;
        std::vector<bool> shown;
    };
    // Lays the marks out in font, or in the one font every mark then fits across where
    // that is smaller (no mark shrinks alone), and says which labels show. Labels
    // squeezed together by a skewed scale (or pushed in at the edges) would overlap and
    // read as one: the ones that do are left out, as is a label the axis is too narrow
    // for. A line's letters stop short of its box's last pixel row, so boxes that share
    // that row still read apart.
    const auto layOutIn = [&] (const juce::Font& font, int g) {
        Layout layout { font, layOut (font, g), {} };
        auto height = font.getHeight();
        for (const auto& placement : layout.placements)
            if (placement.text.isNotEmpty())
                height = juce::jmin (height, placement.drawnHeight);
        height = juce::jmax (height, juce::jmin (font.getHeight(), WidgetDrawing::minimumTextHeight));
        if (height < font.getHeight())
            layout = { font.withHeight (height), layOut (font.withHeight (height), g), {} };
        std::vector<juce::Range<int>> spans;
        for (const auto& placement : layout.placements)
            spans.push_back (placement.text.isEmpty()
                                 ? juce::Range<int>()
                                 : juce::Range<int>::withStartAndLength (placement.bounds.getY(),
                                                                         juce::jmax (1, placement.bounds.getHeight() - 1)));
        const auto fit = labelsThatFit (spans);
        for (size_t i = 0; i < spans.size(); ++i)
            layout.shown.push_back ((fit[i] && layout.placements[i].fits) || spans[i].isEmpty());
        return layout;
    };

    // The axis's font first; where that leaves marks out, each smaller whole-pixel height
    // down to the smallest text height, for the whole axis, until every mark shows. Where
    // none shows them all, the largest that shows the most.
    const auto font = AxisLabelStyle::fontFor (fontHeight, uiScaleParameter);
    const auto lowest = static_cast<int> (std::ceil (WidgetDrawing::minimumTextHeight));
    auto best = layOutIn (font, static_cast<int> (static_cast<float> (fontHeight) * a));
    auto bestCount = std::count (best.shown.begin(), best.shown.end(), true);
    for (auto height = static_cast<int> (std::ceil (font.getHeight())) - 1;
         bestCount < static_cast<std::ptrdiff_t> (ticks.size()) && height >= lowest; --height)
    {
        auto layout = layOutIn (font.withHeight (static_cast<float> (height)), height);
        const auto count = std::count (layout.shown.begin(), layout.shown.end(), true);
        if (count > bestCount)
        {
            best = std::move (layout);
            bestCount = count;
        }
    }

    for (size_t i = 0; i < labels.size(); ++i)
    {
        auto& label = *labels[i];
        label.setText (best.placements[i].text, juce::dontSendNotification);
        label.setFont (best.font);
        label.setJustificationType (labelsLeft ? juce::Justification::centredLeft : juce::Justification::centredRight);
        label.setBounds (best.placements[i].bounds);
        label.setVisible (best.shown[i]);
    }
}

void YAxisLabelComponent::paint (juce::Graphics& g)
{
    g.setColour (DisplaySurface::mixedTextColour (*this, colourMix));
    if (! showTicks)
        return;
    const auto w = static_cast<float> (getWidth());
    const auto a = AxisLabelStyle::scaleOf (uiScaleParameter);
    for (const auto& tick : ticks)
    {
        const auto y = static_cast<float> (tick.position) + 0.5f;
        const auto length = static_cast<float> (drawnTickLength (tick.length, a));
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
