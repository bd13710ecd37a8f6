#pragma once

#include <gui/FilledButton.h>
#include <gui/OrvaneLabel.h>

class OrvaneParameterFloat;

/** The settings page's Presets section: REVEAL the presets folder, SAVE the current
    settings as the default. The settings page acts on the buttons. Message thread. */
class SettingsPresetsSection : public juce::Component
{
public:
    explicit SettingsPresetsSection (OrvaneParameterFloat* uiScale);
    ~SettingsPresetsSection() override;

    void resized() override;

    OrvaneSectionHeader title;
    OrvaneLabel folderLabel;
    FilledButton revealButton;
    OrvaneLabel defaultLabel;
    FilledButton saveButton;

private:
    OrvaneParameterFloat* uiScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPresetsSection)
};
