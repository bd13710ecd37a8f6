// The equaliser's band gain ramps in rows of four against the shared ramps stepped one by
// one with SlewedValue::advance(): the values must be the same bits, whatever the values.
#include <gtest/gtest.h>

#include "BandGainRamps.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

namespace
{
// Seven full rows of four, and few enough for one bit per ramp in a 32-bit mask.
constexpr int ramps = 28;

bool sameBits (float a, float b)
{
    // Comparing with == would take 0.0f and -0.0f as equal and a NaN as different from itself.
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

std::uint32_t offTargetOneByOne (const std::array<SlewedValue, ramps>& r)
{
    std::uint32_t off = 0;
    // A ramp whose current value or target is NaN counts as off target for as long as it stays
    // NaN, even if both hold the same bits. Zeros of opposite sign count as on target.
    for (int k = 0; k < ramps; ++k)
        if (r[(std::size_t) k].current != r[(std::size_t) k].target)
            off |= 1u << k;
    return off;
}

// Steps, held ramps, values on and off their targets, NaNs, infinities, zeros of both
// signs and a negative step, over many random draws.
TEST (BandGainRamps, StepsHoldsAndOffersAsTheRampsOneByOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // 1.0f + 1.0e-7f rounds to the next float above 1, so paired with 1.0f it is off target by the
    // smallest possible amount.
    const float values[] = { 0.0f, -0.0f, 1.0f, 1.5f, 0.7f, 1.0f + 1.0e-7f, nan, inf, -inf, 4.0f };
    const float steps[] = { 500.0f / 96000.0f, 0.01f, 0.0f, -0.01f, nan, inf, 0.5f };
    // A scale of 0 turns an infinite gain into NaN and a negative one into -0.0f.
    const float scales[] = { 1.0f, 0.0f };
    std::mt19937 generator (11);
    const auto pick = [&generator] (const auto& pool) {
        return pool[std::uniform_int_distribution<int> (0, (int) std::size (pool) - 1) (generator)];
    };

    for (int trial = 0; trial < 300; ++trial)
    {
        SCOPED_TRACE (trial);
        std::array<SlewedValue, ramps> shared;
        std::array<float, ramps> scale, offeredBefore;
        for (int k = 0; k < ramps; ++k)
        {
            auto& r = shared[(std::size_t) k];
            r.current = pick (values);
            // Every fourth trial starts with all ramps at their targets, a case that independent
            // draws would hardly ever give.
            r.target = trial % 4 == 0 ? r.current : pick (values);
            r.step = pick (steps);
            scale[(std::size_t) k] = pick (scales);
            offeredBefore[(std::size_t) k] = pick (values);
        }
        BandGainRamps<ramps> rows;
        rows.load (shared);
        ASSERT_EQ (rows.offTarget(), offTargetOneByOne (shared));

        auto offered = offeredBefore;
        for (int sample = 0; sample < 40; ++sample)
        {
            // Every third sample holds a random set of ramps, the others hold none. The mask keeps
            // bits 28 to 31 clear, as no ramp stands behind them.
            const std::uint32_t held = (std::uint32_t) generator() & ((1u << ramps) - 1u) & (sample % 3 == 0 ? ~0u : 0u);
            for (int k = 0; k < ramps; ++k)
                if (((held >> k) & 1u) == 0)
                    shared[(std::size_t) k].advance();
            // Held ramps stay in the returned mask while they are off target, since the reference
            // looks at all 28.
            ASSERT_EQ (rows.step (held), offTargetOneByOne (shared)) << "sample " << sample;

            std::uint32_t changed = 0;
            for (int k = 0; k < ramps; ++k)
            {
                const float applied = shared[(std::size_t) k].current * scale[(std::size_t) k];
                // A NaN is reported as changed at every sample, while a step from 0.0f to -0.0f is
                // not. The new bits are stored in both cases, which the comparison of offered
                // below checks.
                if (applied != offeredBefore[(std::size_t) k])
                    changed |= 1u << k;
                offeredBefore[(std::size_t) k] = applied;
            }
            ASSERT_EQ (rows.offer<ramps> (offered.data(), scale.data()), changed) << "sample " << sample;
            for (int k = 0; k < ramps; ++k)
            {
                ASSERT_TRUE (sameBits (rows.value (k), shared[(std::size_t) k].current)) << "ramp " << k;
                ASSERT_TRUE (sameBits (offered[(std::size_t) k], offeredBefore[(std::size_t) k])) << "ramp " << k;
            }
        }

        std::array<SlewedValue, ramps> stored = shared;
        // Overwriting the current values shows that store() writes them back, and the targets must
        // come through unchanged.
        for (auto& r : stored)
            r.current = 0.25f;
        rows.store (stored);
        for (int k = 0; k < ramps; ++k)
        {
            EXPECT_TRUE (sameBits (stored[(std::size_t) k].current, shared[(std::size_t) k].current));
            EXPECT_TRUE (sameBits (stored[(std::size_t) k].target, shared[(std::size_t) k].target));
        }
    }
}
} // namespace
