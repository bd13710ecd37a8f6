/*
 * Builds the settings page by passing the processor, timers and logo to the shared base, then sets
 * column spacing.
 */
#include "PercivoSettingsPage.h"

#include "PercivoLogo.h"
#include "PercivoProcessor.h"

PercivoSettingsPage::PercivoSettingsPage (PercivoProcessor& p, ManagedTimerSource& timers)
    : OrvaneSettingsPage (p, timers, PercivoLogo::svg, PercivoLogo::svgSize)
{
    setColumnSpacing (SettingsLayout::productColumn);
}

PercivoSettingsPage::~PercivoSettingsPage() = default;
