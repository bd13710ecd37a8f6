/*
 * Runs a tour of speech bubbles over a parent component. start() lays an overlay on the parent and
 * showStep() puts a fresh bubble in it; the bubble's button calls back into showStep() for the
 * next step, until none is left and cancel() removes the overlay. The step list holds the current
 * position, and updateLayout() must be called when the parent changes size.
 */
#include "TutorialManager.h"

#include <gui/TutorialGeometry.h>

namespace ry
{
TutorialManager::Bubble::Bubble()
{
    addAndMakeVisible (gotItButton);
    gotItButton.addListener (this);
    setSize (width, height);
}

void TutorialManager::Bubble::resized()
{
    // At the standard 260 by 90 the button lands at (178, 48), 60 by 20, and the text area is 216
    // by 26 at (22, 22).
    const auto W = getWidth(), H = getHeight();
    const auto w = W - 24 >= 21 ? W - 24 : 20;
    const auto h = (H - 24 >= 21 ? H - 24 : 20) - 20;
    const auto b = juce::jmin (h, 20);
    gotItButton.setBounds (w - 58, h - b + 22, 60, b);
    textArea = { 22, 22, w - 20, h - b };
}

void TutorialManager::Bubble::buttonClicked (juce::Button*)
{
    // The callback replaces or removes this bubble, so nothing may touch a member after it.
    if (onNext)
        onNext();
}

void TutorialManager::Bubble::paint (juce::Graphics& g)
{
    const auto outline = TutorialGeometry::pointerOutline (getWidth(), getHeight(), target);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xe6));
    g.fillPath (outline);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    juce::AttributedString string;
    string.append (text, juce::Font (14.0f), findColour (juce::Label::textColourId));
    string.setJustification (juce::Justification::centredLeft);
    string.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    layout.createLayout (string, (float) textArea.getWidth());
    layout.draw (g, textArea.toFloat());
}

bool TutorialManager::Overlay::hitTest (int x, int y)
{
    // Only the bubble's rectangle counts as a hit; clicks elsewhere reach the window beneath.
    return bubble != nullptr && bubble->getBounds().contains (x, y);
}

void TutorialManager::Overlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x26));
}

// The parent is not owned and must outlive any running tour.
TutorialManager::TutorialManager (juce::Component& p) : parent (&p) {}

TutorialManager::~TutorialManager()
{
    cancel();
}

void TutorialManager::addStep (juce::String text, std::function<juce::Rectangle<int>()> area)
{
    steps.add (std::move (text), std::move (area));
}

void TutorialManager::start()
{
    // A current step of 0 or more means that the tour is already running.
    if (steps.size() == 0 || steps.current() >= 0)
        return;

    cancelled = false;
    overlay = std::make_unique<Overlay>();
    overlay->setVisible (true);
    parent->addChildComponent (*overlay);
    overlay->toFront (false);
    overlay->setBounds (0, 0, parent->getWidth(), parent->getHeight());
    showStep (0);
}

void TutorialManager::showStep (int index)
{
    // A step with nothing to point at is passed over, so "Got it" is always there to go on.
    if (overlay != nullptr)
        index = steps.firstPointingFrom (index);

    // Reaching the end also goes through cancel(), so wasCancelled() is true afterwards too.
    if (! steps.moveTo (index))
    {
        cancel();
        return;
    }

    if (overlay == nullptr)
        return;

    auto bubble = std::make_unique<Bubble>();
    bubble->onNext = [this] { showStep (steps.current() + 1); };
    bubble->text = steps.textOf (index);
    overlay->bubble = std::move (bubble);
    // The bubble must be in the overlay before it is placed, as the conversion of its target goes
    // through the component hierarchy.
    overlay->addAndMakeVisible (*overlay->bubble);
    placeCurrentBubble();
}

void TutorialManager::placeCurrentBubble()
{
    if (overlay == nullptr || overlay->bubble == nullptr || steps.current() < 0)
        return;

    const auto area = steps.areaOf (steps.current());
    auto& shown = *overlay->bubble;
    shown.setSize (TutorialGeometry::bubbleWidthIn (Bubble::width, parent->getWidth()), Bubble::height);
    shown.setTopLeftPosition (TutorialGeometry::pointingTopLeft (area, parent->getWidth(), { Bubble::width, Bubble::height }));
    // The target is in the bubble's own coordinates, so it is computed after the bubble has moved.
    shown.target = shown.getLocalPoint (parent, area.getCentre()).toFloat();
    // The target can change while the bounds stay the same, which would not repaint by itself.
    shown.repaint();
}

void TutorialManager::updateLayout()
{
    if (overlay == nullptr)
        return;

    overlay->setBounds (parent->getLocalBounds());
    const auto area = steps.current() >= 0 ? steps.areaOf (steps.current()) : juce::Rectangle<int>();

    // A step whose area the new size hides is passed over, as when it is shown.
    if (area.getWidth() < 1 || area.getHeight() < 1)
        showStep (steps.current());
    else
        placeCurrentBubble();
}

void TutorialManager::cancel()
{
    cancelled = true;

    if (overlay != nullptr)
    {
        overlay->setVisible (false);
        overlay->setInterceptsMouseClicks (false, false);
        // When the bubble's own button ended the tour, JUCE's button notices its
        // deletion and touches nothing of itself afterwards.
        overlay.reset();
    }

    // This runs even without an overlay, as showStep() can move the position before start().
    steps.stop();
}

void TutorialManager::buttonClicked (juce::Button*)
{
    // Advances just as the bubble's own button does.
    showStep (steps.current() + 1);
}
} // namespace ry
