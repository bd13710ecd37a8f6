#pragma once

#include "gui/ActivityFollowingGroup.h"
#include "gui/HorizontalOrvaneSlider.h"
#include "gui/OrvaneLabelButton.h"

/** A horizontal slider with a clickable title, an on/off switch bound to a second
    parameter, and captions under both ends; or, built without the switch, a plain
    title over the slider. Message thread. */
class HorizontalSliderMacroComponent : public ActivityFollowingGroup
{
public:
    HorizontalSliderMacroComponent (OrvaneParameter& sliderParameter, ManagedTimerSource* timerSource,
                                    OrvaneParameter& onOffParameter, OrvaneParameterFloat* uiScale);
    /** Without an on/off switch: the title shows through titleLabel and the group is
        active exactly when setActive says so. titleButton and onOffButton then stay
        outside the component, unused. */
    HorizontalSliderMacroComponent (OrvaneParameter& sliderParameter, ManagedTimerSource* timerSource,
                                    OrvaneParameterFloat* uiScale);
    ~HorizontalSliderMacroComponent() override;

    /** Sets the title, the captions under both ends, the two tooltips and the slider's
        decimals. */
    void describe (const juce::String& title, const juce::String& leftText, const juce::String& rightText,
                   const juce::String& onOffTooltip, const juce::String& sliderTooltip, int decimals);
    bool hasToggle() const noexcept { return hasOnOff; }

    void resized() override;

    OrvaneLabel titleLabel;
    OrvaneLabelButton titleButton;
    ParameterToggleButton onOffButton;
    HorizontalOrvaneSlider slider;
    OrvaneLabel minLabel, maxLabel;
    float minMaxAlpha = 0.75f;

private:
    void applyActivity() override;

    bool hasOnOff = true;
    OrvaneParameterFloat* uiScale;
};
