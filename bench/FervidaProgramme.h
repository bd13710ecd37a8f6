#pragma once

#include <random>
#include <vector>

/** The saturator benchmarks' programme: Gaussian noise at 0.5 × 0.3 RMS with a 400-sample
    burst at four times that level every 11025 samples, so that the clipper spends time both
    in and out of its knee. */
inline std::vector<float> fervidaProgramme (int length, unsigned seed)
{
    std::minstd_rand random (seed);
    std::normal_distribution<float> noise (0.0f, 0.3f);
    std::vector<float> x ((size_t) length);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = noise (random) * ((i % 11025) < 400 ? 2.0f : 0.5f);
    return x;
}
