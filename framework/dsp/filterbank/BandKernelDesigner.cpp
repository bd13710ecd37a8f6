#include "BandKernelDesigner.h"

#include "BandWeightDesign.h"
#include "CrossoverDesign.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace
{
// The most bands a filter bank holds.
constexpr int maxBands = 28;
} // namespace

void BandKernelDesigner::prepare (int n)
{
    length = n;
    time.allocate ((std::size_t) n / 2);
    block.allocate ((std::size_t) n);
    work.allocate ((std::size_t) n / 2 + 2);
    halfPlan = std::make_unique<RealFft> (n / 2);
}

void BandKernelDesigner::release() noexcept
{
    halfPlan.reset();
    time.release();
    block.release();
    work.release();
}

void BandKernelDesigner::design (BandKernelSet& set, int bands, const float* centres, int designed, int crossoverMode,
                                 int crossoverType, double sampleRate, const RealFft& forward) noexcept
{
    const int numBins = length / 4;
    const float scale = 1.0f / (float) (length / 2);

    // Each band's zero-phase response is designed into the kernel storage it ends up in
    // (a response needs fewer floats than a kernel); each is read whole before its
    // kernel overwrites it.
    std::array<float*, (std::size_t) maxBands> spectra {};
    for (int k = 0; k < bands; ++k)
    {
        std::fill (set.spectrum (k), set.spectrum (k) + set.spectrumSize(), 0.0f);
        std::fill (set.head (k), set.head (k) + set.headSize(), 0.0f);
        std::fill (set.tail (k), set.tail (k) + set.headSize(), 0.0f);
        spectra[(std::size_t) k] = set.spectrum (k);
    }

    if (crossoverMode == 1)
        designCrossoverBands (crossoverType, sampleRate, centres, bands, spectra.data(), numBins, scale);
    else
        BandWeightDesign::designBandWeights (spectra.data(), centres, designed, numBins, scale, sampleRate);

    const int quarter = length / 4;
    for (int k = 0; k < designed; ++k)
    {
        // Zero-phase response centred on sample 0 → causal kernel centred on n / 4,
        // followed by n / 2 zeros so that block convolution does not wrap.
        halfPlan->backwardOrdered (spectra[(std::size_t) k], time.get(), work.get());
        block.clear();
        for (int i = 0; i < quarter; ++i)
        {
            block[(std::size_t) i] = time[(std::size_t) (quarter + i)];
            block[(std::size_t) (quarter + i)] = time[(std::size_t) i];
        }
        const std::size_t taps = std::min<std::size_t> (set.headSize(), (std::size_t) length / 2);
        std::copy (block.get(), block.get() + taps, set.head (k));
        std::copy (block.get() + length / 2 - taps, block.get() + length / 2, set.tail (k) + set.headSize() - taps);
        forward.forward (block.get(), set.spectrum (k));
    }
}
