/*
 * Lays out a slider with a centred title above and a label under each end, with or without an
 * on/off button. With the button, the title is a clickable titleButton bound to the same parameter
 * as onOffButton; without it, the plain titleLabel shows. Both title members exist in either form,
 * so describe and applyActivity fill and dim both without asking which is visible. Label widths
 * are measured only in resized, so texts changed by describe need a layout afterwards.
 */
#include "gui/HorizontalSliderMacroComponent.h"
#include "gui/LabelTextWidth.h"
#include "gui/SliderMacroActivity.h"
#include "gui/WidgetDrawing.h"

HorizontalSliderMacroComponent::HorizontalSliderMacroComponent (OrvaneParameter& sliderParameter, ManagedTimerSource* timers,
                                                                OrvaneParameter& onOffParameter, OrvaneParameterFloat* scale)
    : titleLabel ({}, {}, scale), titleButton (onOffParameter, timers, {}, {}, scale), onOffButton (onOffParameter, timers),
      slider (sliderParameter, timers, scale), minLabel ({}, {}, scale), maxLabel ({}, {}, scale), uiScale (scale)
{
    // Added without being made visible: in this form titleButton shows the title in the same
    // place.
    addChildComponent (titleLabel);
    addAndMakeVisible (titleButton);
    titleButton.addListener (this);
    addAndMakeVisible (onOffButton);
    onOffButton.addListener (this);
    addAndMakeVisible (slider);
    addAndMakeVisible (minLabel);
    addAndMakeVisible (maxLabel);
    // Comes last so that the children are in place when the initial active or inactive look is
    // applied.
    applyActivity();
}

HorizontalSliderMacroComponent::HorizontalSliderMacroComponent (OrvaneParameter& sliderParameter, ManagedTimerSource* timers,
                                                                OrvaneParameterFloat* scale)
    // The unused pair follows no timer and is never a child, so it can neither show nor
    // be clicked; it is bound to the slider's parameter only because it must be bound.
    : titleLabel ({}, {}, scale), titleButton (sliderParameter, nullptr, {}, {}, scale), onOffButton (sliderParameter, nullptr),
      slider (sliderParameter, timers, scale), minLabel ({}, {}, scale), maxLabel ({}, {}, scale), hasOnOff (false),
      uiScale (scale)
{
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (slider);
    addAndMakeVisible (minLabel);
    addAndMakeVisible (maxLabel);
    applyActivity();
}

HorizontalSliderMacroComponent::~HorizontalSliderMacroComponent()
{
    // Runs for both forms, though only the on/off constructor registered this object as a
    // listener.
    onOffButton.removeListener (this);
    titleButton.removeListener (this);
}

void HorizontalSliderMacroComponent::applyActivity()
{
    // A null button tells apply that this form has no on/off switch; the unused onOffButton must
    // not be handed over.
    SliderMacroActivity::apply (*this, isActive(), hasOnOff ? &onOffButton : nullptr, slider,
                                { &titleLabel, &titleButton.getFaceLabel() }, { &minLabel, &maxLabel }, minMaxAlpha);
}

void HorizontalSliderMacroComponent::describe (const juce::String& title, const juce::String& leftText,
                                               const juce::String& rightText, const juce::String& onOffTooltip,
                                               const juce::String& sliderTooltip, int decimals)
{
    titleLabel.setText (title, juce::dontSendNotification);
    titleButton.getFaceLabel().setText (title, juce::dontSendNotification);
    minLabel.setText (leftText, juce::dontSendNotification);
    maxLabel.setText (rightText, juce::dontSendNotification);
    onOffButton.setTooltip (onOffTooltip);
    slider.setTooltip (sliderTooltip);
    slider.numDecimals = decimals;
    // Has to follow the change of numDecimals, since the value text and the box width depend on
    // it.
    slider.updateValueLabel();
}

void HorizontalSliderMacroComponent::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto i = [] (float v) { return static_cast<int> (v); };

    // Heights are set first, with zero width, so the labels have their scaled height when
    // getLabelTextWidth measures them; the final bounds follow below.
    titleLabel.setBounds (0, 0, 0, i (15.0f * s));
    titleButton.setBounds (0, 0, 0, i (15.0f * s));
    minLabel.setBounds (0, 0, 0, i (12.0f * s));
    maxLabel.setBounds (0, 0, 0, i (12.0f * s));
    const auto tw =
        static_cast<float> (getLabelTextWidth (titleLabel.getText().isNotEmpty() ? titleLabel : titleButton.getFaceLabel()));
    const auto minW = getLabelTextWidth (minLabel);
    const auto maxW = getLabelTextWidth (maxLabel);

    // The slider takes the band from 35 to 75 percent of the height, and the end labels start
    // where it stops: at height 60 it covers 21 to 45 and the labels begin at 45.
    slider.setBounds (0, i (0.35f * h), getWidth(), i (0.4f * h));
    // Places the button just left of the centred title. With scale 1, width 200 and a title 60
    // wide, x is -13.25 + 70, cut to 56; the button is 11 wide and ends at 67, three pixels before
    // the title at 70.
    onOffButton.setBounds (i (-13.25f * s + (w - tw) * 0.5f), i (15.0f * s * 0.25f), i (11.25f * s), i (11.25f * s));
    const auto titleBounds = juce::Rectangle<int> (i (w * 0.5f - tw * 0.5f), 0, i (tw), i (15.0f * s));
    titleLabel.setBounds (titleBounds);
    titleButton.setBounds (titleBounds);
    minLabel.setBounds (0, i (0.75f * h), minW, i (12.0f * s));
    maxLabel.setBounds (getWidth() - maxW, i (0.75f * h), maxW, i (12.0f * s));
}
