#pragma once

#include <editor/settings/OrvaneSettingsPage.h>

class TonalisProcessor;

/** The equaliser's settings page: the shared Info, Graphics and Presets sections under
    the "SETTINGS" strip, stacked as every product's settings page is, with the
    equaliser's mark in the Info section. What the buttons do is the shared page's:
    UPDATE opens the update's follow-up address through UrlLauncher (http and https
    only), RETRY checks again on the checker's own thread, SHOW and REVEAL open the user
    guide and the presets folder through UrlLauncher, RUN asks the main page for the
    tour. Message thread. */
class TonalisSettingsPage : public OrvaneSettingsPage
{
public:
    TonalisSettingsPage (TonalisProcessor& processor, ManagedTimerSource& timers);
    ~TonalisSettingsPage() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonalisSettingsPage)
};
