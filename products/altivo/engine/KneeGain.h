#pragma once

#include "dsp/filterbank/ClipperShapeTable.h"

/** The static limiting curve shared by the broadband knee, the per-band knee and the
    clipper: the gain for a peak x >= 0 relative to the ceiling, on the soft-clip shape
    whose small-signal gain is s (the drive, 1 up to about 4.18). Above x = 1 it is
    1 / x; below, the shape's curve x × gain bends smoothly onto 1 at x = 1.
    Audio thread; reads the table only. */
inline double kneeGain (const ClipperShapeTable& shapes, double x, double s) noexcept
{
    return shapes.gain (s, x);
}
