#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class OrvaneAudioProcessor;

/** One preset file of the library. */
class Preset
{
public:
    explicit Preset (juce::File presetFile) : file (std::move (presetFile)) {}

    const juce::File& getFile() const noexcept { return file; }

    /** The file name without its extension. */
    juce::String getName() const { return file.getFileNameWithoutExtension(); }

private:
    juce::File file;
};

/** The preset library of one processor: owned by the processor, which it serves
    on the message thread. */
class OrvanePresetManager : public juce::ActionBroadcaster,
                            private juce::ActionListener
{
public:
    /** The browse filters of the library page. */
    struct PresetFilters
    {
        juce::String prefix;
        bool includeSubfolders = true;
        juce::String phrase;
        juce::String category;
        juce::String author;
        juce::StringArray tags;
        bool favoritesOnly = false;
    };

    /** Nothing is read or started until initialise(). */
    OrvanePresetManager (OrvaneAudioProcessor& owner, juce::File presetRoot, juce::String productCode);
    ~OrvanePresetManager() override;

    /** Called once by the processor's constructor, before any parameter exists. */
    void initialise();

    /** The restored preset name when there is one, else "no preset selected". */
    juce::String getCurrentPresetName() const;

    const juce::File& getPresetRoot() const noexcept { return presetRoot; }
    const juce::String& getProductCode() const noexcept { return productCode; }

    std::shared_ptr<Preset> currentPreset;
    juce::String restoredPresetName;
    PresetFilters filters;
    bool randomised = false;

private:
    void actionListenerCallback (const juce::String& message) override;

    OrvaneAudioProcessor& processor;
    juce::File presetRoot;
    juce::String productCode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanePresetManager)
};
