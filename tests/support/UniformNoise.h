#pragma once

#include <cstddef>
#include <random>
#include <vector>

/** A reproducible test signal: length samples drawn uniformly from -amplitude to
    +amplitude by a Mersenne Twister started from seed, so every run hears the same noise. */
inline std::vector<float> uniformNoise (std::size_t length, float amplitude, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-amplitude, amplitude);
    std::vector<float> signal (length);
    for (auto& x : signal)
        x = noise (random);
    return signal;
}
