#pragma once

#include "gui/ManagedTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameter;

/** One choice of a choice parameter, in a radio group: on while the normalised
    value lies in [index / count, (index + 1) / count]. A click that switches it on
    writes (index + 0.5) / count inside one change gesture. Message thread. */
class ParameterRadioButton : public juce::ToggleButton, public juce::Button::Listener, public ManagedTimer
{
public:
    ParameterRadioButton (OrvaneParameter& parameter, int groupId, int index, int count, ManagedTimerSource* timerSource);
    ~ParameterRadioButton() override;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void buttonStateChanged (juce::Button*) override;
    void buttonClicked (juce::Button*) override;
    void managedTimerCallback() override;

    OrvaneParameter& getParameter() const noexcept { return *parameter; }

protected:
    OrvaneParameter* parameter;
    float lowerBound, upperBound, clickValue;
    bool lastState = false;

private:
    bool isOnForParameter() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterRadioButton)
};
