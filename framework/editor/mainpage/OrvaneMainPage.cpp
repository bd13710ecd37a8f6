/*
 * Base of the main pages: registers the page for notices, passes page changes to the tour and
 * supplies the background.
 */
#include "OrvaneMainPage.h"

#include <editor/ManagedOpenGLRenderer.h>
#include <editor/mainpage/MainPageTour.h>
#include <gui/OrvaneLookAndFeel.h>

OrvaneMainPage::OrvaneMainPage (const MainPageSetup& setup, MainPageTour* pageTour) : handedSetup (setup), tour (pageTour)
{
    if (handedSetup.notices != nullptr)
        handedSetup.notices->add (*this);
}

// Runs after the derived page's members are destroyed, so a tour held there must not be used here.
OrvaneMainPage::~OrvaneMainPage()
{
    if (handedSetup.notices != nullptr)
        handedSetup.notices->remove (*this);
}

void OrvaneMainPage::setNavigator (PageNavigator* editor)
{
    OrvaneGUIComponent::setNavigator (editor);
    if (tour != nullptr)
        tour->shown();
}

void OrvaneMainPage::lookAndFeelChanged()
{
    if (handedSetup.renderer != nullptr)
        handedSetup.renderer->setClearColour (findColour (OrvaneLookAndFeel::backgroundColourId));
}

void OrvaneMainPage::paint (juce::Graphics& g)
{
    // With OpenGL the renderer's clear colour, set in lookAndFeelChanged, is the background.
    if (! handedSetup.drawsThroughOpenGL)
        g.fillAll (findColour (OrvaneLookAndFeel::backgroundColourId));
}
