#include <gtest/gtest.h>

#include "FervidaTestRig.h"

#include <fftw3.h>

#include <cmath>

namespace
{
struct SpectrumFigures
{
    double aliasDb;       // largest fold-back of a harmonic above half the clipper's rate
    double nonHarmonicDb; // largest component that is no harmonic at all
};

/** Levels relative to the fundamental, in dB, from a 4-term Blackman-Harris spectrum of x at
    rate, for a clipper that ran at clipRate: its harmonics above clipRate / 2 fold back around
    multiples of clipRate, and those that land below rate / 2 survive the down-conversion. */
SpectrumFigures measureSpectrum (const std::vector<float>& x, double fundamental, double rate, double clipRate)
{
    const int n = (int) x.size();
    std::vector<float> windowed ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const double p = 2.0 * M_PI * i / (n - 1);
        const double w = 0.35875 - 0.48829 * std::cos (p) + 0.14128 * std::cos (2 * p) - 0.01168 * std::cos (3 * p);
        windowed[(size_t) i] = (float) (w * x[(size_t) i]);
    }
    std::vector<fftwf_complex> spectrum ((size_t) n / 2 + 1);
    auto plan = fftwf_plan_dft_r2c_1d (n, windowed.data(), spectrum.data(), FFTW_ESTIMATE);
    fftwf_execute (plan);
    fftwf_destroy_plan (plan);

    auto magnitude = [&] (int bin) { return std::hypot (spectrum[(size_t) bin][0], spectrum[(size_t) bin][1]); };
    const double binWidth = rate / n;
    const int guard = 6;
    auto peakAround = [&] (double f) {
        const int centre = (int) std::lround (f / binWidth);
        double peak = 0.0;
        for (int b = std::max (0, centre - guard); b <= std::min (n / 2, centre + guard); ++b)
            peak = std::max (peak, (double) magnitude (b));
        return peak;
    };

    std::vector<bool> harmonic ((size_t) n / 2 + 1, false);
    for (int b = 0; b <= guard; ++b)
        harmonic[(size_t) b] = true;
    for (double f = fundamental; f < rate / 2; f += fundamental)
    {
        const int centre = (int) std::lround (f / binWidth);
        for (int b = std::max (0, centre - guard); b <= std::min (n / 2, centre + guard); ++b)
            harmonic[(size_t) b] = true;
    }
    const double reference = peakAround (fundamental);

    double nonHarmonic = 0.0;
    for (int b = 0; b <= n / 2; ++b)
        if (! harmonic[(size_t) b])
            nonHarmonic = std::max (nonHarmonic, (double) magnitude (b));

    double alias = 0.0;
    // The first image (harmonics up to twice the clipper's rate) carries the aliasing that
    // matters; higher ones are weaker by their order and the averaging of the anti-aliased
    // gain. Everything else that is no harmonic counts in the non-harmonic figure.
    for (int k = 2; k * fundamental < 2.0 * clipRate; ++k)
    {
        if (k * fundamental < clipRate / 2)
            continue;
        double f = std::fmod (k * fundamental, clipRate);
        if (f > clipRate / 2)
            f = clipRate - f;
        if (f < rate / 2 && ! harmonic[(size_t) std::lround (f / binWidth)])
            alias = std::max (alias, peakAround (f));
    }
    return { 20.0 * std::log10 (alias / reference), 20.0 * std::log10 (nonHarmonic / reference) };
}

SpectrumFigures hardClippedSine (int factor, bool antiAliasing)
{
    const double rate = 48000.0;
    FervidaSettings settings;
    settings.driveDb = 12.0f;
    settings.shape = 1.0f;
    settings.factor = factor;
    settings.antiAliasing = antiAliasing;
    settings.hardLimit = false;
    FervidaRig rig ((float) rate, settings);
    const size_t from = (size_t) settleSamples (rig);
    const size_t length = 32768;
    const float amplitude = decibelsToGain (-0.9f);
    std::vector<float> input (from + length);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = amplitude * (float) std::sin (2.0 * M_PI * 7919.0 * (double) i / rate);
    const auto out = rig.runMono (input, 512);
    return measureSpectrum (std::vector<float> (out.begin() + (long) from, out.end()), 7919.0, rate, rate * factor);
}
} // namespace

TEST (FervidaAliasing, HardClippedSineAliasesLessAtEveryHigherSetAndNothingNonHarmonicReachesMinus60dBcAtTheHighest)
{
    // 7919 Hz at -0.9 dBFS driven 12 dB into the hard curve at 48 kHz; the hard limit is off
    // so that only the clipper's own aliasing is measured (a base-rate clamp of the
    // down-converter's overshoot would alias by itself). The largest non-harmonic figure
    // also holds whatever the converters add, such as sidebands of the third harmonic,
    // 243 Hz under half the rate, that a converter varying from frame to frame would make.
    const auto plain = hardClippedSine (1, false);
    std::printf ("x1: aliases %.1f dBc, largest non-harmonic %.1f dBc\n", plain.aliasDb, plain.nonHarmonicDb);
    double previous = plain.aliasDb;
    double highestNonHarmonic = plain.nonHarmonicDb;
    for (int factor : { 2, 4, 8 })
    {
        const auto antiAliased = hardClippedSine (factor, true);
        std::printf ("x%d anti-aliased: aliases %.1f dBc, largest non-harmonic %.1f dBc\n", factor, antiAliased.aliasDb,
                     antiAliased.nonHarmonicDb);
        EXPECT_LT (antiAliased.aliasDb, previous - 10.0) << "x" << factor;
        previous = antiAliased.aliasDb;
        highestNonHarmonic = antiAliased.nonHarmonicDb;
    }
    EXPECT_LT (previous, -60.0);
    EXPECT_LT (highestNonHarmonic, -60.0);
}
