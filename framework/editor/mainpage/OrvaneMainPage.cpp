#include "OrvaneMainPage.h"

#include <editor/ManagedOpenGLRenderer.h>
#include <gui/OrvaneLookAndFeel.h>

OrvaneMainPage::OrvaneMainPage (const MainPageSetup& pageSetup) : setup (pageSetup) {}

void OrvaneMainPage::lookAndFeelChanged()
{
    if (setup.renderer != nullptr)
        setup.renderer->setClearColour (findColour (OrvaneLookAndFeel::backgroundColourId));
}

void OrvaneMainPage::paint (juce::Graphics& g)
{
    if (! setup.drawsThroughOpenGL)
        g.fillAll (findColour (OrvaneLookAndFeel::backgroundColourId));
}
