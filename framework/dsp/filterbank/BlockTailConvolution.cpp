#include "BlockTailConvolution.h"

#include "CpuTargetClones.h"

#include <algorithm>
#include <cstring>

namespace
{
typedef float Vector8 __attribute__ ((vector_size (8 * sizeof (float))));
} // namespace

// Value r from the end (r ≥ 1) is Σ input[−w] × kernel[w − r − 1] over w = 1 … r. Eight
// such values at once, one running sum each, so that no sum waits for a reduction: the
// kernel's taps are laid out backwards in scratch, after eight zeros that stand for the
// taps past the end and end the shorter sums.
ORVANE_AVX2_CLONES void convolveBlockTail (const float* inputEnd, const float* kernelEnd, int positions, float* blockEnd,
                                           float* scratch) noexcept
{
    float* backwards = scratch + 8;
    std::fill (scratch, backwards, 0.0f);
    for (int j = 0; j < positions; ++j)
        backwards[j] = kernelEnd[-1 - j];
    std::fill (backwards + positions, backwards + positions + 8, 0.0f);

    blockEnd[-1] = 0.0f;
    for (int first = 1; first < positions; first += 8)
    {
        // Four sums of every fourth product, added up at the end, so that a product need
        // not wait for the one before it.
        Vector8 sums[4] {};
        const int last = std::min (first + 7, positions - 1);
        const auto add = [&] (Vector8& sum, int w) noexcept {
            Vector8 taps;
            std::memcpy (&taps, backwards + first - w, sizeof (Vector8));
            sum += inputEnd[-w] * taps;
        };
        int w = 1;
        for (; w + 3 <= last; w += 4)
        {
            add (sums[0], w);
            add (sums[1], w + 1);
            add (sums[2], w + 2);
            add (sums[3], w + 3);
        }
        for (; w <= last; ++w)
            add (sums[0], w);
        const Vector8 total = (sums[0] + sums[1]) + (sums[2] + sums[3]);
        for (int i = 0; i < 8 && first + i < positions; ++i)
            blockEnd[-1 - (first + i)] = total[i];
    }
}
