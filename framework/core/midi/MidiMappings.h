#pragma once

#include "core/midi/MidiControl.h"
#include "core/midi/MidiLearn.h"
#include "core/midi/ParameterLookup.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

class OrvaneParameter;

/** A processor's table of MIDI controller to parameter mappings, with the timers
    that learn and apply them. Owned by the processor; its table is read and
    written on the message thread (learning) and under the processor's state lock
    (restoring). */
class MidiMappings
{
public:
    /** Starts the learn and control timers at the given intervals (ms). */
    explicit MidiMappings (juce::AudioProcessor& owner, int learnIntervalMs = 50, int controlIntervalMs = 20);
    ~MidiMappings();

    /** The table as stored with states and presets: one member per controller in
        ascending order, named by its decimal number, holding the identifiers
        mapped to it in insertion order. */
    juce::var toVar() const;

    /** Replaces the table from such a value (a value that is not an object
        changes nothing) and updates the parameters' controller numbers. Member
        names read as their leading integer (0 when none). */
    void restoreFromVar (const juce::var& value);

    /** Controller numbers to parameter identifiers; entries of one controller keep
        their insertion order. */
    std::multimap<int, juce::String> mappings;
    /** A controller that learning never assigns; -1 for none. */
    int excludedController = -1;
    MidiLearn learn;
    MidiControl control;
    /** A controller that the next restore makes the excluded one; -1 for none. */
    int pendingController = -1;
    juce::AudioProcessor* processor;
    std::vector<juce::String> identifierList;

    /** The leading integer of a text as C's atoi reads it (blanks, sign, digits),
        but saturated to the int range instead of overflowing. */
    static int parseControllerNumber (const juce::String& text) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (MidiMappings)
};
