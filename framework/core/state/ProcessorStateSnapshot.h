#pragma once

#include <juce_core/juce_core.h>

class OrvaneAudioProcessor;

/** The processor state and the MIDI mappings as a preset stores them, read together under
    the processor's state lock so they belong to one moment. */
struct ProcessorStateSnapshot
{
    juce::var state;        // "processor_state"
    juce::var midiMappings; // "midi_mappings"

    /** Takes the state lock itself; the caller must not need to hold it. Message thread
        or a host's thread, never the audio thread. */
    static ProcessorStateSnapshot take (OrvaneAudioProcessor& processor);
};
