#include "PolyphaseResampler.h"

namespace polyphase
{
// On machines with AVX2 the eight partial sums fit one register: the loader picks that
// build of the function, which does the same operations per lane and gives the same values.
#if defined(__GNUC__) && defined(__x86_64__) && ! defined(__clang__) && ! defined(__SANITIZE_ADDRESS__)                          \
    && ! defined(__SANITIZE_THREAD__)
__attribute__ ((target_clones ("avx2", "default")))
#endif
float dot (const float* a, const float* b, int n) noexcept
{
    float sums[tapBlock] {};
    for (int i = 0; i < n; i += tapBlock)
        for (int lane = 0; lane < tapBlock; ++lane)
            sums[lane] += a[i + lane] * b[i + lane];
    return ((sums[0] + sums[4]) + (sums[1] + sums[5])) + ((sums[2] + sums[6]) + (sums[3] + sums[7]));
}
} // namespace polyphase
