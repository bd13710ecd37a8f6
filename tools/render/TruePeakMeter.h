#pragma once

#include <array>
#include <vector>

/** Reads the true peak of a signal (the largest magnitude of the continuous
    waveform its samples stand for) by band-limited interpolation at 8 points per
    sample, a Kaiser-windowed sinc over 256 samples, with the peak between two
    neighbouring points refined by a parabola through three. Tones up to 0.47 of
    the sample rate read within 0.01 dB of their amplitude. Material with strong
    content right up to half the sample rate (white noise clipped at full scale is
    the worst case) reads within 0.25 dB of the ideal reconstruction, whose peaks
    then depend on samples further away than any finite filter reaches. It is the
    tool's own reference, independent of any plug-in's detector. Silence is
    assumed before the first sample and after the last. Main thread. */
class TruePeakMeter
{
public:
    static constexpr int pointsPerSample = 8;
    static constexpr int numTaps = 256;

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
        float before = 0.0f, last = 0.0f; // the two latest interpolated points
    };

    // coefficients[k][p]: weight of the input k samples back for point p.
    std::array<std::array<float, pointsPerSample>, numTaps> coefficients {};
    std::vector<Channel> channels;
};
