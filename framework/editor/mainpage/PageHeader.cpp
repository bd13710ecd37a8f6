/*
 * Builds the header's two parameter switches, two logos and rule, makes them children of a page
 * and places them. addTo comes first, then setBounds on each layout with what
 * PageHeaderLayout::compute returned. The page is only their parent: the parts are members of this
 * object and go when it goes.
 */
#include "PageHeader.h"

#include <core/parameters/OrvaneParameterBool.h>
#include <gui/SharedControlTexts.h>

PageHeader::PageHeader (Logo wordmarkLogo, Logo maker, const juce::String& logoTooltip, OrvaneParameterBool& active,
                        OrvaneParameterBool& delta, ManagedTimerSource& timers, OrvaneParameterFloat* uiScale)
    : activeButton (active, &timers, uiScale), deltaButton (delta, &timers, uiScale),
      wordmark (wordmarkLogo.svg, wordmarkLogo.size, juce::Colour (0xff000000), logoTooltip),
      makerLogo (maker.svg, maker.size, juce::Colour (0xff000000), logoTooltip)
{
    activeButton.setName ("Active");
    activeButton.setButtonText ("ACTIVE");
    activeButton.setTooltip (SharedControlTexts::activeTooltip);
    deltaButton.setName ("Delta");
    // U+2206 is the increment sign; built from its code point, it does not depend on the encoding
    // of this source file.
    deltaButton.setButtonText (juce::String::charToString (static_cast<juce::juce_wchar> (0x2206)));
    deltaButton.setTooltip (SharedControlTexts::deltaTooltip);
    rule.colourMix = 0.5f;
    activeButton.setComponentID ("active");
    deltaButton.setComponentID ("delta");
}

void PageHeader::addTo (juce::Component& page)
{
    // The parts have different classes, so the casts give the list the one element type it needs.
    // Later children lie in front of earlier ones.
    for (juce::Component* part : { static_cast<juce::Component*> (&activeButton), static_cast<juce::Component*> (&deltaButton),
                                   static_cast<juce::Component*> (&wordmark), static_cast<juce::Component*> (&makerLogo),
                                   static_cast<juce::Component*> (&rule) })
        page.addAndMakeVisible (part);
}

// Reads neither bounds.marker nor bounds.moreSwitches; a page that uses those slots places its own
// components there.
void PageHeader::setBounds (const PageHeaderLayout::Bounds& bounds)
{
    wordmark.setBounds (bounds.wordmark);
    makerLogo.setBounds (bounds.makerLogo);
    activeButton.setBounds (bounds.activeButton);
    deltaButton.setBounds (bounds.deltaButton);
    rule.setBounds (bounds.rule);
}
