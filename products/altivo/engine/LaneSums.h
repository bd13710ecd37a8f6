#pragma once

#include <cstring>

/** The sum over n lanes (n a multiple of four) of x[b] × y[b], or of (x[b] × y[b]) × z[b]
    with z, kept as four running sums that are added pairwise at the end, so the lanes
    are summed four per instruction. Its rounding differs from a sum taken band after
    band by a few units in the last place. Audio thread. */
template <int n> float sumOfProducts (const float* x, const float* y, const float* z = nullptr) noexcept
{
    static_assert (n % 4 == 0, "whole groups of four lanes");
    using Four = float __attribute__ ((vector_size (4 * sizeof (float))));
    Four sum {};
    for (int b = 0; b < n; b += 4)
    {
        Four p, q;
        std::memcpy (&p, x + b, sizeof (Four));
        std::memcpy (&q, y + b, sizeof (Four));
        p *= q;
        if (z != nullptr)
        {
            std::memcpy (&q, z + b, sizeof (Four));
            p *= q;
        }
        sum += p;
    }
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}
