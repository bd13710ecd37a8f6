#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

#include <ebur128.h>

/** What a mastering engineer reads off a file: integrated loudness (EBU R128,
    LUFS), the highest sample peak and the highest true peak (dBFS, libebur128's
    oversampling meter). Feed it blocks, then read the figures. */
class LoudnessMeter
{
public:
    LoudnessMeter (int numChannels, double sampleRate);
    ~LoudnessMeter();

    LoudnessMeter (const LoudnessMeter&) = delete;
    LoudnessMeter& operator= (const LoudnessMeter&) = delete;

    void addBlock (const juce::AudioBuffer<float>& block, int numSamples);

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
    std::vector<float> interleaved;
};
