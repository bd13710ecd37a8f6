#pragma once

#include "SoftClipShapes.h"

/** The soft-clip family stored shape by shape with its breakpoints; interpolate() writes the
    polynomial for a control slope into `current`, which the owner's clipper reads. Built by
    the constructor; used by one owner on one thread. */
struct PolynomialClipTable
{
    PolynomialClipTable() noexcept;

    /** current = the linear blend of the two shapes around control slope c (clamped to
        b_0 … b_25, in single precision). */
    void interpolate (float control) noexcept;

    double rows[SoftClipShapes::numShapes][SoftClipShapes::numPowers] {};
    double breakpoints[SoftClipShapes::numShapes] {};
    double work[SoftClipShapes::numPowers] {};
    double current[SoftClipShapes::numPowers] {};
};
