#pragma once

#include "gui/OrvaneLabelButton.h"

/** The title lines of the vertical and knob macro components: one label per line,
    or, with an on/off parameter, one clickable title button per line over a hidden
    label. The words fill the lines from the bottom up. Message thread. */
class SliderMacroTitle
{
public:
    /** owner: the component the lines are children of; clicks go to listener. */
    SliderMacroTitle (juce::Component& owner, juce::Button::Listener& listener);
    ~SliderMacroTitle();

    /** Replaces the lines: numLines lines of text's words, bound to onOff when given. */
    void rebuild (int numLines, const juce::String& text, OrvaneParameter* onOff, ManagedTimerSource* timerSource);

    /** Gives every line the height and returns the widest label text. */
    int measure (int lineHeight);

    /** The labels of every line and the faces of every title button. */
    juce::Array<OrvaneLabel*> getAllLabels() const;

    juce::OwnedArray<OrvaneLabel> labels;
    juce::OwnedArray<OrvaneLabelButton> buttons;
    /** The topmost line that holds words: the on/off switch sits beside it. */
    int buttonLine = 0;

private:
    juce::Component& owner;
    juce::Button::Listener& listener;
};
