#pragma once

/** Scheduling and spectral design helpers shared by every FilterBankModuleDSP instance. */
namespace BandWeightDesign
{
/** Bands multiplied per multiply job: (int) (log2 (n) × n / (2n) + 0.5) in single precision;
    5 for n = 512 and 1024, 6 for 2048 and 4096, 7 for 8192. */
int bandsPerJob (int fftSize) noexcept;

/** Samples between two convolution jobs for numBands bands: with
    E = 2 × lanes × (numBands + ceil (numBands / bandsPerJob) + 1) and P the smallest power of
    two strictly greater than E, the period is fftSize / P (at least 1). */
int jobPeriod (int fftSize, int lanes, int numBands, int bandsPerJob) noexcept;

/** FFT bin of a frequency on the design grid of numBins bins below Nyquist:
    floor (f × numBins / (fs / 2) + 0.5), with f × numBins in single precision. */
int binOfFrequency (float frequencyHz, int numBins, double sampleRate) noexcept;

/** Writes the complementary triangular band weights into numBands zeroed design spectra
    (ordered packed layout, numBins bins plus the Nyquist element), every weight times scale.
    workingCentres must be non-decreasing. In every bin the weights of all bands sum to scale. */
void designBandWeights (float* const* spectra, const float* workingCentres, int numBands, int numBins, float scale,
                        double sampleRate) noexcept;
} // namespace BandWeightDesign
