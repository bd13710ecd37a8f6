#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What the preset engine needs of the processor it belongs to; the processor
    implements it, so the preset library depends on this interface alone.

    Every call may come from the message thread or from a host's own thread
    (a host restoring its state); none from the audio thread. */
class PresetHost
{
public:
    virtual ~PresetHost() = default;

    /** The lock that serialises host state, preset state and MIDI-mapping changes,
        and guards the preset manager's state. Recursive; never taken on the audio
        thread. */
    virtual juce::CriticalSection& getStateLock() noexcept = 0;

    /** The processor state a preset stores as "processor_state": every parameter's
        plain value with "plugin_id" and "plugin_version". Takes the state lock. */
    virtual juce::var getStateAsVar() = 0;

    /** Applies a processor state (legacyFormat: the older format of normalised
        values); skipExcluded leaves the interface settings alone. Takes the state lock. */
    virtual void setStateFromVar (const juce::var& state, bool skipExcluded, bool legacyFormat) = 0;

    /** Restores the MIDI mapping table a preset carries ("midi_mappings"). Takes
        the state lock. */
    virtual void setMidiMappingsFromVar (const juce::var& mappings, bool fromPreset) = 0;

    /** The per-instance properties saved with the host state ("preset_filters",
        "last_loaded_preset_author"). Read and written under the state lock. */
    virtual juce::PropertySet& getInstanceProperties() noexcept = 0;

    /** The product's folder name under the maker's folder ("Altivo"). */
    virtual juce::String getProductFolderName() const = 0;

    /** True for the interface settings that the preset-modified mark ignores. */
    virtual bool isParameterExcluded (const juce::String& identifier) = 0;

    /** False for a change notice that only reports a value again, with nothing edited
        (a value a neighbour pushed, a read-only view following its band): the
        preset-modified mark leaves it out. On the thread of the notice. */
    virtual bool isParameterChangeAnEdit (const juce::AudioProcessorParameter& parameter) = 0;

    /** The processor whose parameter changes mark the current preset modified. */
    virtual juce::AudioProcessor& getPresetAudioProcessor() noexcept = 0;

    /** Told after a preset that is not quiet has been applied, by its name. */
    virtual void presetApplied (const juce::String& presetName) = 0;
};
