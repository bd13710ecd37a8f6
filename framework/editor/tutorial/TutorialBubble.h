#pragma once

#include "TutorialCheckbox.h"

#include <functional>

/** One step of the guided tour: the text in a speech bubble pointing at its target
    (or plain, for a centred step), "Next n/N" and "Exit", or "Run Again" on the last
    step. Message thread. */
class TutorialBubble : public juce::Component, private juce::Button::Listener
{
public:
    /** stepNumber counts from 1. */
    TutorialBubble (juce::String text, int stepNumber, int numSteps, bool pointing);
    ~TutorialBubble() override;

    /** Tip of the pointer in bubble coordinates; (0, 0) points at the body's centre. */
    void setArrowTarget (juce::Point<float> target);

    /** Height of the text laid out at the bubble's text width. */
    static float textHeightFor (const juce::String& text);

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onNext, onExit;

    juce::TextButton nextButton, exitButton;
    TutorialCheckbox runAgainBox { "Run Again" };
    const bool isLastStep;

private:
    void buttonClicked (juce::Button*) override;
    static juce::AttributedString attributed (const juce::String& text, juce::Colour colour);

    juce::String text;
    juce::Rectangle<int> textArea;
    juce::Point<float> arrowTarget;
    const bool pointing;
};
