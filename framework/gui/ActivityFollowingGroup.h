#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of the slider macro components: a group of controls (slider or knob,
    title, on/off switch, captions) that paints nothing itself and whose look follows
    whether it is active. The look is applied again whenever what it depends on may
    have changed: the activity, the look and feel, the parent (JUCE sends no
    look-and-feel change when a component gains a parent, so the colours are taken
    again from the new ancestors' scheme), and the state of a button it listens to (a
    click on a title line or the switch toggles the switch: the activity follows at
    once). Message thread. */
class ActivityFollowingGroup : public juce::Component, public juce::Button::Listener
{
public:
    void setActive (bool shouldBeActive);

    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;
    void buttonStateChanged (juce::Button*) override;
    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override {}

protected:
    bool isActive() const noexcept { return active; }
    /** Gives the group's parts the look of the current activity and switch state. */
    virtual void applyActivity() = 0;

private:
    bool active = true;
};
