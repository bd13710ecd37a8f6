#pragma once

#include "dsp/filterbank/LookAheadEnvelope.h"
#include "TruePeakInterpolator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <array>
#include <cmath>
#include <memory>

/** Limiting law of the true-peak detector: the gain for an envelope maximum m with
    knee k. Exactly 1 / (1 + k) for m <= 1, falling smoothly above so that
    m × gain stays below 1 and approaches it as m grows. */
inline float truePeakGain (float m, float k) noexcept
{
    const float g = 1.0f / std::max (m + 1e-8f, 1.0f) - 1.0f;
    const float f = (g - std::abs (g)) * 0.5f;
    // Below the threshold f is 0; the quotient would be 0 / -k, or 0 / 0 for k = 0.
    const float q = f < 0.0f ? f * f / (f - k) : 0.0f;
    return (float) ((double) k / (-1.0 - (double) k) + (double) q) + 1.0f;
}

/** Oversampled true-peak detector: turns one frame (a sample per channel) into a
    gain that keeps the frame's inter-sample peaks under 1, for a signal delayed by
    getLatencySamples(). */
class osLookAheadEnvelopeDetectorBase
{
public:
    virtual ~osLookAheadEnvelopeDetectorBase() = default;

    /** Release time of the envelopes in seconds. Prepare only. */
    virtual void setRelease (float seconds) = 0;

    /** Look-ahead in host samples. Grows the envelopes' windows when they are too
        short for it (allocates), so call it while audio is stopped, after prepare. */
    virtual void setLookAheadSamples (int hostSamples) = 0;

    /** Host sample rate; resizes the envelopes' averages. Prepare only. */
    virtual void prepare (float hostSampleRate) = 0;

    /** Clears the envelopes' smoothing and averages. Audio thread; no allocation. */
    virtual void reset() noexcept = 0;

    /** Delay of the up-sampler in host samples. */
    virtual int getConverterLatency() const noexcept = 0;

    /** Converter latency plus the look-ahead, in host samples. */
    virtual int getLatencySamples() const noexcept = 0;

    /** Per-channel gains for one frame (channels not linked). Audio thread. */
    virtual void processFrame (const float* frame, float* gains, float knee) noexcept = 0;

    /** One gain for the frame, all channels linked. Audio thread. */
    virtual float processFrameGain (const float* frame, float knee) noexcept = 0;

    /** Largest oversampled magnitude of a channel in the last frame; 0 for a channel
        the detector does not have. */
    virtual float getChannelPeak (int channel) const noexcept = 0;
};

