#pragma once

#include <fftw3.h>

#include <memory>
#include <type_traits>
#include <vector>

/** Reads the true peak of a signal: the largest magnitude of the band-limited waveform
    its samples stand for (the sum of every sample's sinc, with silence before the first
    sample and after the last). The waveform is rebuilt by FFT at 8 points per sample,
    in chunks of `chunkLength` samples that each see `reach` samples on either side, and
    the peak between two neighbouring points is refined by a parabola through three.
    Unlike a windowed-sinc filter of a few hundred taps, whose response falls off in a
    transition band below half the sample rate, the chunked transform passes everything
    up to half the sample rate: tones up to 0.45 of the sample rate read within 0.01 dB
    of their amplitude (0.02 dB up to 0.49), and material with strong content right up to half the sample
    rate (clipped bright noise, the worst case) within 0.02 dB of the ideal
    reconstruction. It is the tool's own reference, independent of any plug-in's
    detector. Main thread. */
class TruePeakMeter
{
public:
    static constexpr int pointsPerSample = 8;
    static constexpr int reach = 8192;
    static constexpr int chunkLength = 16384;

    explicit TruePeakMeter (int numChannels);
    ~TruePeakMeter();

    TruePeakMeter (const TruePeakMeter&) = delete;
    TruePeakMeter& operator= (const TruePeakMeter&) = delete;

    /** Adds numSamples samples of one channel. */
    void addSamples (int channel, const float* samples, int numSamples);

    /** Reads the waveform to `reach` samples past the last one (it decays into the
        silence after the end); call once, after the last block. */
    void finish();

    /** Largest magnitude over all channels, linear (1.0 is full scale). */
    double getPeak() const noexcept;

private:
    static constexpr int windowLength = chunkLength + 2 * reach;
    static constexpr int upsampledLength = pointsPerSample * windowLength;

    struct Channel
    {
        std::vector<float> window; // [reach before | chunk | reach after]
        int filled = reach;        // silence before the first sample
        long long pushed = 0;      // samples of the signal added so far
        long long centreEnd = 0;   // samples of the signal whose chunk is read
        double peak = 0.0;
    };

    void readChunk (Channel& channel);

    struct PlanDeleter
    {
        void operator() (fftwf_plan plan) const noexcept;
    };
    struct BufferDeleter
    {
        void operator() (void* data) const noexcept { fftwf_free (data); }
    };

    std::vector<Channel> channels;
    std::unique_ptr<float, BufferDeleter> samples, points;
    std::unique_ptr<fftwf_complex, BufferDeleter> spectrum;
    std::unique_ptr<std::remove_pointer_t<fftwf_plan>, PlanDeleter> forward, inverse;
};
