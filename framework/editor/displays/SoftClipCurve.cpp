/*
 * Computes a clipper's gain for one input amplitude, either from a closed formula for the chosen
 * knee or from the interpolated polynomial table. Each computeGain call stores drive and shape,
 * then refreshes the table and the shape constants before it uses them, so the object carries
 * state and a call is not read-only.
 */
#include "SoftClipCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
double largestSlope (const PolynomialClipTable& table) noexcept
{
    return table.breakpoints[SoftClipShapes::numShapes - 1];
}
} // namespace

SoftClipCurve::SoftClipCurve() noexcept
{
    table.interpolate (1.0f);
    inputScale = std::min (1.0, largestSlope (table));
    updateShapeConstants();
}

void SoftClipCurve::updateShapeConstants() noexcept
{
    // Shape 0 gives a threshold near 0.25, exponent 1.5 and knee width 0.6; shape 1 gives 1, 64
    // and 0.
    kneeThreshold = std::exp2 (1.9931569 * (shape - 1.0));
    oneMinusThreshold = 1.0 - kneeThreshold;
    exponent = 1.5 * std::exp2 (5.4150376 * shape);
    kneeWidth = static_cast<double> (0.6f - 0.6f * static_cast<float> (shape));
}

double SoftClipCurve::computeGain (double x, double newDrive, double newShape) noexcept
{
    drive = std::max (newDrive, 1.0);
    shape = newShape;
    const auto d =
        static_cast<double> (std::min (static_cast<float> (std::max (newDrive, 1.0)), static_cast<float> (largestSlope (table))));
    // Splits the drive between curve slope and input scale: shape 0 gives c = d and scale 1, shape
    // 1 gives c = 1 and scale d.
    const auto c = (d - 1.0) * (1.0 - shape) + 1.0;
    inputScale = d / c;
    table.interpolate (static_cast<float> (c));
    updateShapeConstants();

    const auto a = std::abs (x);
    // Near the hard clip the knee formulas would divide by a width close to zero, so the
    // polynomial takes over.
    const bool usePolynomial = shape > 0.9999 || kind == polynomial || (kind == quarticKnee && kneeWidth < 0.02);
    if (! usePolynomial)
    {
        const auto t = drive;
        const auto u = static_cast<double> (static_cast<float> (a) * static_cast<float> (t));
        if (kind == quarticKnee)
        {
            // The knee runs from 1 − kneeWidth to 1 + kneeWidth; at its ends y equals u and 1, so
            // the gain joins both neighbours without a step.
            if (u <= 0.4 + 0.6 * shape)
                return t;
            if (u < 1.6 - 0.6 * shape)
            {
                const auto m = kneeWidth;
                const auto v = (u - 1.0) / m;
                const auto y = 0.5 * (u + m * (std::pow (v, 4) / 8.0 - 3.0 * v * v / 4.0 - 3.0 / 8.0)) + 0.5;
                return t * y / u;
            }
            return t / u;
        }
        if (kind == softMinimum)
        {
            if (u <= 0.0)
                return t;
            const auto w = exponent * std::log (u);
            // This is log(1 + e^w); splitting on the sign of w keeps the argument of exp at or
            // below zero, so it can't overflow.
            const auto s = w > 0.0 ? w + std::log1p (std::exp (-w)) : std::log1p (std::exp (w));
            return t * std::exp (-s / exponent);
        }
        const auto h = kneeThreshold;
        if (u <= h)
            return t;
        const auto v = (u - h) / oneMinusThreshold;
        const auto y = oneMinusThreshold * v / (v + 1.0) + h;
        return t * y / u;
    }

    const auto r = inputScale;
    const auto p = a * r;
    // Beyond the polynomial's range r / p equals 1 / a, which holds the output at 1.
    if (p > 1.0)
        return r / p;
    const auto p2 = p * p;
    double sum = 0.0, power = 1.0;
    for (int j = 0; j < SoftClipShapes::numPowers; ++j, power *= p2)
        sum += table.current[j] * power;
    return r * sum;
}
