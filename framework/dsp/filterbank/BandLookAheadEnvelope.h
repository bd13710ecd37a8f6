#pragma once

#include "BandLookAheadWindows.h"

#include <array>
#include <cmath>
#include <memory>

/** Per-band state of the limiter's look-ahead gain smoother, one lane per band: a
    sliding-window maximum per band (all bands in one owned record) and the release coefficients that go with each
    band's time and look-ahead. Set up in the engine's prepare and at block starts; the
    engine's per-sample stage reads the coefficients and pushes the windows. Nothing here
    allocates after construction except windows.setLongestWindow(), which sizes the
    windows for the rate in the engine's prepare. The engine's reset leaves this record
    alone. */
template <int N> struct BandLookAheadEnvelope
{
    static constexpr std::uint32_t windowCapacity = 8192;
    static constexpr std::uint32_t windowEntries = 16384;

    BandLookAheadEnvelope()
    {
        releaseTime.fill (0.001f);
        windowLength.fill (0);
        smoothed.fill (0.0f);
        for (int b = 0; b < N; ++b)
            updateBand (b);
    }

    /** Stores the rate and recomputes every band's coefficient and window decay. */
    void setSampleRate (float newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        for (int b = 0; b < N; ++b)
            updateBand (b);
    }

    /** Band's window length L = samples + 1 (0 for a negative look-ahead); the window's own
        length becomes min (capacity, L); the decay follows the band's current coefficient. */
    void setLookAhead (int band, int samples) noexcept
    {
        const int length = samples >= 0 ? samples + 1 : 0;
        windowLength[(std::size_t) band] = length;
        windows.setWindowLength (band, (std::uint32_t) length);
        windowDecay[(std::size_t) band] = integerPower (1.0f - releaseCoefficient[(std::size_t) band], length + 1);
    }

    /** Band's release time in seconds (> 0); recomputes its coefficient and decay. */
    void setTime (int band, float seconds) noexcept
    {
        releaseTime[(std::size_t) band] = seconds;
        updateBand (band);
    }

    static float integerPower (float base, int exponent) noexcept
    {
        float result = 1.0f;
        float square = base;
        for (unsigned e = (unsigned) (exponent > 0 ? exponent : 0); e != 0; e >>= 1)
        {
            if ((e & 1u) != 0)
                result *= square;
            square *= square;
        }
        return result;
    }

    BandLookAheadWindows<N> windows { windowCapacity };
    alignas (16) std::array<float, (std::size_t) N> releaseTime {};
    float sampleRate = 48000.0f;
    alignas (16) std::array<float, (std::size_t) N> releaseCoefficient {};
    alignas (16) std::array<float, (std::size_t) N> windowDecay {};
    alignas (16) std::array<int, (std::size_t) N> windowLength {};
    int activeBands = N;
    alignas (16) std::array<float, (std::size_t) N> smoothed {};

private:
    void updateBand (int band) noexcept
    {
        const auto b = (std::size_t) band;
        const float c = std::exp (-2.2f / (releaseTime[b] * sampleRate));
        releaseCoefficient[b] = 1.0f - c;
        windowDecay[b] = integerPower (c, windowLength[b] + 1);
    }
};
