#pragma once

#include <cstring>

/** Helpers of sumsOfProducts() below. */
namespace LaneSums
{
using Four = float __attribute__ ((vector_size (4 * sizeof (float))));
using Two = float __attribute__ ((vector_size (2 * sizeof (float))));

/** The products of group g (lanes 4g … 4g + 3). */
inline Four products (const float* x, const float* y, const float* z, int g) noexcept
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
    return p;
}

inline Two low (const Four& v) noexcept
{
    return __builtin_shufflevector (v, v, 0, 1);
}

inline Two high (const Four& v) noexcept
{
    return __builtin_shufflevector (v, v, 2, 3);
}
} // namespace LaneSums

/** Two sums over n lanes (n a multiple of four) of products with a common y:
    sum0 of x0[b] × y[b], or (x0[b] × y[b]) × z0[b] with weights, and sum1 the same of x1
    and z1 (both weights given or neither). Each has exactly the value of a running sum
    taken band after band. The products are formed four lanes per instruction; only the
    additions stay in band order, since any other order rounds differently, and the two
    running sums advance side by side in the lanes of one vector. Audio thread. */
template <int n>
void sumsOfProducts (const float* x0, const float* x1, const float* y, const float* z0, const float* z1, float& sum0,
                     float& sum1) noexcept
{
    static_assert (n % 4 == 0, "whole groups of four lanes");
    using namespace LaneSums;
    Four first[n / 4], second[n / 4];
    for (int g = 0; g < n / 4; ++g)
    {
        first[g] = products (x0, y, z0, g);
        second[g] = products (x1, y, z1, g);
    }
    Two sums { 0.0f, 0.0f };
    for (int g = 0; g < n / 4; ++g)
    {
        // Lane pairs (first, second) of bands 4g, 4g + 1, then 4g + 2, 4g + 3.
        const Four lowBands = __builtin_shufflevector (first[g], second[g], 0, 4, 1, 5);
        const Four highBands = __builtin_shufflevector (first[g], second[g], 2, 6, 3, 7);
        sums += low (lowBands);
        sums += high (lowBands);
        sums += low (highBands);
        sums += high (highBands);
    }
    sum0 = sums[0];
    sum1 = sums[1];
}
