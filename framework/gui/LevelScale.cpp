/*
 * Turns decibels into a display position; levels outside the range are not clamped.
 */
#include "gui/LevelScale.h"

#include <cmath>

namespace LevelScale
{
float skewedDbPosition (float levelDb, float minDb, float maxDb, float skewAmount) noexcept
{
    const auto k = 1000.0f - 999.0f * skewAmount;
    const auto low = std::pow (10.0f, minDb / k);
    const auto high = std::pow (10.0f, maxDb / k);
    // Equal ends, or two powers that both underflow to 0, would divide by zero.
    if (high == low)
        return 0.0f;
    return (std::pow (10.0f, levelDb / k) - low) / (high - low);
}
} // namespace LevelScale
