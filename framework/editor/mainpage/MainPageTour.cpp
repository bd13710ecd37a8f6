/*
 * Ties the tour manager to two stores: the settings file, which records a finished tour, and the
 * runtime properties, which carry a request for a run.
 */
#include "MainPageTour.h"

#include <core/processor/OrvaneAudioProcessor.h>
#include <editor/settings/OrvaneSettingsPage.h>

MainPageTour::MainPageTour (juce::Component& page, OrvaneAudioProcessor& p, const char* seenKey, MainPageRole pageRole)
    : manager (page), processor (p), role (pageRole)
{
    // The callbacks hold their own copy of the key, so seenKey need not outlive the constructor.
    const juce::String key (seenKey);
    manager.shouldStart = [this, key] { return ! processor.settingsFile.getBoolValue (key, false); };
    manager.onFinished = [this, key] (bool showAgain) {
        if (! showAgain)
            processor.settingsFile.setValue (key, true);
    };
}

MainPageTour::~MainPageTour()
{
    manager.endTutorial (false);
}

void MainPageTour::start()
{
    if (role == MainPageRole::live)
        manager.requestStart (true);
}

void MainPageTour::shown()
{
    auto& runtime = processor.runtimeProperties;
    if (role == MainPageRole::live && runtime.getBoolValue (OrvaneSettingsPage::runTutorialKey, false))
    {
        // Cleared before the start, so one request gives one run.
        runtime.setValue (OrvaneSettingsPage::runTutorialKey, false);
        manager.requestStart (false);
    }
}
