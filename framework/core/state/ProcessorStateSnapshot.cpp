/*
 * Copies processor state, then MIDI mappings, into one snapshot.
 */
#include "ProcessorStateSnapshot.h"

#include "core/processor/OrvaneAudioProcessor.h"

ProcessorStateSnapshot ProcessorStateSnapshot::take (OrvaneAudioProcessor& processor)
{
    // Waits out a setStateInformation on another thread, which holds this lock throughout.
    const juce::ScopedLock lock (processor.stateLock);
    return { processor.getStateAsVar(), processor.getMidiMappingsAsVar() };
}
