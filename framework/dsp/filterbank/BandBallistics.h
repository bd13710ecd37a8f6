#pragma once

#include "FastExp2.h"

#include <cmath>

/** Per-band attack/release envelopes with coefficients e^(−2.2 / (time × rate)) from the fast
    2^x. Owned by an engine; set up in its prepare, stepped per sample on the audio thread. */
template <int N> struct BandBallistics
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
