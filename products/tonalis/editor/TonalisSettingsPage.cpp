/*
 * Passes the maker's mark to the shared settings page, then sets the column spacing that product
 * pages use.
 */
#include "TonalisSettingsPage.h"

#include "TonalisProcessor.h"

#include <editor/mainpage/MakerMark.h>

TonalisSettingsPage::TonalisSettingsPage (TonalisProcessor& p, ManagedTimerSource& timers)
    : OrvaneSettingsPage (p, timers, MakerMark::compactSvg, MakerMark::compactSvgSize)
{
    setColumnSpacing (SettingsLayout::productColumn);
}

TonalisSettingsPage::~TonalisSettingsPage() = default;
