#pragma once

#include <array>
#include <vector>

/** Reads the true peak of a signal (the largest magnitude of the continuous
    waveform its samples stand for) by band-limited interpolation at 16 points per
    sample: a Kaiser-windowed sinc over 64 samples, flat within 0.01 dB to 0.45 of
    the sample rate, so peaks made of content up to 20 kHz at 44.1 kHz read within
    0.05 dB. It is the tool's own reference, independent of any plug-in's detector.
    Silence is assumed before the first sample and after the last. Main thread. */
class TruePeakMeter
{
public:
    static constexpr int pointsPerSample = 16;
    static constexpr int numTaps = 64;

    explicit TruePeakMeter (int numChannels);

    /** Adds numSamples samples of one channel. */
    void addSamples (int channel, const float* samples, int numSamples);

    /** Reads the waveform past the last sample (it decays into the silence after
        the end); call once, after the last block. */
    void finish();

    /** Largest magnitude over all channels, linear (1.0 is full scale). */
    double getPeak() const noexcept;

private:
    void push (int channel, float sample);

    struct Channel
    {
        std::array<float, 2 * numTaps> history {};
        int position = 0;
        float peak = 0.0f;
    };

    // coefficients[k][p]: weight of the input k samples back for point p.
    std::array<std::array<float, pointsPerSample>, numTaps> coefficients {};
    std::vector<Channel> channels;
};
