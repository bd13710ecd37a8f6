#pragma once

#include "dsp/filterbank/ClipperShapeTable.h"

#include <algorithm>
#include <limits>

/** The static limiting curve shared by the broadband knee, the per-band knee and the
    clipper: the gain for a peak x >= 0 relative to the ceiling, on the soft-clip shape
    whose small-signal gain is s (the drive, 1 up to about 4.18). Above x = 1 it is
    1 / x; below, the shape's curve x × gain bends smoothly onto 1 at x = 1.
    Audio thread; reads the table only. */
inline double kneeGain (const ClipperShapeTable& shapes, double x, double s) noexcept
{
    return shapes.gain (s, x);
}

/** kneeGain with the shape chosen once: the engine evaluates one drive's curve for
    every band of a sample, so the shape lookup and the coefficient blend are done once
    and only the polynomial runs per band. Gives exactly kneeGain's values. */
struct KneeCurve
{
    /** Picks the shape for small-signal gain s; the same s as the last call keeps the
        coefficients as they are (the drive is steady most of the time, and the blend
        costs more than the knee of a band). Audio thread. */
    void select (const ClipperShapeTable& shapes, double s) noexcept
    {
        if (s == selectedGain)
            return;
        selectedGain = s;
        const double position = shapes.shapePosition (s);
        const int j = std::min ((int) position, SoftClipShapes::numShapes - 1);
        const double t = position - j;
        for (int p = 0; p < SoftClipShapes::numPowers; ++p)
        {
            const double a = shapes.coefficients[p][j];
            coefficients[p] = a + t * (shapes.coefficients[p][j + 1] - a);
        }
    }

    /** The gain for peak x on the selected shape. */
    double gain (double x) const noexcept
    {
        if (x > 1.0)
            return 1.0 / x;
        const double x2 = x * x;
        double result = 0.0;
        for (int p = SoftClipShapes::numPowers - 1; p >= 0; --p)
            result = result * x2 + coefficients[p];
        return result;
    }

    /** gain() for n peaks at once (n a multiple of four), lane by lane in the same order
        of operations as gain(), so every lane equals gain() of its peak. The lanes go
        through the polynomial four at a time, power by power, and the 1/x branch is a
        selection among them, so every step runs several lanes per instruction.
        Peaks are float or double; out is double, or float for gain() rounded to float.
        Audio thread. */
    template <int n, typename In, typename Out> void gains (const In* peaks, Out* out) const noexcept
    {
        static_assert (n % 4 == 0, "whole groups of four lanes");
        using Four = double __attribute__ ((vector_size (4 * sizeof (double))));
        constexpr int groups = n / 4;
        Four x[groups], x2[groups], result[groups];
        for (int g = 0; g < groups; ++g)
        {
            const int b = 4 * g;
            x[g] = Four { (double) peaks[b], (double) peaks[b + 1], (double) peaks[b + 2], (double) peaks[b + 3] };
            x2[g] = x[g] * x[g];
            result[g] = Four {};
        }
        // Power by power across all groups, so each coefficient is loaded once per call.
        for (int p = SoftClipShapes::numPowers - 1; p >= 0; --p)
        {
            const double c = coefficients[p];
            for (int g = 0; g < groups; ++g)
                result[g] = result[g] * x2[g] + c;
        }
        for (int g = 0; g < groups; ++g)
        {
            // Every lane's quotient is formed, also where it is then not taken; a zero
            // peak's infinity is among those left out.
            const Four y = x[g] > 1.0 ? 1.0 / x[g] : result[g];
            for (int k = 0; k < 4; ++k)
                out[4 * g + k] = (Out) y[k];
        }
    }

    double coefficients[SoftClipShapes::numPowers] {};
    // The gain the coefficients are for; NaN until the first selection.
    double selectedGain = std::numeric_limits<double>::quiet_NaN();
};
