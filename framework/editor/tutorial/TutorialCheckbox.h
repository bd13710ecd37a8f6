#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The tour's small check box ("Run Again"): a 12-pixel rounded box and its text.
    A click inside the box flips it. Message thread. */
class TutorialCheckbox : public juce::Component
{
public:
    explicit TutorialCheckbox (juce::String text);

    bool isTicked() const noexcept { return ticked; }

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The box, 12 x 12, centred on (side / 2, height / 2). */
    juce::Rectangle<float> getBoxBounds() const;

private:
    juce::String text;
    bool ticked = false;
};
