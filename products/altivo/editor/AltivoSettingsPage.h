#pragma once

#include "AltivoAudioSection.h"

#include <editor/settings/OrvaneSettingsPage.h>

class AltivoProcessor;

/** The limiter's settings page: the shared Info, Graphics and Presets sections with
    the limiter's Audio section (dither) below Info, stacked as every product's
    settings page is. What the buttons do is the shared page's: UPDATE opens the
    update's follow-up address through UrlLauncher (http and https only), RETRY
    checks again on the checker's own thread, SHOW and REVEAL open the user guide and
    the presets folder through UrlLauncher, RUN asks the main page for the tour.
    Message thread. */
class AltivoSettingsPage : public OrvaneSettingsPage
{
public:
    using AudioSection = AltivoAudioSection;

    AltivoSettingsPage (AltivoProcessor& processor, ManagedTimerSource& timers);
    ~AltivoSettingsPage() override;

    AudioSection audioSection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AltivoSettingsPage)
};
