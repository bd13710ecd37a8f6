#pragma once

#include "gui/MiniLabelKnob.h"
#include "gui/SliderMacroTitle.h"

/** A knob with a title of several lines and an on/off switch bound to a second parameter. */
class MiniLabelKnobMacroComponent : public juce::Component, public juce::Button::Listener
{
public:
    MiniLabelKnobMacroComponent (OrvaneParameter& knobParameter, ManagedTimerSource* timerSource, OrvaneParameter& onOffParameter,
                                 OrvaneParameterFloat* uiScale);
    ~MiniLabelKnobMacroComponent() override;

    void setActive (bool shouldBeActive);
    void rebuildTitleLabels();

    void lookAndFeelChanged() override;
    /** JUCE sends no look-and-feel change when a component gains a parent, so the
        colours given to the labels are taken again from the new ancestors' scheme. */
    void parentHierarchyChanged() override;
    void buttonStateChanged (juce::Button*) override;
    /** A click on a title line toggles the switch: the activity follows at once. */
    void buttonClicked (juce::Button*) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    int titleLines = 1;
    juce::String titleText;
    ParameterToggleButton onOffButton;
    MiniLabelKnob knob;

private:
    void applyActivity();

    SliderMacroTitle title { *this, *this };
    OrvaneParameter* onOffParameter;
    bool active = true;
    ManagedTimerSource* timerSource;
    OrvaneParameterFloat* uiScale;
};
