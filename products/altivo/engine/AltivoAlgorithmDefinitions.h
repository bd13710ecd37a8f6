#pragma once

// The engine's member definitions, included only by the units that each instantiate one
// band count (AltivoAlgorithm4Bands.cpp to AltivoAlgorithm28Bands.cpp). A band count's
// engine is large to compile: one unit each lets a build compile them side by side.
// They come in two parts: preparing, resetting and laying out the bands
// (AltivoAlgorithmSetup.h), and the block and its per-sample stages
// (AltivoAlgorithmStages.h).
#include "AltivoAlgorithm.h"

#include "core/processor/InputSampleGuard.h"

#include <algorithm>
#include <cmath>

namespace
{
float integerPower (float base, int exponent) noexcept
{
    float result = 1.0f;
    for (unsigned e = (unsigned) std::max (exponent, 0); e != 0; e >>= 1)
    {
        if ((e & 1u) != 0)
            result *= base;
        base *= base;
    }
    return result;
}

template <typename Ballistics>
void setBallistics (Ballistics& b, float sampleRate, float attackSeconds, float releaseSeconds) noexcept
{
    b.setSampleRate (sampleRate);
    b.setAttackTime (attackSeconds);
    b.setReleaseTime (releaseSeconds);
}

template <typename Ballistics> void clearBallistics (Ballistics& b) noexcept
{
    std::fill (std::begin (b.smoothed), std::end (b.smoothed), 0.0f);
    std::fill (std::begin (b.peak), std::end (b.peak), 0.0f);
}
} // namespace

#include "AltivoAlgorithmSetup.h"
#include "AltivoAlgorithmStages.h"
