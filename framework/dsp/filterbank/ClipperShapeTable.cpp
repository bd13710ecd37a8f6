/*
 * Reduces the choice of a soft-clip curve to a table read: a control slope becomes a fractional
 * shape position, and the polynomials of the two shapes around it are blended into a gain. The
 * table must be built before either reader runs, because both depend on the breakpoints and map it
 * fills.
 */
#include "ClipperShapeTable.h"

#include <algorithm>
#include <cstring>

namespace
{
// The scan stops short of the last shape, so the result is at most numShapes − 2 and breakpoints[j
// + 1] exists. It relies on ascending breakpoints.
int lowerBreakpoint (const double* breakpoints, double v) noexcept
{
    int j = 0;
    for (int s = 1; s < SoftClipShapes::numShapes - 1; ++s)
        if (breakpoints[s] <= v)
            j = s;
    return j;
}
} // namespace

void ClipperShapeTable::build() noexcept
{
    *this = ClipperShapeTable {};

    double shape[SoftClipShapes::numPowers];
    for (int s = 0; s < SoftClipShapes::numShapes; ++s)
    {
        SoftClipShapes::computeShape (s, shape, work);
        for (int p = 0; p < SoftClipShapes::numPowers; ++p)
            coefficients[p][s] = shape[p];
        breakpoints[s] = shape[0];
    }

    const double lowest = breakpoints[0];
    const double highest = breakpoints[SoftClipShapes::numShapes - 1];
    const double delta = (highest - lowest) / (double) mapSize;
    double v = lowest;
    for (int i = 0; i < mapSize; ++i)
    {
        // Rounding in the running sum can carry v past the last breakpoint; the clamp holds it
        // there.
        v = std::min (v, highest);
        const int j = lowerBreakpoint (breakpoints, v);
        positionMap[i] = j + (v - breakpoints[j]) / (breakpoints[j + 1] - breakpoints[j]);
        v += delta;
    }
    positionMap[mapSize] = SoftClipShapes::numShapes - 1;
}

double ClipperShapeTable::shapePosition (double control) const noexcept
{
    const double lowest = breakpoints[0];
    const double highest = breakpoints[SoftClipShapes::numShapes - 1];
    // Below the first slope (and for a NaN control) the reader stays on shape 0, so the
    // map index can never go negative.
    const double c = control >= lowest ? std::min (control, highest) : lowest;
    const double q = (c - lowest) * (double) mapSize / (highest - lowest);
    // At the highest slope q equals mapSize; holding i at 2047 makes the fraction 1, which yields
    // the final entry.
    const int i = std::min ((int) q, mapSize - 1);
    return positionMap[i] + (q - i) * (positionMap[i + 1] - positionMap[i]);
}

double ClipperShapeTable::gain (double control, double x) const noexcept
{
    if (x > 1.0)
        return 1.0 / x;

    const double m = shapePosition (control);
    const int j = std::min ((int) m, SoftClipShapes::numShapes - 1);
    const double t = m - j;

    const double x2 = x * x;
    double result = 0.0;
    for (int p = SoftClipShapes::numPowers - 1; p >= 0; --p)
    {
        // Position 3.25 takes three quarters of shape 3 and one quarter of shape 4.
        const double alpha = coefficients[p][j] + t * (coefficients[p][j + 1] - coefficients[p][j]);
        result = result * x2 + alpha;
    }
    return result;
}
