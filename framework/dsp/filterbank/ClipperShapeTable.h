#pragma once

#include "SoftClipShapes.h"

/** The soft-clip family stored power by power, with a map from a control slope to a
    fractional shape position so that the per-sample reader needs no search. Built once by
    build(); read-only afterwards, so the audio thread may read it freely. */
struct ClipperShapeTable
{
    static constexpr int mapSize = 2048;

    /** Clears the table and fills breakpoints, coefficients and the map. Allocates nothing. */
    void build() noexcept;

    /** Gain f (x) / x of the shape selected by control slope c (clamped to b_0 … b_25), or
        1 / x above x = 1. Audio thread. */
    double gain (double control, double x) const noexcept;

    /** Fractional shape position (0 … 25) of a control slope, through the map. */
    double shapePosition (double control) const noexcept;

    double breakpoints[SoftClipShapes::numShapes] {};
    double work[SoftClipShapes::numPowers] {};
    /** Row p: a(s, p) for s = 0 … 25, and a zero at s = 26 so the reader's upper neighbour
        of shape 25 exists. */
    double coefficients[SoftClipShapes::numPowers][SoftClipShapes::numShapes + 1] {};
    /** mapSize entries for the slopes b_0 + i × (b_25 − b_0) / mapSize, plus one for b_25
        itself (position 25), so that no read passes the end. */
    double positionMap[mapSize + 1] {};
};
