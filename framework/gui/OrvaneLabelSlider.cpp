#include "gui/OrvaneLabelSlider.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/ValueTextFitter.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameter.h"

#include <cmath>
#include <limits>

OrvaneLabelSlider::OrvaneLabelSlider (OrvaneParameter& p, ManagedTimerSource* timers, OrvaneParameterFloat* uiScale)
    : ParameterSlider (p, timers)
{
    valueLabel = std::make_unique<OrvaneLabel> (p.getName (20), p.getText (p.getValue(), 5), uiScale);
    addAndMakeVisible (*valueLabel);
    valueLabel->setLookAndFeel (&valueLookAndFeel);
    valueLabel->setInterceptsMouseClicks (false, false);
    valueLabel->setJustificationType (juce::Justification::centred);
    valueLabel->setBorderSize ({ 0, normalSideBorder, 0, normalSideBorder });
    valueLabel->addListener (this);
    valueLabel->setEnabled (true);

    setSliderSnapsToMousePosition (false);
    setRange (0.0, 1.0);
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    setBufferedToImage (true);
}

OrvaneLabelSlider::~OrvaneLabelSlider()
{
    valueLabel->setLookAndFeel (nullptr);
    valueLabel->removeListener (this);
}

void OrvaneLabelSlider::setActive (bool shouldBeActive)
{
    active = shouldBeActive;
    const auto a = active ? 1.0f : 0.5f;
    auto& lf = getLookAndFeel();
    setColour (juce::Slider::thumbColourId, lf.findColour (juce::Slider::thumbColourId).withAlpha (a));
    setColour (juce::Slider::trackColourId, lf.findColour (juce::Slider::trackColourId).withAlpha (a));
    setColour (juce::Slider::textBoxTextColourId, lf.findColour (juce::Slider::textBoxTextColourId).withAlpha (a));
    valueLabel->setColour (juce::Label::textColourId, lf.findColour (juce::Label::textColourId).withAlpha (a));
    repaint();
}

void OrvaneLabelSlider::updateValueText()
{
    // Measured in the box's full height: a band-frequency box may have drawn its last text smaller.
    const auto boxHeight = static_cast<int> (0.8f * labelHeight);
    if (valueLabel->getHeight() != boxHeight)
        valueLabel->setSize (valueLabel->getWidth(), boxHeight);
    const auto font = valueLabel->getLookAndFeel().getLabelFont (*valueLabel);
    const auto charW = static_cast<int> (std::ceil (font.getStringWidthFloat ("O")));
    const auto w = juce::jmax (getWidth(), 1);
    if (tenthsInThousands)
    {
        // In the narrowest band columns (26 bands at the smallest scales) the box's inner
        // margins give way a pixel each before three characters at the smallest text height
        // would not fit and a band would show no frequency at all; the letters still stay
        // clear of the brackets.
        const auto smallest = font.withHeight (std::ceil (WidgetDrawing::minimumTextHeight));
        const auto tight = std::ceil (smallest.getStringWidthFloat ("888")) > static_cast<float> (w - 2 * normalSideBorder);
        const auto side = tight ? normalSideBorder - 1 : normalSideBorder;
        valueLabel->setBorderSize ({ 0, side, 0, side });
    }
    const auto border = valueLabel->getBorderSize();
    const auto borders = border.getLeft() + border.getRight();
    const auto n = ValueTextFitter::capacityFor (getWidth(), borders, charW);
    const auto textFor = [&] (int capacity) {
        return ValueTextFitter::fitValueText (*parameter, static_cast<float> (getValue()), numDecimals, showUnit, capacity, true,
                                              tenthsInThousands);
    };
    auto text = textFor (n);
    auto textHeight = boxHeight;
    if (tenthsInThousands)
    {
        // A row of band frequencies keeps three characters in every column where the
        // smallest text height allows: where the widest three ("888") do not fit the box's
        // font, its text is drawn in the largest smaller whole-pixel height they fit. The
        // choice follows from the column's width alone, so a row of equal columns keeps one
        // height.
        const auto space = static_cast<float> (w - borders);
        const auto fits = [&] (const juce::Font& f, const juce::String& t) {
            return std::ceil (f.getStringWidthFloat (t)) <= space;
        };
        auto textFont = font;
        if (! fits (font, "888"))
            for (auto height = static_cast<int> (std::ceil (font.getHeight())) - 1;
                 height >= static_cast<int> (std::ceil (WidgetDrawing::minimumTextHeight)); --height)
                if (fits (font.withHeight (static_cast<float> (height)), "888"))
                {
                    textFont = font.withHeight (static_cast<float> (height));
                    textHeight = juce::jmin (boxHeight, height);
                    break;
                }
        // The capacity counts letters as wide as an "O"; a band frequency's digits are
        // narrower, and in a narrow column the estimate blanked "102" or cut "1k4" to "1k"
        // where they fit. A longer form is taken where it fits, up to the frequency without
        // its unit.
        const auto withoutUnit = ValueTextFitter::fitValueText (*parameter, static_cast<float> (getValue()), numDecimals, false,
                                                                std::numeric_limits<int>::max() / 2, true, true);
        for (auto capacity = n + 1; capacity <= n + 4; ++capacity)
        {
            const auto longer = textFor (capacity);
            if (longer.length() > withoutUnit.length() || ! fits (textFont, longer))
                break;
            if (longer.trim().length() > text.trim().length())
                text = longer;
        }
    }

    valueTextWidth = text.length() * charW;
    labelWidth = juce::jmin (static_cast<float> (valueTextWidth + borders), static_cast<float> (w));
    valueLabel->setBounds (static_cast<int> ((static_cast<float> (w) - labelWidth) * 0.5f),
                           static_cast<int> (0.1f * labelHeight + 1.4f) + (boxHeight - textHeight) / 2,
                           static_cast<int> (labelWidth), textHeight);
    valueLabel->setText (text, juce::dontSendNotification);
    if (onValueTextChanged)
        onValueTextChanged();
}

void OrvaneLabelSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    valueLabel->showEditor();
}

void OrvaneLabelSlider::lookAndFeelChanged()
{
    setActive (active);
    if (auto* orvane = dynamic_cast<OrvaneLookAndFeel*> (&getLookAndFeel()))
        valueLabel->setLookAndFeel (&orvane->getValueLookAndFeel());
}

void OrvaneLabelSlider::parentHierarchyChanged()
{
    lookAndFeelChanged();
}

void OrvaneLabelSlider::resized()
{
    labelWidth = static_cast<float> (getWidth());
    labelHeight = static_cast<float> (getHeight() - 2);
    juce::Slider::resized();
    // The label font, and so the character width, follows the label's height: place it first.
    valueLabel->setBounds (static_cast<int> ((static_cast<float> (juce::jmax (getWidth(), 1)) - labelWidth) * 0.5f),
                           static_cast<int> (0.1f * labelHeight + 1.4f), static_cast<int> (labelWidth),
                           static_cast<int> (0.8f * labelHeight));
    updateValueText();
}

void OrvaneLabelSlider::valueChanged()
{
    writeValueToParameter();
    updateValueText();
}

juce::String OrvaneLabelSlider::getTextFromValue (double value)
{
    return ValueTextFitter::valueText (*parameter, static_cast<float> (value), numDecimals, showUnit);
}

bool OrvaneLabelSlider::updateFromParameter()
{
    if (! ParameterSlider::updateFromParameter())
        return false;
    updateValueText();
    return true;
}

void OrvaneLabelSlider::labelTextChanged (juce::Label*)
{
    writeTypedValue (valueLabel->getText());
}

void OrvaneLabelSlider::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto lw = labelWidth, lh = labelHeight;
    const auto top = (h - lh) / 2.0f, bottom = top + lh;
    using WidgetDrawing::snap;

    g.setColour (valueLabel->isBeingEdited()
                     ? findColour (juce::Slider::textBoxTextColourId)
                     : WidgetDrawing::timesAlpha (findColour (juce::Slider::textBoxBackgroundColourId), boxAlpha));
    g.fillRect (juce::Rectangle<float> (snap (w / 2.0f - lw / 2.0f), snap (top), lw, lh));

    const auto xL = snap (w / 2.0f - lw / 2.0f), xR = snap (w / 2.0f + lw / 2.0f - 1.0f);
    const auto brackets =
        WidgetDrawing::makeBoxBrackets (xL, xR, snap (top), snap (top + lh / 4.0f), snap (bottom), snap (bottom - lh / 4.0f));
    g.setColour (WidgetDrawing::isHostHighlighted (parameter) ? parameter->highlightColour
                                                              : findColour (juce::Slider::thumbColourId));
    WidgetDrawing::strokeThin (g, brackets);
}
