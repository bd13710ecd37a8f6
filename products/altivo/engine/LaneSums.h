#pragma once

#include <cstring>

/** The sum over n lanes (n a multiple of four) of x[b] × y[b], or of (x[b] × y[b]) × z[b]
    with z, with exactly the value of a running sum taken band after band. The products
    are formed four lanes per instruction; only the additions stay in band order, since
    any other order rounds differently. Audio thread. */
template <int n> float sumOfProducts (const float* x, const float* y, const float* z = nullptr) noexcept
{
    static_assert (n % 4 == 0, "whole groups of four lanes");
    using Four = float __attribute__ ((vector_size (4 * sizeof (float))));
    Four terms[n / 4];
    for (int g = 0; g < n / 4; ++g)
    {
        Four p, q;
        std::memcpy (&p, x + 4 * g, sizeof (Four));
        std::memcpy (&q, y + 4 * g, sizeof (Four));
        p *= q;
        if (z != nullptr)
        {
            std::memcpy (&q, z + 4 * g, sizeof (Four));
            p *= q;
        }
        terms[g] = p;
    }
    float sum = 0.0f;
    for (int g = 0; g < n / 4; ++g)
        for (int k = 0; k < 4; ++k)
            sum += terms[g][k];
    return sum;
}
