/*
 * Dot products of filter taps with signal samples, the inner loops of a resampler. Each function
 * keeps eight partial sums per result, adds one block of products to them per step and folds the
 * lanes together at the end. The variants with two signals or two tap sets share loads between
 * results, yet keep the same order of operations for each. They hold no state.
 */
#include "PolyphaseResampler.h"

#include <cstring>

namespace polyphase
{
namespace
{
// Eight lanes of partial sums as one value: one register with AVX2, two without.
typedef float Lanes __attribute__ ((vector_size (tapBlock * sizeof (float))));

// The sum of the eight lanes, in the same order as the scalar form wrote it.
#define ORVANE_SUM_OF_LANES(s) (((s[0] + s[4]) + (s[1] + s[5])) + ((s[2] + s[6]) + (s[3] + s[7])))
} // namespace

// On machines with AVX2 the loader picks that build of the functions, which does the same
// operations per lane and gives the same values.
#if defined(__GNUC__) && defined(__x86_64__) && ! defined(__clang__) && ! defined(__SANITIZE_ADDRESS__)                          \
    && ! defined(__SANITIZE_THREAD__)
#define ORVANE_POLYPHASE_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
#define ORVANE_POLYPHASE_CLONES
#endif

// With n = 16, lane 0 ends as a[0] × b[0] + a[8] × b[8]. n must be a multiple of tapBlock, as a
// partial last block would still be read whole; n = 0 gives 0. Loading through memcpy lets both
// pointers have any float alignment.
ORVANE_POLYPHASE_CLONES float dot (const float* a, const float* b, int n) noexcept
{
    Lanes sums {};
    for (int i = 0; i < n; i += tapBlock)
    {
        Lanes taps, x;
        std::memcpy (&taps, a + i, sizeof (Lanes));
        std::memcpy (&x, b + i, sizeof (Lanes));
        sums += taps * x;
    }
    return ORVANE_SUM_OF_LANES (sums);
}

// Loads each block of taps once for both signals; each result adds up in the same order as in
// dot().
ORVANE_POLYPHASE_CLONES void dot2 (const float* a, const float* b0, const float* b1, int n, float& result0,
                                   float& result1) noexcept
{
    Lanes sums0 {}, sums1 {};
    for (int i = 0; i < n; i += tapBlock)
    {
        Lanes taps, x0, x1;
        std::memcpy (&taps, a + i, sizeof (Lanes));
        std::memcpy (&x0, b0 + i, sizeof (Lanes));
        std::memcpy (&x1, b1 + i, sizeof (Lanes));
        sums0 += taps * x0;
        sums1 += taps * x1;
    }
    result0 = ORVANE_SUM_OF_LANES (sums0);
    result1 = ORVANE_SUM_OF_LANES (sums1);
}

// Two tap sets against two signals in one pass. The tap set varies slowest in results: a0 with b0,
// a0 with b1, a1 with b0, a1 with b1.
ORVANE_POLYPHASE_CLONES void dot2x2 (const float* a0, const float* a1, const float* b0, const float* b1, int n,
                                     float* results) noexcept
{
    Lanes sums00 {}, sums01 {}, sums10 {}, sums11 {};
    for (int i = 0; i < n; i += tapBlock)
    {
        Lanes taps0, taps1, x0, x1;
        std::memcpy (&taps0, a0 + i, sizeof (Lanes));
        std::memcpy (&taps1, a1 + i, sizeof (Lanes));
        std::memcpy (&x0, b0 + i, sizeof (Lanes));
        std::memcpy (&x1, b1 + i, sizeof (Lanes));
        sums00 += taps0 * x0;
        sums01 += taps0 * x1;
        sums10 += taps1 * x0;
        sums11 += taps1 * x1;
    }
    results[0] = ORVANE_SUM_OF_LANES (sums00);
    results[1] = ORVANE_SUM_OF_LANES (sums01);
    results[2] = ORVANE_SUM_OF_LANES (sums10);
    results[3] = ORVANE_SUM_OF_LANES (sums11);
}

// For symmetric taps: the two samples that share a tap are added first, so one multiplication
// serves both. Tap 0.5 with samples 2 and 4 adds 0.5 × 6 = 3. Both sample pointers are read
// upwards, so backward must already hold its samples in mirrored order.
ORVANE_POLYPHASE_CLONES float foldedDot (const float* a, const float* forward, const float* backward, int n) noexcept
{
    Lanes sums {};
    for (int i = 0; i < n; i += tapBlock)
    {
        Lanes taps, x, y;
        std::memcpy (&taps, a + i, sizeof (Lanes));
        std::memcpy (&x, forward + i, sizeof (Lanes));
        std::memcpy (&y, backward + i, sizeof (Lanes));
        sums += taps * (x + y);
    }
    return ORVANE_SUM_OF_LANES (sums);
}

// foldedDot() for two signals under one tap set, with the taps loaded once per block.
ORVANE_POLYPHASE_CLONES void foldedDot2 (const float* a, const float* forward0, const float* backward0, const float* forward1,
                                         const float* backward1, int n, float& result0, float& result1) noexcept
{
    Lanes sums0 {}, sums1 {};
    for (int i = 0; i < n; i += tapBlock)
    {
        Lanes taps, x0, y0, x1, y1;
        std::memcpy (&taps, a + i, sizeof (Lanes));
        std::memcpy (&x0, forward0 + i, sizeof (Lanes));
        std::memcpy (&y0, backward0 + i, sizeof (Lanes));
        std::memcpy (&x1, forward1 + i, sizeof (Lanes));
        std::memcpy (&y1, backward1 + i, sizeof (Lanes));
        sums0 += taps * (x0 + y0);
        sums1 += taps * (x1 + y1);
    }
    result0 = ORVANE_SUM_OF_LANES (sums0);
    result1 = ORVANE_SUM_OF_LANES (sums1);
}
} // namespace polyphase
