/*
 * Stacks the current page's navigation strip over the preset bar and passes the preset bar's
 * requests on to its own listeners. setCurrentPage swaps the strip and sets which preset bar parts
 * show, and resized places both using the UI scale. The strip comes from the page; this code only
 * adds and removes it as a child.
 */
#include "OrvaneNavBar.h"

#include <core/processor/OrvaneAudioProcessor.h>
#include <gui/OrvaneLookAndFeel.h>

OrvaneNavBar::OrvaneNavBar (OrvaneAudioProcessor* owner, std::unique_ptr<PresetBarSlot> bar)
    : processor (owner), presetBar (std::move (bar))
{
    // The preset bar is required: the code below and the other methods use it without a null
    // check.
    jassert (presetBar != nullptr);
    addAndMakeVisible (*presetBar);
    presetBar->addListener (this);
}

OrvaneNavBar::~OrvaneNavBar()
{
    presetBar->removeListener (this);
    if (navigationComponent != nullptr)
        removeChildComponent (navigationComponent);
}

float OrvaneNavBar::getScale() const
{
    if (processor != nullptr && processor->uiScaleParameter != nullptr)
        return processor->uiScaleParameter->getPlainValue();
    return 1.0f;
}

void OrvaneNavBar::setCurrentPage (OrvanePage* page, bool mainPage)
{
    isMainPage = mainPage;
    // The old strip must leave before the pointer is overwritten, or it would stay a child of the
    // bar.
    if (navigationComponent != nullptr)
        removeChildComponent (navigationComponent);

    if (page == nullptr)
    {
        navigationComponent = nullptr;
        presetBar->setVisible (false);
        presetBar->setLibraryButtonSelected (false);
        presetBar->setSaveAndSettingsButtonsVisible (true);
        return;
    }

    navigationComponent = page->getNavigationComponent();
    if (navigationComponent != nullptr)
    {
        navigationComponent->setVisible (true);
        addChildComponent (navigationComponent); // in front of the preset bar
        // A JUCE component without a look-and-feel of its own takes its parent's, so the strip is
        // told to refresh once it has its new parent.
        navigationComponent->sendLookAndFeelChange();
    }

    // Called directly because the new strip needs bounds although the bar's own size has not
    // changed.
    resized();
    presetBar->setVisible (page->showsPresetBar());
    presetBar->setLibraryButtonSelected (page == presetBar->getLibraryPage());
    // These buttons are hidden only when a page other than the main one brings a strip of its own.
    presetBar->setSaveAndSettingsButtonsVisible (isMainPage || navigationComponent == nullptr);
}

void OrvaneNavBar::paint (juce::Graphics& g)
{
    g.fillAll (getBackdropColour());
}

juce::Colour OrvaneNavBar::getBackdropColour() const
{
    return findColour (OrvaneLookAndFeel::panelBackgroundColourId).withAlpha (1.0f);
}

void OrvaneNavBar::resized()
{
    const auto s = getScale();
    const auto w = getWidth(), h = getHeight();
    presetBar->setBounds (0, 0, w, h);
    if (navigationComponent == nullptr)
        return;

    const auto preferred = navigationComponent->getPreferredWidth();
    // A preferred width of -1 asks for the full bar, including the space otherwise kept free at
    // the right.
    if (preferred == -1)
    {
        navigationComponent->setBounds (0, 0, w, h);
        return;
    }
    auto right = w;
    // On the main page the rightmost 36 px (at scale 1) stay free of the strip.
    if (isMainPage)
        right -= juce::jmin (w, static_cast<int> (std::floor (36.0f * s)));
    // With a 600 px bar on the main page at scale 1.5, right is 600 - 54 = 546; a preferred width
    // of 200 becomes 300, so the strip starts at 246.
    const auto width = juce::jmin (right, static_cast<int> (std::floor (s * static_cast<float> (preferred))));
    navigationComponent->setBounds (right - width, 0, width, h);
}

void OrvaneNavBar::pageRequested (PresetBarSlot*, OrvanePage* page)
{
    // Walks a copy and checks membership before each call, since a listener may remove itself or
    // another one while it handles the request.
    for (auto* l : juce::Array<Listener*> (listeners))
        if (listeners.contains (l))
            l->pageRequested (this, page);
}

void OrvaneNavBar::closePageRequested (PresetBarSlot*)
{
    // Closing a page is passed on as a request for the main page, with the same guard against
    // listeners that leave during the walk.
    for (auto* l : juce::Array<Listener*> (listeners))
        if (listeners.contains (l))
            l->mainPageRequested (this);
}
