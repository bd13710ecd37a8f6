#pragma once

#include "gui/ActivityFollowingGroup.h"
#include "gui/MiniLabelKnob.h"
#include "gui/SliderMacroTitle.h"

/** A knob with a title of several lines and an on/off switch bound to a second parameter. */
class MiniLabelKnobMacroComponent : public ActivityFollowingGroup
{
public:
    MiniLabelKnobMacroComponent (OrvaneParameter& knobParameter, ManagedTimerSource* timerSource, OrvaneParameter& onOffParameter,
                                 OrvaneParameterFloat* uiScale);
    ~MiniLabelKnobMacroComponent() override;

    void rebuildTitleLabels();

    void resized() override;

    int titleLines = 1;
    juce::String titleText;
    ParameterToggleButton onOffButton;
    MiniLabelKnob knob;

private:
    void applyActivity() override;

    SliderMacroTitle title { *this, *this };
    OrvaneParameter* onOffParameter;
    ManagedTimerSource* timerSource;
    OrvaneParameterFloat* uiScale;
};
