#pragma once

#include "LimiterTestRig.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

/** Stereo test material generated at the rate it is played at, each kind peaking at
    about 0 dBFS: what drives a limiter's true-peak stage hardest is content near the
    top of the band (bright transients, hard edges, sines close to Nyquist, clipped
    masters), and at high rates the clipper's own harmonics reach up there too. */
namespace denseMaterial
{
using Stereo = std::vector<std::vector<float>>;
constexpr double twoPi = 6.283185307179586;

/** A sustained 41 Hz sub-bass under crashes: bursts of bright (differenced) noise that
    decay over about 60 ms, eight a second. */
inline Stereo subBassWithCrashes (int length, float rate)
{
    Stereo out (2, std::vector<float> ((size_t) length));
    std::minstd_rand random (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    float last[2] {};
    for (int i = 0; i < length; ++i)
    {
        const double t = i / (double) rate;
        const double crash = std::exp (-std::fmod (t, 0.125) * 16.0);
        for (int c = 0; c < 2; ++c)
        {
            const float white = noise (random);
            const float bright = white - last[c];
            last[c] = white;
            out[(size_t) c][(size_t) i] = (float) (0.55 * std::sin (twoPi * 41.0 * t + c) + 0.22 * crash * bright);
        }
    }
    return out;
}

/** A hard 110 Hz square wave, its edges one sample long, the channels a quarter period
    apart. */
inline Stereo hardSquare (int length, float rate)
{
    Stereo out (2, std::vector<float> ((size_t) length));
    for (int i = 0; i < length; ++i)
        for (int c = 0; c < 2; ++c)
            out[(size_t) c][(size_t) i] = std::fmod (110.0 * i / rate + 0.25 * c, 1.0) < 0.5 ? 0.9f : -0.9f;
    return out;
}

/** Five sines spread up to 0.45 of the rate, each fading in and out at its own pace. */
inline Stereo fadedSines (int length, float rate)
{
    Stereo out (2, std::vector<float> ((size_t) length));
    constexpr double fractions[] = { 0.45, 0.43, 0.38, 0.27, 0.11 };
    for (int i = 0; i < length; ++i)
    {
        const double t = i / (double) rate;
        for (int c = 0; c < 2; ++c)
        {
            double sum = 0.0;
            for (int k = 0; k < 5; ++k)
            {
                const double fade = 0.5 - 0.5 * std::cos (twoPi * (3.0 + 1.7 * k) * t + k + c);
                sum += 0.3 * fade * std::sin (twoPi * fractions[k] * i + 0.7 * k + 1.3 * c);
            }
            out[(size_t) c][(size_t) i] = (float) sum;
        }
    }
    return out;
}

/** Full-scale clicks at uneven spacing: single samples, and pairs of opposite sign (a
    click at Nyquist). */
inline Stereo clicks (int length, float rate)
{
    Stereo out (2, std::vector<float> ((size_t) length, 0.0f));
    std::minstd_rand random (5);
    std::uniform_int_distribution<int> gap ((int) (0.002f * rate), (int) (0.02f * rate));
    for (int c = 0; c < 2; ++c)
        for (int i = gap (random), n = 0; i + 1 < length; i += gap (random), ++n)
        {
            out[(size_t) c][(size_t) i] = n % 2 == 0 ? 1.0f : -1.0f;
            if (n % 3 == 0)
                out[(size_t) c][(size_t) i + 1] = -out[(size_t) c][(size_t) i];
        }
    return out;
}

/** A hot, bright master: the pop mix with its top end lifted, pushed 6 dB into a hard
    clip at full scale, so its samples sit at 0 dBFS with the clip's harmonics folded
    over the whole band. */
inline Stereo hotMaster (int length, float rate)
{
    Stereo out = popMix (length, rate, 19);
    for (auto& ch : out)
    {
        float previous = 0.0f;
        for (auto& v : ch)
        {
            const float bright = v + 0.6f * (v - previous);
            previous = v;
            v = std::clamp (2.0f * bright, -1.0f, 1.0f);
        }
    }
    return out;
}
} // namespace denseMaterial
