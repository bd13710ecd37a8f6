/*
 * Precomputes the ends of a decibel scale in setRange so that position needs only one exp2.
 */
#include "SkewedLevelScale.h"

#include <algorithm>
#include <cmath>

namespace
{
// Turns powers of ten into exp2 calls: 10^(v/k) = 2^(v × log2Of10 / k).
constexpr float log2Of10 = 3.321928f;
}

void SkewedLevelScale::setRange (float minimumDb, float maximumDb, float skew) noexcept
{
    minimum = minimumDb;
    maximum = maximumDb;
    skewAmount = skew;
    // Skew 0.5 gives k = 500.5; a negative skew counts as 0 and stays linear.
    k = skew <= 1.0f ? 1000.0f - 999.0f * std::max (skew, 0.0f) : 1.0f;
    low = std::exp2 (minimum * log2Of10 / k);
    high = std::exp2 (maximum * log2Of10 / k);
    span = high - low;
}

float SkewedLevelScale::position (float levelDb) const noexcept
{
    if (k >= 1000.0f)
        return maximum != minimum ? (levelDb - minimum) / (maximum - minimum) : 0.0f;
    return span != 0.0f ? (std::exp2 (levelDb * log2Of10 / k) - low) / span : 0.0f;
}
