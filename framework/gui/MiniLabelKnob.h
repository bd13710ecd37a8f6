#pragma once

#include "gui/OrvaneSliderBase.h"

/** A small rectangular knob: the value runs along its frame, the value text sits inside. */
class MiniLabelKnob : public OrvaneSliderBase
{
public:
    MiniLabelKnob (OrvaneParameter& parameter, ManagedTimerSource* timerSource, OrvaneParameterFloat* uiScale,
                   bool nameWhenIdle = false);

    void updateValueLabel() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    juce::Rectangle<float> getValueFrameInterior() override;

    int margin = 1;
};
