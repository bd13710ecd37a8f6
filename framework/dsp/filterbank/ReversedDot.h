#pragma once

#include <cstring>

/** Σ x[m] × kernel[p − m] for m = 0 … p: one output of a direct convolution, the short sums
    the filter bank makes where a few output positions cost less that way than a transform.
    Computed in eight running sums (one vector) that are added up at the end: one running
    sum would make every product wait for the last, and a long sum runs over hundreds of
    taps. */
inline float reversedDot (const float* x, const float* kernel, int p) noexcept
{
    constexpr int vectorLength = 8;
    typedef float Vector __attribute__ ((vector_size (vectorLength * sizeof (float))));
    Vector sums {};
    int m = 0;
    for (; m + vectorLength <= p + 1; m += vectorLength)
    {
        Vector signal, taps;
        std::memcpy (&signal, x + m, sizeof (Vector));
        std::memcpy (&taps, kernel + p - m - (vectorLength - 1), sizeof (Vector));
        sums += signal * __builtin_shufflevector (taps, taps, 7, 6, 5, 4, 3, 2, 1, 0);
    }
    float value = ((sums[0] + sums[1]) + (sums[2] + sums[3])) + ((sums[4] + sums[5]) + (sums[6] + sums[7]));
    for (; m <= p; ++m)
        value += x[m] * kernel[p - m];
    return value;
}
