#pragma once

#include <cmath>
#include <random>
#include <vector>

namespace dsptest
{
constexpr double pi = 3.14159265358979323846;

/** Noise in [-1, 1) from a fixed seed, with a DC offset and a Nyquist component mixed in so
    that both ends of the spectrum are exercised. */
inline std::vector<float> testSignal (int length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> x ((std::size_t) length);
    for (int t = 0; t < length; ++t)
        x[(std::size_t) t] = noise (generator) + 0.25f + ((t & 1) != 0 ? 0.2f : -0.2f);
    return x;
}

/** The complementary triangular band weights (before the 1/M scale), built from the centre
    bins, for bins 0 … numBins − 1 and the Nyquist bin (index numBins). */
inline std::vector<std::vector<double>> triangularWeights (const std::vector<int>& centreBins, int numBins)
{
    const int bands = (int) centreBins.size();
    std::vector<std::vector<double>> w ((std::size_t) bands, std::vector<double> ((std::size_t) numBins + 1, 0.0));
    for (int i = 0; i < numBins; ++i)
    {
        if (bands == 1)
        {
            w[0][(std::size_t) i] = 1.0;
            continue;
        }
        // Bin i belongs to the segment between the last centre at or below it and the next.
        int upper = 0;
        while (upper < bands && centreBins[(std::size_t) upper] <= i)
            ++upper;
        if (upper == 0)
            w[0][(std::size_t) i] = 1.0;
        else if (upper == bands)
            w[(std::size_t) bands - 1][(std::size_t) i] = 1.0;
        else
        {
            const double lo = centreBins[(std::size_t) upper - 1], hi = centreBins[(std::size_t) upper];
            const double falling = (hi - i) / (hi - lo);
            w[(std::size_t) upper - 1][(std::size_t) i] = falling;
            w[(std::size_t) upper][(std::size_t) i] = 1.0 - falling;
        }
    }
    w[(std::size_t) bands - 1][(std::size_t) numBins] = 1.0;
    return w;
}

/** Causal kernel of halfSize taps with its zero-phase point at halfSize / 2, from real bin
    weights (numBins = halfSize / 2 bins plus Nyquist), by a direct inverse DFT. */
inline std::vector<double> kernelFromWeights (const std::vector<double>& weights, int halfSize)
{
    const int numBins = halfSize / 2;
    std::vector<double> zeroPhase ((std::size_t) halfSize);
    for (int m = 0; m < halfSize; ++m)
    {
        double sum = weights[0] + weights[(std::size_t) numBins] * ((m & 1) != 0 ? -1.0 : 1.0);
        for (int i = 1; i < numBins; ++i)
            sum += 2.0 * weights[(std::size_t) i] * std::cos (2.0 * pi * i * m / halfSize);
        zeroPhase[(std::size_t) m] = sum / halfSize;
    }
    std::vector<double> kernel ((std::size_t) halfSize);
    for (int t = 0; t < halfSize; ++t)
        kernel[(std::size_t) t] = zeroPhase[(std::size_t) ((t + halfSize / 2) % halfSize)];
    return kernel;
}
} // namespace dsptest
