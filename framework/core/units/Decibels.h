#pragma once

#include <cmath>

/** Levels in decibels as the engines and processors turn them into linear gains. The
    products compute 10^(dB / 20) as a power of two, 2^(dB × log2(10) / 20), so every
    gain law in the code base rounds the same way. Pure; any thread. */
namespace OrvaneDecibels
{
/** log2 (10), as the gain laws round it. */
inline constexpr float log2OfTen = 3.321928f;

/** log2 (100): 100^x as 2^(x × log2OfHundred). */
inline constexpr float log2OfHundred = 6.643856f;

/** log2 (10) / 20: the power of two one decibel of level is worth. */
inline constexpr float log2GainPerDecibel = 0.1660964f;

/** The linear gain of a level in dB: 2^(dB × log2GainPerDecibel). */
inline float toGain (float decibels) noexcept
{
    return std::exp2 (decibels * log2GainPerDecibel);
}
} // namespace OrvaneDecibels
