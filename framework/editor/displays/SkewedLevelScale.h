#pragma once

/** A decibel range mapped to 0 … 1, linear in dB or skewed toward its top:
    p = (10^(v/k) − 10^(min/k)) / (10^(max/k) − 10^(min/k)) with k = 1000 − 999 × skew
    (k = 1 for a skew above 1). From k = 1000 on, the scale is exactly linear in dB.
    The ends are computed once, so a position costs one power. */
struct SkewedLevelScale
{
    SkewedLevelScale() noexcept { setRange (-144.0f, 0.0f, 0.0f); }

    void setRange (float minimumDb, float maximumDb, float skewAmount) noexcept;

    /** Position of v dB; not clamped. */
    float position (float levelDb) const noexcept;

    float minimum = -144.0f;
    float maximum = 0.0f;
    float skewAmount = 0.0f;
    float k = 1000.0f;
    float low = 0.0f;
    float high = 1.0f;
    float span = 1.0f;
};
