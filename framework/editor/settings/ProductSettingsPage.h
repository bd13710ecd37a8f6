#pragma once

#include "OrvaneSettingsPage.h"

#include <cstddef>

/** The settings page of a product that adds no section of its own: the shared Info,
    Graphics and Presets sections, stacked in the product column, with the product's
    mark in the Info section. What the buttons do is the shared page's: UPDATE opens the
    update's follow-up address through UrlLauncher (http and https only), RETRY checks
    again on the checker's own thread, SHOW and REVEAL open the user guide and the
    presets folder through UrlLauncher, RUN asks the main page for the tour.
    `using TonalisSettingsPage = ProductSettingsPage<TonalisLogo::svg, TonalisLogo::svgSize>;`
    Message thread. */
template <const char* logoSvg, const std::size_t& logoSize> class ProductSettingsPage : public OrvaneSettingsPage
{
public:
    ProductSettingsPage (OrvaneAudioProcessor& processor, ManagedTimerSource& timers)
        : OrvaneSettingsPage (processor, timers, logoSvg, logoSize)
    {
        setColumnSpacing (SettingsLayout::productColumn);
    }
};
