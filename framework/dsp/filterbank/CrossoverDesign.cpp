/*
 * Sends a unit value through the chain of crossovers at each design bin: a crossover splits off
 * one band and hands its high-pass remainder to the next. Bands already split off are multiplied
 * by the all-pass of the later crossovers, and the scaled magnitudes become the weights. The
 * sections are tuned once, before the bins are walked. The spectra must arrive zeroed, because bin
 * 0 is written for the lowest band alone.
 */
#include "CrossoverDesign.h"

#include "CrossoverSection.h"

#include <array>
#include <cmath>

namespace
{
constexpr int maxBands = 28;
}

void designCrossoverBands (int crossoverType, double sampleRate, const float* workingCentres, int numBands, float* const* spectra,
                           int numBins, float scale) noexcept
{
    // A band count outside the range leaves the spectra untouched; the fixed arrays below have
    // room for maxBands bands.
    if (numBands < 1 || numBands > maxBands)
        return;

    const int order = crossoverType >= 2 && crossoverType <= 4 ? crossoverType : 1;
    const int numCrossovers = numBands - 1;
    const float rate = (float) sampleRate;

    // CrossoverSection has no default constructor, so this list needs exactly maxBands entries and
    // must change together with that constant.
    std::array<CrossoverSection, maxBands> sections {
        CrossoverSection (order), CrossoverSection (order), CrossoverSection (order), CrossoverSection (order),
        CrossoverSection (order), CrossoverSection (order), CrossoverSection (order), CrossoverSection (order),
        CrossoverSection (order), CrossoverSection (order), CrossoverSection (order), CrossoverSection (order),
        CrossoverSection (order), CrossoverSection (order), CrossoverSection (order), CrossoverSection (order),
        CrossoverSection (order), CrossoverSection (order), CrossoverSection (order), CrossoverSection (order),
        CrossoverSection (order), CrossoverSection (order), CrossoverSection (order), CrossoverSection (order),
        CrossoverSection (order), CrossoverSection (order), CrossoverSection (order), CrossoverSection (order)
    };
    std::array<float, maxBands> coefficients {};
    for (int k = 0; k < numCrossovers; ++k)
    {
        sections[(std::size_t) k].setSampleRate (rate);
        sections[(std::size_t) k].setFrequency ((workingCentres[k] + workingCentres[k + 1]) * 0.5f);
        coefficients[(std::size_t) k] = CrossoverSection::firstOrderCoefficientFor (sections[(std::size_t) k].frequency, rate);
    }

    std::array<CrossoverComplex, maxBands> bands {};
    // evaluateFirstOrder writes k + 2 values: with 28 bands the last k is 26, so 28 of these 29
    // slots are filled.
    std::array<CrossoverComplex, maxBands + 1> firstOrder {};

    for (int i = 0; i < numBins; ++i)
    {
        // At 0 Hz every low-pass is 1 and every high-pass 0, whatever the crossovers; written
        // directly, because a crossover at or very near 0 Hz makes the quotients 0 / 0 there.
        if (i == 0)
        {
            spectra[0][0] = scale;
            continue;
        }

        // The grid stops one bin short of Nyquist: at 48000 Hz with 1024 bins, bin 1 is 23.4375 Hz
        // and bin 1023 is 23976.5625 Hz.
        const float frequency = (float) (((double) (float) i * 0.5 * sampleRate) / (double) (float) numBins);
        const double theta = 2.0 * 3.141592653589793 * (double) frequency / (double) rate;
        const CrossoverComplex z { (float) std::cos (theta), (float) std::sin (theta) };

        CrossoverComplex running { 1.0f, 0.0f };
        for (int k = 0; k < numCrossovers; ++k)
        {
            CrossoverComplex low, high, all { 1.0f, 0.0f };
            if (order == 1)
            {
                CrossoverSection::evaluateFirstOrder (firstOrder.data(), k, rate, coefficients[(std::size_t) k], frequency);
                high = firstOrder[0];
                low = firstOrder[1];
                if (k >= 1)
                    all = firstOrder[2];
            }
            else
            {
                const auto& section = sections[(std::size_t) k];
                low = section.evaluate (0, z);
                high = section.evaluate (1, z);
                if (k >= 1)
                    all = section.evaluate (2, z);
            }

            // Three bands end up as low0 × all1, high0 × low1 and high0 × high1. The band split
            // off by crossover k itself must not get that crossover's all-pass, hence j < k.
            for (int j = 0; j < k; ++j)
                bands[(std::size_t) j] = bands[(std::size_t) j] * all;
            bands[(std::size_t) k] = running * low;
            running = running * high;
        }
        // The top band is whatever remains. With a single band no crossover has run, so this is
        // still 1 and the weight equals scale.
        bands[(std::size_t) numCrossovers] = running;

        for (int j = 0; j < numBands; ++j)
        {
            const float weight = std::hypot (bands[(std::size_t) j].re, bands[(std::size_t) j].im) * scale;
            spectra[j][2 * i] = std::isfinite (weight) ? weight : 0.0f;
        }
    }

    spectra[numBands - 1][1] = scale;
}
