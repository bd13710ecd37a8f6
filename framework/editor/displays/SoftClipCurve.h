#pragma once

#include <dsp/filterbank/PolynomialClipTable.h>

/** One half of a soft clipper's transfer curve, as a gain (output / input) at an input
    amplitude. Four kinds share a small-signal gain equal to the drive and level off
    at output 1: the polynomial family of PolynomialClipTable, a quartic knee, a soft
    minimum and a rational knee. Shape 0 is the softest, shape 1 a hard clip at 1. */
struct SoftClipCurve
{
    enum Kind
    {
        polynomial = 0,
        quarticKnee = 1,
        softMinimum = 2,
        rationalKnee = 3
    };

    SoftClipCurve() noexcept;

    /** Gain at input amplitude |x| for a drive (linear, at least 1) and a shape (0 … 1);
        stores both. */
    double computeGain (double x, double drive, double shape) noexcept;

    /** Recomputes the knee threshold, exponent and width from the stored shape. */
    void updateShapeConstants() noexcept;

    int kind = polynomial;
    double drive = 1.0;
    double shape = 1.0;
    PolynomialClipTable table;
    double inputScale = 1.0;
    double kneeThreshold = 1.0;
    double oneMinusThreshold = 0.0;
    double exponent = 64.0;
    double kneeWidth = 0.0;
};
