#include "presets/OrvanePresetManager.h"

OrvanePresetManager::OrvanePresetManager (OrvaneAudioProcessor& owner, juce::File root, juce::String code)
    : processor (owner), presetRoot (std::move (root)), productCode (std::move (code))
{
}

OrvanePresetManager::~OrvanePresetManager()
{
    removeActionListener (this);
}

void OrvanePresetManager::initialise()
{
    addActionListener (this);
}

juce::String OrvanePresetManager::getCurrentPresetName() const
{
    return restoredPresetName.isNotEmpty() ? restoredPresetName : juce::String ("no preset selected");
}

void OrvanePresetManager::actionListenerCallback (const juce::String& message)
{
    if (message == "refresh_preset")
        currentPreset.reset();
}
