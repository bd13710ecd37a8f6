#pragma once

#include "TutorialOverlay.h"

#include <gui/TutorialSteps.h>

#include <functional>

/** The guided tour of a main page: steps of text in a bubble pointing at a part of the
    page (or centred on it), "Next n/N", "Exit", and "Run Again" on the last step.

    The page owns the manager, adds its steps, asks for a start with requestStart
    (first use: true, so shouldStart is asked; on request from the settings page:
    false) and calls updateLayout from its resized. A start waits, on a 50 ms timer,
    until the page is visible and at least 50 x 50 pixels. onFinished hears how a tour
    ended: runAgain true only when "Run Again" was ticked on the last step.

    Drawn at fixed pixel sizes. Message thread only. */
class TutorialManager : public juce::Button::Listener, private juce::Timer
{
public:
    using Overlay = TutorialOverlay;
    using Bubble = TutorialBubble;
    using StyledCheckbox = TutorialCheckbox;
    using AreaFunction = TutorialSteps::AreaFunction;

    /** page: the main page the tour covers; not owned, outlives the manager. */
    explicit TutorialManager (juce::Component& page);
    ~TutorialManager() override;

    /** A centred step. */
    void addStep (juce::String text);
    /** A step pointing at the target's bounds (read when shown); a null target gives
        an empty area, and the bubble then sits at the page's top left without a pointer. */
    void addStep (juce::String text, juce::Component* target);
    /** A step pointing at the area the function gives (page coordinates). The
        function must not be empty. */
    void addStep (juce::String text, AreaFunction area);

    void requestStart (bool askShouldStart);
    void startTutorial();
    void showStep (int n);
    void endTutorial (bool reportExit);
    void updateLayout();

    std::function<bool()> shouldStart;
    std::function<void (bool runAgain)> onFinished;

    int getCurrentStep() const noexcept { return steps.current(); }
    int getNumSteps() const noexcept { return steps.size(); }
    bool isStartPending() const noexcept { return startPending; }
    Overlay* getOverlay() const noexcept { return overlay.get(); }

    /** Any button that reports to the manager moves the tour to the next step. */
    void buttonClicked (juce::Button*) override;

private:
    void timerCallback() override;
    bool pageIsReady() const;

    bool ended = false;
    bool startPending = false;
    juce::Component& page;
    TutorialSteps steps;
    std::unique_ptr<Overlay> overlay;
};
