#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The samples of an input file that are not audio: NaN, infinities, and finite values
    beyond the plug-ins' input bound (InputSampleGuard::maxMagnitude, about +60 dBFS),
    which only a corrupt file holds. They are counted, the first is remembered, and each
    is replaced by silence before any meter or plug-in sees it: what the plug-ins would
    make of them anyway, said out loud. Main thread. */
class BadInputSamples
{
public:
    /** Silences the bad samples among frames [0, numSamples) of the block's first
        numChannels channels; `firstFrame` is the block's position in the file. */
    void silence (juce::AudioBuffer<float>& block, int numChannels, int numSamples, juce::int64 firstFrame) noexcept;

    juce::int64 getCount() const noexcept { return notANumber + infinite + huge; }

    /** The note for the user ("" when every sample was audio), naming the file, how many
        of each kind, where the first one lies, and what was done with them. */
    juce::String describe (const juce::String& fileName, double sampleRate) const;

private:
    juce::int64 notANumber = 0, infinite = 0, huge = 0;
    juce::int64 firstFrame = -1;
    int firstChannel = 0;
};

/** "1.234567 s (frame 59259, channel 2)": a sample's place in a file, channels counted from 1. */
juce::String describeSamplePosition (juce::int64 frame, int channel, double sampleRate);
