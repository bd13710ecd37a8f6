#pragma once

#include <algorithm>

/** A parameter that moves toward its target by at most `step` per sample. */
struct SlewedValue
{
    float target = 0.0f;
    float current = 0.0f;
    float step = 0.0f;

    /** One sample: current moves one step toward target and lands on it exactly once it is
        within one step. A NaN current or step is replaced by the target (every comparison
        with a NaN is false). Audio thread. */
    void advance() noexcept
    {
        // The same as: below target − step move up by step, above target + step move down
        // by step, else land on target; as a clamp it needs no branch, so the per-sample
        // steps of many values run without mispredictions. std::max and std::min return
        // their first argument when either is a NaN or both are equal, as the comparisons did.
        const float down = current - step;
        const float up = current + step;
        current = std::min (std::max (target, down), up);
    }
};

/** Advances numValues slewed values by one sample each, in array order. Audio thread. */
inline void stepParameterRamps (SlewedValue* values, int numValues) noexcept
{
    for (int i = 0; i < numValues; ++i)
        values[i].advance();
}
