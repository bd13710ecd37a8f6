#pragma once

#include <cstdint>
#include <cstring>

/** 2^x from the exponent bits and a fifth-order polynomial for the fraction.
    Valid for x above -127; relative error below 1e-5. Safe on the audio thread. */
inline float fastPow2 (float x) noexcept
{
    const auto y = x + 127.0f;
    const auto k = static_cast<std::int32_t> (y);
    const auto f = y - static_cast<float> (k);

    const auto bits = static_cast<std::uint32_t> (k) << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof (scale));

    return scale * (1.0f + f * (0.6931517f + f * (0.2401596f + f * (0.05581791f + f * (0.008991698f + f * 0.0018791007f)))));
}
