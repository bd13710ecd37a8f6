#pragma once

#include <cstdint>
#include <cstring>

/** 2^x of one value, fast: x + 127 split into integer and fraction, a fifth-degree
    polynomial for the fraction, the integer placed in a float's exponent field. Valid for
    x + 127 in (0, 255); the ballistics keep x in [−3.17, 0]. */
inline float fastExp2 (float x) noexcept
{
    const float v = x + 127.0f;
    const auto i = (std::int32_t) v;
    const float f = v - (float) i;
    const float p = ((((0.0018791007f * f + 0.008991698f) * f + 0.05581791f) * f + 0.2401596f) * f + 0.6931517f) * f + 1.0f;
    const std::int32_t bits = i << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof (scale));
    return p * scale;
}

/** First stage of the two-stage fast 2^x: x[i] becomes x[i] + 127; fractions[i] and
    patterns[i] (the exponent bit pattern) receive its split. */
template <int N> void fastExp2Split (float* x, float* fractions, std::int32_t* patterns) noexcept
{
    for (int i = 0; i < N; ++i)
    {
        x[i] = x[i] + 127.0f;
        const auto whole = (std::int32_t) x[i];
        fractions[i] = x[i] - (float) whole;
        patterns[i] = whole << 23;
    }
}

/** Second stage: out[i] = polynomial (fractions[i]); the caller multiplies each value by the
    float whose bits are patterns[i]. */
template <int N> void fastExp2Polynomial (const float* fractions, float* out) noexcept
{
    for (int i = 0; i < N; ++i)
    {
        const float f = fractions[i];
        out[i] = ((((0.0018791007f * f + 0.008991698f) * f + 0.05581791f) * f + 0.2401596f) * f + 0.6931517f) * f + 1.0f;
    }
}

/** out[i] ≈ 2^x[i] for every lane. */
template <int N> void fastExp2Lanes (const float* x, float* out) noexcept
{
    for (int i = 0; i < N; ++i)
        out[i] = fastExp2 (x[i]);
}
