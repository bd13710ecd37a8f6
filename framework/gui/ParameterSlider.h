#pragma once

#include "gui/ManagedTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameter;

/** Base of every slider and knob bound to one parameter. Works on the normalised
    value (range 0..1), re-reads the parameter on every managed tick without
    writing back, writes a drag inside one change gesture and resets to the
    default on an Option-click. Message thread. */
class ParameterSlider : public juce::Slider, public ManagedTimer, public juce::Timer
{
public:
    ParameterSlider (OrvaneParameter& parameter, ManagedTimerSource* timerSource);
    ~ParameterSlider() override;

    void setTooltip (const juce::String& newTooltip) override;
    void managedTimerCallback() override;
    /** Sets the slider from the parameter without notification; true when it changed. */
    virtual bool updateFromParameter();
    void timerCallback() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    OrvaneParameter& getParameter() const noexcept { return *parameter; }

    /** Asked on every drag; true when the owner makes the drag its own (a stroke drawn
        across a row of faders), and the slider then leaves its value to the owner. The
        press still opens the slider's gesture, which holds the owner's writes. */
    std::function<bool (const juce::MouseEvent&)> ownerTakesDrag;

protected:
    /** Writes the slider's value to the parameter and tells the host, without a gesture. */
    void writeValueToParameter();

    /** Sets the slider to a typed value and writes it in one gesture of its own, so
        the host records a touch and it is undone on its own. */
    void writeTypedValue (const juce::String& text);

    OrvaneParameter* parameter;
    ManagedTimerSource* timerSource;

private:
    void writeDefault();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
