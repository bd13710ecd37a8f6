/*
 * Runs the tour as a small state machine over the steps, the overlay and a pending-start flag.
 * requestStart either starts at once or polls until the page is ready; startTutorial creates the
 * overlay and shows step 0. Each Next calls showStep with the following index, and the first index
 * past the end finishes the tour. endTutorial is the common way out and also cancels a waiting
 * start.
 */
#include "TutorialManager.h"

#include "TutorialLayout.h"

#include <gui/TutorialGeometry.h>

TutorialManager::TutorialManager (juce::Component& p) : page (p) {}

TutorialManager::~TutorialManager()
{
    endTutorial (false);
}

void TutorialManager::addStep (juce::String text)
{
    steps.add (std::move (text), {});
}

void TutorialManager::addStep (juce::String text, juce::Component* target)
{
    // The step may outlive its target. The safe pointer turns null when the target is deleted, and
    // the area is then empty.
    juce::Component::SafePointer<juce::Component> safeTarget (target);
    auto area = [this, safeTarget]() -> juce::Rectangle<int> {
        if (safeTarget == nullptr)
            return {};
        return page.getLocalArea (safeTarget.getComponent(), safeTarget->getLocalBounds());
    };
    steps.add (std::move (text), std::move (area));
}

void TutorialManager::addStep (juce::String text, AreaFunction area)
{
    jassert (area != nullptr);
    if (area == nullptr)
        return;
    steps.add (std::move (text), std::move (area));
}

bool TutorialManager::pageIsReady() const
{
    return page.isVisible() && page.getWidth() >= 50 && page.getHeight() >= 50;
}

void TutorialManager::requestStart (bool askShouldStart)
{
    // Nothing happens without steps, during a tour or while a start is already waiting.
    // shouldStart is asked once, here, and not again when the timer fires.
    if (steps.size() == 0 || steps.current() >= 0 || startPending)
        return;
    if (askShouldStart && shouldStart && ! shouldStart())
        return;
    if (pageIsReady())
    {
        startTutorial();
        return;
    }
    startPending = true;
    startTimer (50);
}

void TutorialManager::timerCallback()
{
    if (! pageIsReady())
        return;
    stopTimer();
    startPending = false;
    startTutorial();
}

void TutorialManager::startTutorial()
{
    ended = false;
    overlay = std::make_unique<Overlay>();
    page.addAndMakeVisible (*overlay);
    overlay->setBounds (0, 0, page.getWidth(), page.getHeight());
    showStep (0);
}

void TutorialManager::showStep (int n)
{
    if (! steps.moveTo (n))
    {
        // The tick must be read before endTutorial, which deletes the overlay and the bubble with
        // it.
        const auto* bubble = overlay != nullptr ? overlay->getBubble() : nullptr;
        const auto runAgain = bubble != nullptr && bubble->isLastStep && bubble->runAgainBox.isTicked();
        if (onFinished)
            onFinished (runAgain);
        // Passes false because onFinished has just been called; true would report the end twice.
        endTutorial (false);
        return;
    }

    if (overlay == nullptr)
        return;

    const auto& text = steps.textOf (n);
    const auto centred = steps.isCentred (n);
    // Steps are indexed from 0 but numbered from 1 on the button.
    auto bubble = std::make_unique<Bubble> (text, n + 1, getNumSteps(), ! centred);
    bubble->onNext = [this] { showStep (steps.current() + 1); };
    bubble->onExit = [this] { endTutorial (true); };
    auto size = TutorialLayout::bubbleSize (Bubble::textHeightFor (text));
    // The bubble may be made narrower to suit the page; the height stays as measured.
    size.setWidth (TutorialGeometry::bubbleWidthIn (size.getWidth(), page.getWidth()));
    bubble->setSize (size.getWidth(), size.getHeight());
    auto* shown = bubble.get();
    // Deletes the previous bubble, possibly the one whose Next button led here. The raw pointer
    // stays valid because the overlay now owns the new one.
    overlay->setBubble (std::move (bubble));

    const auto placement = TutorialLayout::place (steps.areaOf (n), centred, size, page.getWidth(), page.getHeight());
    shown->setTopLeftPosition (placement.topLeft);
    if (placement.hasArrow)
    {
        // The tip goes from page to overlay to bubble coordinates, so the bubble must be
        // positioned first. With the bubble at (100, 80), a tip at (150, 60) becomes (50, -20).
        const auto inOverlay = overlay->getLocalPoint (&page, placement.arrowTip);
        shown->setArrowTarget (shown->getLocalPoint (overlay.get(), inOverlay).toFloat());
    }
}

void TutorialManager::buttonClicked (juce::Button*)
{
    showStep (steps.current() + 1);
}

void TutorialManager::endTutorial (bool reportExit)
{
    stopTimer();
    ended = true;
    startPending = false;
    // Called while the overlay is still in place, so the callback can still reach it through
    // getOverlay.
    if (reportExit && onFinished)
        onFinished (false);
    if (overlay != nullptr)
    {
        overlay->setVisible (false);
        overlay->setInterceptsMouseClicks (false, false);
        page.removeChildComponent (overlay.get());
        overlay.reset();
    }
    steps.stop();
}

void TutorialManager::updateLayout()
{
    if (ended || overlay == nullptr)
        return;
    // Only the veil follows the page's size; the bubble keeps the position showStep gave it.
    overlay->setSize (page.getWidth(), page.getHeight());
    overlay->toFront (false);
}
