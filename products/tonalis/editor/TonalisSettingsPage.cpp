#include "TonalisSettingsPage.h"

#include "TonalisLogo.h"
#include "TonalisProcessor.h"

TonalisSettingsPage::TonalisSettingsPage (TonalisProcessor& p, ManagedTimerSource& timers)
    : OrvaneSettingsPage (p, timers, TonalisLogo::svg, TonalisLogo::svgSize)
{
    setColumnSpacing (SettingsLayout::productColumn);
}

TonalisSettingsPage::~TonalisSettingsPage() = default;