/** The detector for C channels with K-times oversampling. */
template <int C, int K> class osLookAheadEnvelopeDetectorMulti final : public osLookAheadEnvelopeDetectorBase
{
    static_assert (C == 1 || C == 2, "one or two channels");
    static_assert (K == 2 || K == 4 || K == 8, "two-, four- or eight-times oversampling");

public:
    static constexpr int numChannels = C;
    static constexpr int oversampling = K;

    /** With withEnvelopes false the envelopes are built by the first prepare(): an engine
        holds a detector for every channel count and oversampling it may meet, and uses
        one. Until then only prepare() may be called. */
    explicit osLookAheadEnvelopeDetectorMulti (bool withEnvelopes = true)
    {
        if (withEnvelopes)
            buildEnvelopes();
    }

    void setRelease (float seconds) override
    {
        for (auto& e : envelopes)
            e->setReleaseTime (seconds);
    }

    void setLookAheadSamples (int hostSamples) override
    {
        // The interpolator's points lag further behind the input than the nominal
        // converter delay; the envelopes look ahead by that much less, so the gain
        // still reaches each peak as its frame leaves the engine's delay and the
        // latency stays the converter delay plus the look-ahead.
        const int oversampled = std::max (hostSamples - extraInterpolatorDelay, 1) * K;
        const auto needed = (std::uint32_t) oversampled + 1u;
        for (auto& e : envelopes)
        {
            // The window must span the whole oversampled look-ahead plus the newest
            // value, or an isolated peak leaves it before the delayed signal arrives:
            // above 192 kHz the default window is too short, so grow it here.
            if (e->window.getCapacity() < needed)
                e->window = SlidingWindowMaximum (needed);
            e->setLookAheadSamples (oversampled);
        }
    }

    void prepare (float hostSampleRate) override
    {
        buildEnvelopes();
        for (auto& e : envelopes)
            e->setSampleRate (hostSampleRate * (float) K);
    }

    void reset() noexcept override
    {
        for (auto& e : envelopes)
            e->reset();
        interpolator.reset();
        previousPoints = {};
        nyquistBand = {};
    }

    int getConverterLatency() const noexcept override { return interpolator.getLatency(); }

    int getLatencySamples() const noexcept override { return getConverterLatency() + envelopes[0]->lookAheadSamples / K; }

    void processFrame (const float* frame, float* gains, float knee) noexcept override
    {
        upsample (frame);
        for (int c = 0; c < C; ++c)
            gains[c] = truePeakGain (envelopes[(size_t) c]->processLargest (upsampled[(size_t) c].data(), K), knee);
    }

    float processFrameGain (const float* frame, float knee) noexcept override
    {
        upsample (frame);
        if constexpr (C == 1)
            return truePeakGain (envelopes[0]->processLargest (upsampled[0].data(), K), knee);

        std::array<float, (size_t) K> linked;
        for (int j = 0; j < K; ++j)
            linked[(size_t) j] =
                std::max (upsampled[0][(size_t) j], upsampled[(size_t) C - 1][(size_t) j]); // both never negative
        return truePeakGain (envelopes[0]->processLargest (linked.data(), K), knee);
    }

    float getChannelPeak (int channel) const noexcept override
    {
        return channel >= 0 && channel < C ? channelPeaks[(size_t) channel] : 0.0f;
    }

    const LookAheadEnvelope& getEnvelope (int channel) const noexcept { return *envelopes[(size_t) channel]; }

private:
    void buildEnvelopes()
    {
        for (auto& e : envelopes)
            if (e == nullptr)
                e = std::make_unique<LookAheadEnvelope>();
    }

    void upsample (const float* frame) noexcept
    {
        interpolator.push (frame, points);
        const float sign = alternatingSign;
        alternatingSign = -alternatingSign;
        for (int c = 0; c < C; ++c)
        {
            Lanes v;
            std::memcpy (&v, points[(size_t) c].data(), sizeof (Lanes));
            Lanes valid;
            refinedMagnitudes (previousPoints[(size_t) c], v, valid);
            previousPoints[(size_t) c] = v;

            // Each envelope value is the largest of its group of interpolated points,
            // so no rate reads its peaks at fewer points than the interpolator gives.
            Lanes grouped = valid;
            if constexpr (pointsPerValue > 1)
                for (int j = 0; j < K; ++j)
                {
                    float m = valid[j * pointsPerValue];
                    for (int q = 1; q < pointsPerValue; ++q)
                        m = std::max (m, valid[j * pointsPerValue + q]);
                    grouped[j] = m;
                }

            // The band level follows the input sample, 96 samples ahead of the points; its
            // hold keeps it for the peaks that follow.
            auto& band = nyquistBand[(size_t) c];
            band.followInput (frame[c] * sign, nyquistCoefficient);
            const float margin = band.held * marginPerNyquistLevel;
            float peak = 0.0f;
            for (int j = 0; j < K; ++j)
            {
                upsampled[(size_t) c][(size_t) j] = grouped[j] + margin;
                peak = std::max (peak, grouped[j]);
            }
            channelPeaks[(size_t) c] = peak;
        }
    }

    using Lanes = float __attribute__ ((vector_size (32)));
    using LaneBits = int __attribute__ ((vector_size (32)));

    /** The peak magnitude about each of eight points, the points being the previous
        frame's last one and this frame's first seven (the last waits for its right-hand
        neighbour in the next frame): where a point's magnitude is a local maximum, the
        vertex of the parabola through it and its two neighbours, else the magnitude
        itself. Eight points per sample alone read a peak that falls between two of them
        up to 0.17 dB low near Nyquist (a cosine sampled 1/16 of its period off its top);
        the parabola leaves a few thousandths of a decibel. Zero and NaN read as zero so
        they never raise a peak. All eight lanes at once, without branches: a vector as
        wide as an AVX2 register, two halves in the baseline build with the same values. */
    static void refinedMagnitudes (const Lanes& previous, const Lanes& current, Lanes& magnitudes) noexcept
    {
        const Lanes centre = __builtin_shuffle (previous, current, LaneBits { 7, 8, 9, 10, 11, 12, 13, 14 });
        const Lanes left = __builtin_shuffle (previous, current, LaneBits { 6, 7, 8, 9, 10, 11, 12, 13 });
        const LaneBits signBit = (LaneBits) centre & std::numeric_limits<int>::min();
        // Neighbours in the centre's polarity, so a negative peak is a maximum as well.
        const Lanes a = (Lanes) ((LaneBits) left ^ signBit);
        const Lanes b = (Lanes) ((LaneBits) centre & std::numeric_limits<int>::max());
        const Lanes d = (Lanes) ((LaneBits) current ^ signBit);
        const Lanes curvature = (b - a) + (b - d);
        const LaneBits isPeak = (b >= a) & (b >= d) & (curvature > 0.0f);
        const Lanes slope = d - a;
        // Lanes that are no peak divide by 1 and then take b unchanged.
        const Lanes divisor = (Lanes) (((LaneBits) curvature & isPeak) | ((LaneBits) Lanes { 1, 1, 1, 1, 1, 1, 1, 1 } & ~isPeak));
        const Lanes vertex = b + (slope * slope) / (8.0f * divisor);
        const Lanes refined = (Lanes) (((LaneBits) vertex & isPeak) | ((LaneBits) b & ~isPeak));
        magnitudes = (Lanes) ((LaneBits) refined & (refined > 0.0f));
    }

    // Eight interpolated points per sample whatever K is: at two points per sample a
    // peak between them can read up to 3 dB low.
    static constexpr int numPoints = 8;
    static constexpr int pointsPerValue = numPoints / K;
    static_assert (numPoints * sizeof (float) == sizeof (Lanes), "one vector holds a channel's points");

    // What the engine counts as the converter's delay; the interpolator's points lag by
    // more (see TruePeakInterpolator), and the look-ahead makes up the difference.
    static constexpr int nominalConverterLatency = 48;
    static constexpr int extraInterpolatorDelay = TruePeakInterpolator<C, numPoints>::getLatency() - nominalConverterLatency;

    std::array<std::unique_ptr<LookAheadEnvelope>, (size_t) C> envelopes;
    TruePeakInterpolator<C, numPoints> interpolator;
    std::array<std::array<float, (size_t) numPoints>, (size_t) C> points {};
    std::array<Lanes, (size_t) C> previousPoints {};

    /** The level of a channel's content within a narrow band below Nyquist: the input
        turned about Nyquist (every other sample negated) and low-passed by three
        one-pole stages, its magnitude held with a short release. */
    struct NyquistBandLevel
    {
        float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, held = 0.0f;

        void followInput (float turned, float a) noexcept
        {
            s1 += a * (turned - s1);
            s2 += a * (s1 - s2);
            s3 += a * (s2 - s3);
            held = std::max (std::abs (s3), held * heldDecay);
        }

        static constexpr float heldDecay = 0.99f;
    };

    std::array<NyquistBandLevel, (size_t) C> nyquistBand {};
    float alternatingSign = 1.0f;
    // Each stage a 32-sample time constant: the band is about 1/200 of the rate wide, so
    // a tone at 0.45 of the rate (0.05 from Nyquist) reaches it 60 dB down.
    static constexpr float nyquistCoefficient = 1.0f / 32.0f;
    // The readings are raised by four times that level. Content that close to Nyquist
    // is what an interpolator of finite length reads with an error (the samples beyond
    // its reach carry part of such a peak): on clipped full-band masters the peaks
    // between samples come out that much under the ceiling instead of up to 0.45 dB
    // over it, while tones and other material with little energy there read true,
    // where a fixed margin took half a decibel off everything.
    static constexpr float marginPerNyquistLevel = 4.0f;
    std::array<std::array<float, (size_t) K>, (size_t) C> upsampled {};
    std::array<float, (size_t) C> channelPeaks {};
};
