#pragma once

#include <editor/settings/OrvaneSettingsPage.h>

class FervidaProcessor;

/** The saturator's settings page: the shared Info, Graphics and Presets sections,
    stacked as every product's settings page is. What the buttons do is the shared
    page's: UPDATE opens the update's follow-up address through UrlLauncher (http and
    https only), RETRY checks again on the checker's own thread, SHOW and REVEAL open
    the user guide and the presets folder, RUN asks the main page for the tour.
    Message thread. */
class FervidaSettingsPage : public OrvaneSettingsPage
{
public:
    FervidaSettingsPage (FervidaProcessor& processor, ManagedTimerSource& timers);
    ~FervidaSettingsPage() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FervidaSettingsPage)
};
