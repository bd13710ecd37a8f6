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
    const auto W = getWidth(), H = getHeight();
    const auto w = W - 24 >= 21 ? W - 24 : 20;
    const auto h = (H - 24 >= 21 ? H - 24 : 20) - 20;
    const auto b = juce::jmin (h, 20);
    gotItButton.setBounds (w - 58, h - b + 22, 60, b);
    textArea = { 22, 22, w - 20, h - b };
}

void TutorialManager::Bubble::buttonClicked (juce::Button*)
{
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
    return bubble != nullptr && bubble->getBounds().contains (x, y);
}

void TutorialManager::Overlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x26));
}

TutorialManager::TutorialManager (juce::Component& p) : parent (&p) {}

TutorialManager::~TutorialManager()
{
    cancel();
}

void TutorialManager::addStep (juce::String text, std::function<juce::Rectangle<int>()> area)
{
    steps.push_back ({ std::move (text), std::move (area) });
}

void TutorialManager::start()
{
    if (steps.empty() || currentStep >= 0)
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
    while (index >= 0 && index < (int) steps.size() && overlay != nullptr)
    {
        const auto area = steps[(size_t) index].area();

        if (area.getWidth() >= 1 && area.getHeight() >= 1)
            break;

        ++index;
    }

    if (index < 0 || index >= (int) steps.size())
    {
        cancel();
        return;
    }

    currentStep = index;

    if (overlay == nullptr)
        return;

    auto bubble = std::make_unique<Bubble>();
    bubble->onNext = [this] { showStep (currentStep + 1); };
    bubble->text = steps[(size_t) index].text;
    overlay->bubble = std::move (bubble);
    overlay->addAndMakeVisible (*overlay->bubble);
    placeCurrentBubble();
}

void TutorialManager::placeCurrentBubble()
{
    if (overlay == nullptr || overlay->bubble == nullptr || currentStep < 0)
        return;

    const auto area = steps[(size_t) currentStep].area();
    auto& shown = *overlay->bubble;
    shown.setSize (TutorialGeometry::bubbleWidthIn (Bubble::width, parent->getWidth()), Bubble::height);
    shown.setTopLeftPosition (TutorialGeometry::pointingTopLeft (area, parent->getWidth(), { Bubble::width, Bubble::height }));
    shown.target = shown.getLocalPoint (parent, area.getCentre()).toFloat();
    shown.repaint();
}

void TutorialManager::updateLayout()
{
    if (overlay == nullptr)
        return;

    overlay->setBounds (parent->getLocalBounds());
    const auto area = currentStep >= 0 ? steps[(size_t) currentStep].area() : juce::Rectangle<int>();

    // A step whose area the new size hides is passed over, as when it is shown.
    if (area.getWidth() < 1 || area.getHeight() < 1)
        showStep (currentStep);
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

    currentStep = -1;
}

void TutorialManager::buttonClicked (juce::Button*)
{
    showStep (currentStep + 1);
}
} // namespace ry
