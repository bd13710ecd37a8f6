#include "BandWeightDesign.h"

#include <algorithm>
#include <cmath>

namespace BandWeightDesign
{
int bandsPerJob (int fftSize) noexcept
{
    const float n = (float) fftSize;
    return (int) (std::log2 (n) * n / (2.0f * n) + 0.5f);
}

int jobPeriod (int fftSize, int lanes, int numBands, int perJob) noexcept
{
    const int multiplyJobs = (int) std::ceil ((float) numBands / (float) std::max (perJob, 1));
    const int jobsTwice = 2 * lanes * (numBands + multiplyJobs + 1);

    int power = 1;
    while (power <= jobsTwice)
        power <<= 1;

    return std::max (fftSize / power, 1);
}

int binOfFrequency (float frequencyHz, int numBins, double sampleRate) noexcept
{
    const float scaled = frequencyHz * (float) numBins;
    const double bin = std::floor ((double) scaled / (sampleRate * 0.5) + 0.5);

    // Keeps an infinite or absurd centre from overflowing the integer; any bin beyond
    // the grid is cut at the last bin by the ramps anyway.
    return std::isnan (bin) ? 0 : (int) std::clamp (bin, -1.0e7, 1.0e7);
}

void designBandWeights (float* const* spectra, const float* workingCentres, int numBands, int numBins, float scale,
                        double sampleRate) noexcept
{
    if (numBands <= 1)
    {
        for (int i = 0; i < numBins; ++i)
            spectra[0][2 * i] = scale;
        spectra[0][1] = scale;
        return;
    }

    auto centreBin = [&] (int band) { return binOfFrequency (workingCentres[band], numBins, sampleRate); };

    // A ramp over the bins [from, to) of one band; the rising ramp of band l + 1 is written
    // as 1 minus the falling ramp of band l, so neighbouring weights add up to exactly 1.
    auto writeFalling = [&] (float* spectrum, int from, int to) {
        if (to <= from)
            return;
        const float width = (float) (to - from);
        for (int i = std::max (from, 0); i < std::min (to, numBins); ++i)
            spectrum[2 * i] = ((float) (to - i) / width) * scale;
    };
    auto writeRising = [&] (float* spectrum, int from, int to) {
        if (to <= from)
            return;
        const float width = (float) (to - from);
        for (int i = std::max (from, 0); i < std::min (to, numBins); ++i)
            spectrum[2 * i] = (1.0f - (float) (to - i) / width) * scale;
    };
    auto writeFlat = [&] (float* spectrum, int from, int to) {
        for (int i = std::max (from, 0); i < std::min (to, numBins); ++i)
            spectrum[2 * i] = scale;
    };

    const int last = numBands - 1;

    writeFlat (spectra[0], 0, centreBin (0));
    writeFalling (spectra[0], centreBin (0), centreBin (1));

    for (int band = 1; band < last; ++band)
    {
        writeRising (spectra[band], centreBin (band - 1), centreBin (band));
        writeFalling (spectra[band], centreBin (band), centreBin (band + 1));
    }

    writeRising (spectra[last], centreBin (last - 1), centreBin (last));
    writeFlat (spectra[last], centreBin (last), numBins);
    spectra[last][1] = scale;
}
} // namespace BandWeightDesign
