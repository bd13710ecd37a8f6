/*
 * Owns the current bubble and tints the page behind it, with hitTest deciding what takes the
 * mouse.
 */
#include "TutorialOverlay.h"

#include <gui/OrvaneLookAndFeel.h>

TutorialOverlay::TutorialOverlay()
{
    setInterceptsMouseClicks (false, true);
}

void TutorialOverlay::setBubble (std::unique_ptr<TutorialBubble> newBubble)
{
    if (bubble != nullptr)
        removeChildComponent (bubble.get());
    bubble = std::move (newBubble);
    if (bubble != nullptr)
        addAndMakeVisible (*bubble);
}

void TutorialOverlay::paint (juce::Graphics& g)
{
    g.fillAll (findColour (OrvaneLookAndFeel::backgroundColourId).withAlpha (static_cast<juce::uint8> (0x26)));
}

bool TutorialOverlay::hitTest (int x, int y)
{
    // Tests the bubble's whole rectangle, including the unpainted margin around its body. Without
    // a bubble no point hits.
    return bubble != nullptr && bubble->getBounds().contains (x, y);
}
