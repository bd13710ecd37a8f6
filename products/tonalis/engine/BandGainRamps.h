#pragma once

#include "dsp/filterbank/BandsThatDiffer.h"
#include "dsp/filterbank/SlewedValue.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/** The band gain ramps of the equaliser for the samples of one block, in rows of their own
    (targets, values, steps), so that a step of every ramp, the look at which ramps are off
    target and the gains offered to the bank take four ramps per operation: a preset moves
    26 of them on every sample for a few hundred samples.

    Loaded from the shared ramps at the start of a block and stored back at its end; the
    owner reads the values from here in between. A step is SlewedValue::advance() lane by
    lane (the same operations in the same order), so the values are those of stepping the
    shared ramps one by one. Audio thread; nothing allocates. */
template <int M> class BandGainRamps
{
    static_assert (M >= 4 && M <= 32 && M % 4 == 0, "whole groups of four, one bit per ramp");

public:
    /** Takes the ramps' targets, values and steps. */
    void load (const std::array<SlewedValue, (std::size_t) M>& ramps) noexcept
    {
        for (std::size_t k = 0; k < (std::size_t) M; ++k)
        {
            targets[k] = ramps[k].target;
            values[k] = ramps[k].current;
            steps[k] = ramps[k].step;
        }
    }

    /** Writes the values back (targets and steps never change here). */
    void store (std::array<SlewedValue, (std::size_t) M>& ramps) const noexcept
    {
        for (std::size_t k = 0; k < (std::size_t) M; ++k)
            ramps[k].current = values[k];
    }

    float value (int k) const noexcept { return values[(std::size_t) k]; }

    /** A bit per ramp whose value is not on its target. */
    std::uint32_t offTarget() const noexcept
    {
        std::uint32_t off = 0;
        for (int k = 0; k < M; k += 4)
            off |= bandsThatDiffer<4> (values.data() + k, targets.data() + k) << k;
        return off;
    }

    /** One step of every ramp but those of `held` (a bit per ramp), which keep their
        values; returns offTarget() after it. */
    std::uint32_t step (std::uint32_t held) noexcept
    {
        std::uint32_t off = 0;
        for (int k = 0; k < M; k += 4)
        {
            const auto group = (held >> k) & 15u;
            float* v = values.data() + k;
            const float* t = targets.data() + k;
            const float* s = steps.data() + k;
#if defined(__SSE2__)
            const __m128 value = _mm_loadu_ps (v), target = _mm_loadu_ps (t), step = _mm_loadu_ps (s);
            // std::max (target, down) is _mm_max_ps (down, target) and std::min (x, up) is
            // _mm_min_ps (up, x), NaNs and equal values included.
            const __m128 moved = _mm_min_ps (_mm_add_ps (value, step), _mm_max_ps (_mm_sub_ps (value, step), target));
            const __m128i bits = _mm_setr_epi32 (1, 2, 4, 8);
            const __m128 keep = _mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_and_si128 (_mm_set1_epi32 ((int) group), bits), bits));
            _mm_storeu_ps (v, _mm_or_ps (_mm_and_ps (keep, value), _mm_andnot_ps (keep, moved)));
#else
            for (int i = 0; i < 4; ++i)
                if (((group >> i) & 1u) == 0)
                    v[i] = std::min (std::max (t[i], v[i] - s[i]), v[i] + s[i]);
#endif
            off |= bandsThatDiffer<4> (v, t) << k;
        }
        return off;
    }

    /** offered[k] = value k × scale[k] for the first N ramps; returns a bit per one whose
        offered gain compares unequal to the one it replaces (a NaN always does). */
    template <int N> std::uint32_t offer (float* offered, const float* scale) const noexcept
    {
        static_assert (N >= 4 && N <= M && N % 4 == 0, "whole groups of four");
        std::uint32_t changed = 0;
        for (int k = 0; k < N; k += 4)
        {
            alignas (16) std::array<float, 4> applied;
#if defined(__SSE2__)
            _mm_store_ps (applied.data(), _mm_mul_ps (_mm_loadu_ps (values.data() + k), _mm_loadu_ps (scale + k)));
#else
            for (std::size_t i = 0; i < 4; ++i)
                applied[i] = values[(std::size_t) k + i] * scale[(std::size_t) k + i];
#endif
            changed |= bandsThatDiffer<4> (applied.data(), offered + k) << k;
            std::copy (applied.begin(), applied.end(), offered + k);
        }
        return changed;
    }

private:
    alignas (16) std::array<float, (std::size_t) M> targets {};
    alignas (16) std::array<float, (std::size_t) M> values {};
    alignas (16) std::array<float, (std::size_t) M> steps {};
};
