#pragma once

#include "PluginInfoComponent.h"
#include "VersionStatusView.h"

#include <gui/FilledButton.h>
#include <gui/OrvaneLabel.h>

class OrvaneAudioProcessor;

/** The settings page's Info section: product logo, installed version, the update
    check's status with UPDATE or RETRY beside it, the user guide's SHOW and the
    tutorial's RUN. It shows; the settings page listens to the buttons and acts.
    Message thread. */
class SettingsInfoSection : public juce::Component, private juce::ChangeListener
{
public:
    /** logoSvg/logoSize: the product's logo drawing, its recolourable parts in
        opaque black. Registers with the processor's version checker. */
    SettingsInfoSection (OrvaneAudioProcessor& processor, const void* logoSvg, size_t logoSize);
    ~SettingsInfoSection() override;

    /** Shows the checker's current report (one consistent record). */
    void updateVersionStatus();

    void resized() override;

    OrvaneSectionHeader title;
    PluginInfoComponent logo;
    OrvaneLabel installedLabel, versionLabel, statusLabel;
    FilledButton statusButton;
    OrvaneLabel guideLabel;
    FilledButton showButton;
    OrvaneLabel tutorialLabel;
    FilledButton runButton;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { updateVersionStatus(); }

    OrvaneAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsInfoSection)
};
