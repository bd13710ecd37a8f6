#pragma once

#include "gui/ParameterToggleButton.h"

class OrvaneParameterFloat;

/** The parameter switch drawn as a text button that fills with the accent colour
    while on. Message thread. */
class FilledToggleButton : public ParameterToggleButton
{
public:
    FilledToggleButton (OrvaneParameter& parameter, ManagedTimerSource* timerSource, OrvaneParameterFloat* uiScale);
    ~FilledToggleButton() override;

    /** Full alpha when true, half when false; repaints. */
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void lookAndFeelChanged() override;

    /** A font given by the owner; the initial value (height 0.1) means none. */
    juce::Font font { 0.1f };
    float baseFontHeight = 12.0f;
    float backgroundAlpha = 0.66f;
    /** Shown instead of the button text while off, when not empty. */
    juce::String offText;

private:
    bool active = true;
    OrvaneParameterFloat* uiScale;
};
