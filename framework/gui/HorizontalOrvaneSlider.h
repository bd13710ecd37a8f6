#pragma once

#include "gui/OrvaneSliderBase.h"

/** A horizontal track whose value box, as wide as the full value text, slides along it. */
class HorizontalOrvaneSlider : public OrvaneSliderBase
{
public:
    HorizontalOrvaneSlider (OrvaneParameter& parameter, ManagedTimerSource* timerSource, OrvaneParameterFloat* uiScale,
                            bool nameWhenIdle = false);

    void updateValueLabel() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    juce::Rectangle<float> getValueFrameInterior() override;

private:
    /** Left edge of the value box (unrounded). */
    float getBoxLeft() const;

    int minTextWidth = 0;
    int maxTextWidth = 0;
};
