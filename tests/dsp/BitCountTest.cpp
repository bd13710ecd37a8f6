/*
 * Checks countSetBits against a plain loop over all 32 bits, first on chosen masks and then on
 * random ones.
 */
#include "dsp/filterbank/BitCount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace
{
int bitsOneByOne (std::uint32_t bits)
{
    int count = 0;
    for (int i = 0; i < 32; ++i)
        count += (int) ((bits >> i) & 1u);
    return count;
}

TEST (BitCount, CountsTheSetBitsOfAnyMask)
{
    // Covers no bits, either end bit alone, all bits, alternating bits, and low runs of 28 and 26.
    for (const std::uint32_t edge : { 0u, 1u, 0x80000000u, 0xffffffffu, 0x0fffffffu, 0x55555555u, 0xaaaaaaaau, 0x03ffffffu })
        EXPECT_EQ (countSetBits (edge), bitsOneByOne (edge)) << std::hex << edge;

    // The fixed seed repeats the same masks on every run.
    std::mt19937 generator (3);
    for (int i = 0; i < 10000; ++i)
    {
        const std::uint32_t bits = (std::uint32_t) generator();
        ASSERT_EQ (countSetBits (bits), bitsOneByOne (bits)) << std::hex << bits;
    }
}
} // namespace
