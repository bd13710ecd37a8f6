/*
 * Blends a polynomial clip curve for a drive and hardness, then evaluates its gain and two
 * integrals in closed form. Each new blend derives the integral coefficients from the table and
 * changes the curve number, which makes the anti-aliased gain re-evaluate the integrals of its
 * stored inputs. The integrals read those coefficients, so a blend must come first.
 */
#include "FervidaClipCurve.h"

#include <algorithm>
#include <cmath>

double FervidaClipCurve::maximumDrive() const noexcept
{
    return table.breakpoints[SoftClipShapes::numShapes - 1];
}

void FervidaClipCurve::blendCurve (float drive, float shape) noexcept
{
    setDrive = drive;
    setShape = shape;
    const double d = (double) std::min (std::max (drive, 1.0f), (float) maximumDrive());
    const double x = 1.0 + (d - 1.0) * (1.0 - (double) shape);
    effective = d / x;
    // The effective drive is set before this return because different settings can share x: at
    // shape 1, x is 1 for every drive.
    if ((float) x == blendedControl)
        return;

    blendedControl = (float) x;
    table.interpolate (blendedControl);
    if (++curveNumber == 0)
        curveNumber = 1; // 0 marks steps taken before any curve
    curveIntegralAtOne = 0.0;
    for (int j = 0; j < SoftClipShapes::numPowers; ++j)
    {
        // Integrating term by term, t^(2j) gives u^(2j+1) / (2j+1), and t × t^(2j) gives u^(2j+2)
        // / (2j+2).
        gainIntegralCoefficients[j] = table.current[j] / (2.0 * j + 1.0);
        curveIntegralCoefficients[j] = table.current[j] / (2.0 * j + 2.0);
        curveIntegralAtOne += curveIntegralCoefficients[j];
        integralLanes[j][0] = integralLanes[j][1] = gainIntegralCoefficients[j];
        integralLanes[j][2] = integralLanes[j][3] = curveIntegralCoefficients[j];
    }
}

double FervidaClipCurve::gain (double u) const noexcept
{
    if (u > 1.0)
        return 1.0 / u;
    if (u == 0.0)
        return table.current[0];
    const double u2 = u * u;
    double sum = 0.0;
    for (int j = SoftClipShapes::numPowers - 1; j >= 0; --j)
        sum = sum * u2 + table.current[j];
    return sum;
}

double FervidaClipCurve::gainIntegral (double u) const noexcept
{
    if (u == 0.0)
        return 0.0; // the half of a split wave that is silent: no polynomial to evaluate
    const double v = std::min (u, 1.0);
    const double v2 = v * v;
    double sum = 0.0;
    for (int j = SoftClipShapes::numPowers - 1; j >= 0; --j)
        sum = sum * v2 + gainIntegralCoefficients[j];
    sum *= v;
    // Above 1, g(t) is 1/t, which adds ln u to the polynomial's integral up to 1.
    return u > 1.0 ? sum + std::log (u) : sum;
}

double FervidaClipCurve::curveIntegral (double u) const noexcept
{
    if (u == 0.0)
        return 0.0;
    // Above 1 the integrand is 1: u = 3 gives curveIntegralAtOne + 2.
    if (u > 1.0)
        return u - (1.0 - curveIntegralAtOne);
    const double u2 = u * u;
    double sum = 0.0;
    for (int j = SoftClipShapes::numPowers - 1; j >= 0; --j)
        sum = sum * u2 + curveIntegralCoefficients[j];
    return sum * u2;
}

void FervidaClipCurve::clearHistory() noexcept
{
    // Default steps carry curve number 0, so the next anti-aliased call recomputes their
    // integrals.
    for (auto& channel : history)
        channel[0] = channel[1] = Step {};
}
