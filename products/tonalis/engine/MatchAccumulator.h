#pragma once

#include <cmath>
#include <cstdint>

/** Long-term RMS of L values since the last clear. Sums are kept in double precision:
    over minutes of audio a single-precision sum stops taking in small squares and the
    level drifts low. Audio thread only. */
template <int L> struct MatchAccumulator
{
    double sum[L] {};
    int64_t count = 0;
    float result[L] {};
    bool running = false;

    void clear() noexcept
    {
        for (int k = 0; k < L; ++k)
        {
            sum[k] = 0.0;
            result[k] = 0.0f;
        }
        count = 0;
    }

    /** Adds one value per lane while running; result = sqrt (mean square + 1e-8). */
    void update (const float* q) noexcept
    {
        if (! running)
            return;
        ++count;
        const double scale = 1.0 / (double) count;
        for (int k = 0; k < L; ++k)
        {
            sum[k] += (double) q[k] * (double) q[k];
            result[k] = (float) std::sqrt (sum[k] * scale + 1e-8);
        }
    }
};
