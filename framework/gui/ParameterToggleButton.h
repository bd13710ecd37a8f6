#pragma once

#include "gui/ManagedTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameter;

/** An on/off switch bound to a parameter (on at a normalised value of 0.5 or
    more), drawn as a check box. Follows the parameter on every managed tick and
    writes a click inside one change gesture. Message thread. */
class ParameterToggleButton : public juce::ToggleButton, public juce::Button::Listener, public ManagedTimer, public juce::Timer
{
public:
    ParameterToggleButton (OrvaneParameter& parameter, ManagedTimerSource* timerSource);
    ~ParameterToggleButton() override;

    void buttonClicked (juce::Button*) override;
    void timerCallback() override;
    void managedTimerCallback() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void setTooltip (const juce::String& newTooltip) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    OrvaneParameter& getParameter() const noexcept { return *parameter; }

    /** Diameter of the dot shown when on, as a fraction of the check box side. */
    float dotSizeRatio = 0.35f;

protected:
    /** Sets the toggle from the parameter without notification, when it belongs to a processor. */
    void syncFromParameter();

    OrvaneParameter* parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterToggleButton)
};
