#pragma once

#include "TruePeakMeter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

#include <ebur128.h>

/** What a mastering engineer reads off a file: integrated loudness (EBU R128,
    LUFS, from libebur128), the highest sample peak and the highest true peak
    (TruePeakMeter), over exactly the channels it is given. Feed it blocks, call
    finish(), then read the figures. Main thread. */
class LoudnessMeter
{
public:
    /** Throws std::runtime_error when libebur128 cannot meter this rate or count. */
    LoudnessMeter (int numChannels, double sampleRate);
    ~LoudnessMeter();

    LoudnessMeter (const LoudnessMeter&) = delete;
    LoudnessMeter& operator= (const LoudnessMeter&) = delete;

    /** numSamples frames from startSample of the block's first getNumChannels() channels. */
    void addBlock (const juce::AudioBuffer<float>& block, int startSample, int numSamples);

    /** Ends the signal (the true peak reads past the last sample). */
    void finish();

    int getNumChannels() const noexcept { return channels; }

    /** -inf for silence or material shorter than one gating block. */
    double getIntegratedLoudness() const;
    double getSamplePeakDb() const;
    double getTruePeakDb() const;

private:
    struct Deleter
    {
        void operator() (ebur128_state* state) const noexcept;
    };

    std::unique_ptr<ebur128_state, Deleter> state;
    int channels;
    TruePeakMeter truePeak;
    std::vector<float> interleaved;
};
