#pragma once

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
        const float down = current - step;
        if (down > target)
            current = down;
        else if (current + step < target)
            current = current + step;
        else
            current = target;
    }
};

/** Advances numValues slewed values by one sample each, in array order. Audio thread. */
inline void stepParameterRamps (SlewedValue* values, int numValues) noexcept
{
    for (int i = 0; i < numValues; ++i)
        values[i].advance();
}
