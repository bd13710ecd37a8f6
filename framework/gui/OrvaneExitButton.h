#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameterFloat;

/** The "EXIT" cross that closes the library, save and settings pages. */
class OrvaneExitButton : public juce::Button
{
public:
    /** inset: unscaled pixels between the cross and the button's shorter side. */
    OrvaneExitButton (int inset, OrvaneParameterFloat* uiScale);
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    int inset;
    OrvaneParameterFloat* uiScale;
};
