#pragma once

/** Level displays in decibels (-144 dB is silence) on a skewed scale. */
namespace LevelScale
{
/** Position 0..1 of a level in dB between minDb and maxDb:
    (10^(v/k) - 10^(min/k)) / (10^(max/k) - 10^(min/k)) with k = 1000 - 999 x skewAmount.
    A skew of 0 is nearly linear in dB, 1 is linear in amplitude. */
float skewedDbPosition (float levelDb, float minDb, float maxDb, float skewAmount) noexcept;
} // namespace LevelScale
