#include "FervidaClipCurve.h"

#include <algorithm>
#include <cmath>

double FervidaClipCurve::maximumDrive() const noexcept
{
    return table.breakpoints[SoftClipShapes::numShapes - 1];
}

void FervidaClipCurve::setCurve (float drive, float shape) noexcept
{
    const double d = (double) std::min (std::max (drive, 1.0f), (float) maximumDrive());
    const double x = 1.0 + (d - 1.0) * (1.0 - (double) shape);
    effective = d / x;
    table.interpolate ((float) x);
}

double FervidaClipCurve::gain (double u) const noexcept
{
    if (u > 1.0)
        return 1.0 / u;
    const double u2 = u * u;
    double sum = 0.0;
    for (int j = SoftClipShapes::numPowers - 1; j >= 0; --j)
        sum = sum * u2 + table.current[j];
    return sum;
}

double FervidaClipCurve::gainIntegral (double u) const noexcept
{
    const double v = std::min (u, 1.0);
    const double v2 = v * v;
    double sum = 0.0;
    for (int j = SoftClipShapes::numPowers - 1; j >= 0; --j)
        sum = sum * v2 + table.current[j] / (2.0 * j + 1.0);
    sum *= v;
    return u > 1.0 ? sum + std::log (u) : sum;
}

double FervidaClipCurve::curveIntegral (double u) const noexcept
{
    if (u > 1.0)
    {
        double atOne = 0.0;
        for (int j = 0; j < SoftClipShapes::numPowers; ++j)
            atOne += table.current[j] / (2.0 * j + 2.0);
        return u - (1.0 - atOne);
    }
    const double u2 = u * u;
    double sum = 0.0;
    for (int j = SoftClipShapes::numPowers - 1; j >= 0; --j)
        sum = sum * u2 + table.current[j] / (2.0 * j + 2.0);
    return sum * u2;
}

double FervidaClipCurve::antiAliasedGain (int channel, double u) noexcept
{
    double& previous = history[channel][0];
    double& beforePrevious = history[channel][1];

    double rising;
    const double risingStep = previous - beforePrevious;
    if (std::abs (risingStep) >= threshold)
        rising = (curveIntegral (previous) - curveIntegral (beforePrevious)
                  - beforePrevious * (gainIntegral (previous) - gainIntegral (beforePrevious)))
                 / (risingStep * risingStep);
    else
        rising = 0.5 * gain (beforePrevious);

    double falling;
    const double fallingStep = u - previous;
    if (std::abs (fallingStep) >= threshold)
        falling = (curveIntegral (previous) - curveIntegral (u) + u * (gainIntegral (u) - gainIntegral (previous)))
                  / (fallingStep * fallingStep);
    else
        falling = 0.5 * gain (u);

    beforePrevious = previous;
    previous = u;
    return rising + falling;
}

void FervidaClipCurve::clearHistory() noexcept
{
    for (auto& channel : history)
        channel[0] = channel[1] = 0.0;
}
