/*
 * Gives the shared settings page the product's small logo and column spacing; the sections come
 * from the base class.
 */
#include "FervidaSettingsPage.h"

#include "FervidaLogo.h"

#include "FervidaProcessor.h"

FervidaSettingsPage::FervidaSettingsPage (FervidaProcessor& p, ManagedTimerSource& timers)
    : OrvaneSettingsPage (p, timers, FervidaLogo::svg, FervidaLogo::svgSize)
{
    setColumnSpacing (SettingsLayout::productColumn);
}

FervidaSettingsPage::~FervidaSettingsPage() = default;
