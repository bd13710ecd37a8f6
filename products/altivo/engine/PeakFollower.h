#pragma once

/** Peak follower for the level displays: holds the input's peak with a one-pole
    release, then smooths the held value with the attack coefficient. */
struct PeakFollower
{
    /** One value in, the smoothed level out. Audio thread. */
    float follow (float x) noexcept
    {
        held = releaseCoefficient * (held - x) + x;
        if (held < x)
            held = x;
        smoothed = attackCoefficient * (smoothed - held) + held;
        return smoothed;
    }

    float attackTime = 0.001f;
    float releaseTime = 0.01f;
    float sampleRate = 48000.0f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float smoothed = 0.0f;
    float held = 0.0f;
};
