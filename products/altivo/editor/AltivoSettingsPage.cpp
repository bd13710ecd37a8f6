/*
 * Builds the settings page; the base receives the logo first, and the audio section is added in
 * the constructor body, once that member exists.
 */
#include "AltivoSettingsPage.h"

#include "AltivoLogo.h"

#include "AltivoProcessor.h"

AltivoSettingsPage::AltivoSettingsPage (AltivoProcessor& p, ManagedTimerSource& timers)
    : OrvaneSettingsPage (p, timers, AltivoLogo::svg, AltivoLogo::svgSize), audioSection (p, timers)
{
    addProductSection (audioSection, AudioSection::baseHeight);
    setColumnSpacing (SettingsLayout::productColumn);
}

AltivoSettingsPage::~AltivoSettingsPage() = default;
