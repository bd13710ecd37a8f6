#include "dsp/filterbank/BandsThatDiffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <iterator>
#include <random>

namespace
{
template <int N> std::uint32_t differingOneByOne (const std::array<float, 32>& a, const std::array<float, 32>& b)
{
    std::uint32_t bits = 0;
    for (int k = 0; k < N; ++k)
        if (a[(std::size_t) k] != b[(std::size_t) k])
            bits |= 1u << k;
    return bits;
}

// Band counts with and without a tail past whole groups of four, up to a bit for every
// band of a 32-bit mask; values that differ by one step, NaNs and zeros of both signs.
template <int N> void checkBandCount()
{
    SCOPED_TRACE (N);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float pool[] = { 0.0f, -0.0f, 1.0f, std::nextafter (1.0f, 2.0f), nan, 0.5f, -3.0f };
    std::mt19937 generator (7);
    std::uniform_int_distribution<int> pick (0, (int) std::size (pool) - 1);
    for (int trial = 0; trial < 2000; ++trial)
    {
        std::array<float, 32> a {}, b {};
        for (std::size_t k = 0; k < 32; ++k)
        {
            a[k] = pool[pick (generator)];
            b[k] = trial % 3 == 0 ? a[k] : pool[pick (generator)];
        }
        ASSERT_EQ (bandsThatDiffer<N> (a.data(), b.data()), differingOneByOne<N> (a, b)) << "trial " << trial;
    }
}

TEST (BandsThatDiffer, MarksExactlyTheBandsWhoseValuesCompareUnequal)
{
    checkBandCount<1>();
    checkBandCount<3>();
    checkBandCount<4>();
    checkBandCount<7>();
    checkBandCount<26>();
    checkBandCount<28>();
    checkBandCount<32>();
}
} // namespace
