#pragma once

#include <editor/settings/OrvaneSettingsPage.h>

class PercivoProcessor;

/** The transient shaper's settings page: the shared Info, Graphics and Presets sections
    with the product logo in the Info section. UPDATE, SHOW and REVEAL open their
    addresses only through UrlLauncher (http and https with a host, files as file
    addresses, never a shell); RETRY checks again on the checker's own thread; RUN asks
    the main page for the tour. Message thread. */
class PercivoSettingsPage : public OrvaneSettingsPage
{
public:
    PercivoSettingsPage (PercivoProcessor& processor, ManagedTimerSource& timers);
    ~PercivoSettingsPage() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PercivoSettingsPage)
};
