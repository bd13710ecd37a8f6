#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

/** Per-band lane arrays: N floats, one lane per band, 16-byte aligned, N a multiple of 4.
    Everything here is plain arithmetic for the audio thread: no allocation, no locks. */

/** 2^x of one value, fast: x + 127 split into integer and fraction, a fifth-degree
    polynomial for the fraction, the integer placed in a float's exponent field. Valid for
    x + 127 in (0, 255); the ballistics keep x in [−3.17, 0]. */
inline float fastExp2 (float x) noexcept
{
    const float v = x + 127.0f;
    const auto i = (std::int32_t) v;
    const float f = v - (float) i;
    const float p = ((((0.0018791007f * f + 0.008991698f) * f + 0.05581791f) * f + 0.2401596f) * f + 0.6931517f)
                        * f
                    + 1.0f;
    const std::int32_t bits = i << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof (scale));
    return p * scale;
}

/** First stage of the two-stage fast 2^x: x[i] becomes x[i] + 127; fractions[i] and
    patterns[i] (the exponent bit pattern) receive its split. */
template <int N>
void fastExp2Split (float* x, float* fractions, std::int32_t* patterns) noexcept
{
    for (int i = 0; i < N; ++i)
    {
        x[i] = x[i] + 127.0f;
        const auto whole = (std::int32_t) x[i];
        fractions[i] = x[i] - (float) whole;
        patterns[i] = whole << 23;
    }
}

/** Second stage: out[i] = polynomial (fractions[i]); the caller multiplies each value by the
    float whose bits are patterns[i]. */
template <int N>
void fastExp2Polynomial (const float* fractions, float* out) noexcept
{
    for (int i = 0; i < N; ++i)
    {
        const float f = fractions[i];
        out[i] = ((((0.0018791007f * f + 0.008991698f) * f + 0.05581791f) * f + 0.2401596f) * f + 0.6931517f) * f
                 + 1.0f;
    }
}

/** out[i] ≈ 2^x[i] for every lane. */
template <int N>
void fastExp2Lanes (const float* x, float* out) noexcept
{
    for (int i = 0; i < N; ++i)
        out[i] = fastExp2 (x[i]);
}

/** out[i] = a[i] ≥ b[i] ? ifTrue[i] : ifFalse[i]; a comparison with a NaN is false. out may
    be any of the operands. */
template <int N>
void selectPerBand (float* out, const float* a, const float* b, const float* ifTrue, const float* ifFalse) noexcept
{
    for (int i = 0; i < N; ++i)
        out[i] = a[i] >= b[i] ? ifTrue[i] : ifFalse[i];
}

/** Per-band attack/release envelopes with coefficients e^(−2.2 / (time × rate)) from the fast
    2^x. Owned by an engine; set up in its prepare, stepped per sample on the audio thread. */
template <int N>
struct BandBallistics
{
    static_assert (N % 4 == 0, "lanes come in groups of four");

    alignas (16) float sampleRate = 48000.0f;
    alignas (16) float smoothed[N] {};
    alignas (16) float peak[N] {};
    alignas (16) float attackTime[N];
    alignas (16) float releaseTime[N];
    alignas (16) float attackCoefficient[N];
    alignas (16) float releaseCoefficient[N];

    BandBallistics() noexcept
    {
        for (int i = 0; i < N; ++i)
        {
            attackTime[i] = 0.001f;
            releaseTime[i] = 0.01f;
        }
        setSampleRate (48000.0f);
    }

    /** e^(−2.2 / max (t × fs, 1)) through the fast 2^x; the division uses a reciprocal
        refined by one Newton–Raphson step, as a vector unit would compute it. */
    static float coefficientFor (float seconds, float rate) noexcept
    {
        const float d = std::fmax (seconds * rate, 1.0f);
        const float r = 1.0f / d;
        const float refined = r * (2.0f - d * r);
        return fastExp2 (-3.1739292f * refined);
    }

    void setSampleRate (float newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        for (int i = 0; i < N; ++i)
        {
            attackCoefficient[i] = coefficientFor (attackTime[i], sampleRate);
            releaseCoefficient[i] = coefficientFor (releaseTime[i], sampleRate);
        }
    }

    void setAttackTime (float seconds) noexcept
    {
        const float c = coefficientFor (seconds, sampleRate);
        for (int i = 0; i < N; ++i)
        {
            attackTime[i] = seconds;
            attackCoefficient[i] = c;
        }
    }

    void setReleaseTime (float seconds) noexcept
    {
        const float c = coefficientFor (seconds, sampleRate);
        for (int i = 0; i < N; ++i)
        {
            releaseTime[i] = seconds;
            releaseCoefficient[i] = c;
        }
    }
};
