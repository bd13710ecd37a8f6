/*
 * Converts between band percentages and levels: percentageForDecibels inverts bandDecibels within
 * the range, and bandGain turns such a level into a linear factor.
 */
#include "TonalisGainLaw.h"

#include "core/units/Decibels.h"

#include <algorithm>
#include <cmath>

namespace TonalisGainLaw
{
namespace
{
constexpr float smallestRange = 0.1f;
}

double bandDecibels (float percentage, double rangeDb) noexcept
{
    return rangeDb * (percentage * 0.01);
}

float bandGain (double decibels) noexcept
{
    return std::exp2 ((float) (decibels * 0.05) * OrvaneDecibels::log2OfTen);
}

float percentageForDecibels (float decibels, float rangeDb) noexcept
{
    // Only the size is tested, so negative ranges work: 6 dB under −12 gives −50 %, which
    // bandDecibels turns back into 6 dB.
    if (std::abs (rangeDb) < smallestRange)
        return 0.0f;
    return std::clamp (decibels * 100.0f / rangeDb, -100.0f, 100.0f);
}

float matchPercentage (float ratio, float rangeDb, float amountPercent, float fade) noexcept
{
    const float size = std::abs (rangeDb);
    if (size < smallestRange)
        return 0.0f;
    // The 1e-8 keeps the logarithm finite: a ratio of 0 measures −160 dB before the limit to
    // ±size.
    const double measured = 20.0 * std::log10 ((double) ratio + 1e-8);
    const float limited = (float) std::clamp (measured, (double) -size, (double) size);
    return amountPercent * std::clamp (fade, 0.0f, 1.0f) * limited / size;
}

float percentageFromLegacyNormalised (float value) noexcept
{
    if (value < 0.0f)
        return -100.00001f;
    return std::min (value, 1.0f) * 200.00002f - 100.00001f;
}
} // namespace TonalisGainLaw
