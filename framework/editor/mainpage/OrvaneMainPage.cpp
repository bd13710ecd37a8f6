#include "OrvaneMainPage.h"

#include <editor/ManagedOpenGLRenderer.h>
#include <gui/OrvaneLookAndFeel.h>

OrvaneMainPage::OrvaneMainPage (const MainPageSetup& setup) : handedSetup (setup) {}

void OrvaneMainPage::lookAndFeelChanged()
{
    if (handedSetup.renderer != nullptr)
        handedSetup.renderer->setClearColour (findColour (OrvaneLookAndFeel::backgroundColourId));
}

void OrvaneMainPage::paint (juce::Graphics& g)
{
    if (! handedSetup.drawsThroughOpenGL)
        g.fillAll (findColour (OrvaneLookAndFeel::backgroundColourId));
}
