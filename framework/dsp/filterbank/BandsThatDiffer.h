#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/** A bit per band (bit k for a[k], b[k], k < N ≤ 32) whose two values compare unequal as
    floats do: a NaN differs from everything, +0 equals −0. Four bands per comparison where
    SSE2 is there: the filter bank asks on every sample while a preset's gains ramp. */
template <int N> std::uint32_t bandsThatDiffer (const float* a, const float* b) noexcept
{
    static_assert (N >= 1 && N <= 32, "one bit per band");
    std::uint32_t differ = 0;
    int k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= N; k += 4)
        differ |= (std::uint32_t) _mm_movemask_ps (_mm_cmpneq_ps (_mm_loadu_ps (a + k), _mm_loadu_ps (b + k))) << k;
#endif
    for (; k < N; ++k)
        differ |= (std::uint32_t) (a[k] != b[k]) << k;
    return differ;
}
