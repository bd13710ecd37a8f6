#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

/** Applies incoming MIDI controller values to mapped parameters.

    A producer thread pushes (identifier, normalised value) pairs into a fixed ring
    of 512 slots; the timer drains it on the message thread. The ring is shared by
    exactly one writer and one reader without locks. */
class MidiControl : public juce::Timer
{
public:
    static constexpr int queueSize = 512;

    struct Entry
    {
        float value = 0.0f;
        juce::String identifier;
    };

    explicit MidiControl (juce::AudioProcessor& owner) : processor (&owner) {}
    ~MidiControl() override { stopTimer(); }

    /** The single writer: queues a normalised value for the parameter with the
        identifier. Returns false (dropping the value) when the ring is full.
        Copies a reference-counted string only, so it does not allocate. */
    bool push (const juce::String& identifier, float normalisedValue) noexcept;

    /** Message thread: applies every queued value to its parameter, without a
        gesture or host notification; a parameter armed for learning ignores it.
        An entry with an empty identifier ends the tick. */
    void timerCallback() override;

    juce::AudioProcessor* processor;
    /** Kept for whoever feeds the ring; the framework does not read it. */
    std::vector<juce::String> identifierList;
    std::array<Entry, queueSize> queue;
    juce::AbstractFifo queueIndex { queueSize };

private:
    JUCE_DECLARE_NON_COPYABLE (MidiControl)
};
