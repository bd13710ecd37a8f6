#pragma once

#include "TutorialBubble.h"

/** The veil over the main page while the tour runs: the page's background at about
    15 % and the current bubble. Only the bubble takes clicks; everywhere else they
    reach the page. Message thread. */
class TutorialOverlay : public juce::Component
{
public:
    TutorialOverlay();

    /** Replaces (and deletes) the bubble on show. */
    void setBubble (std::unique_ptr<TutorialBubble> bubble);
    TutorialBubble* getBubble() const noexcept { return bubble.get(); }

    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;

private:
    std::unique_ptr<TutorialBubble> bubble;
};
