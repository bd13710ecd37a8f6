/*
 * Checks the crossover weights at three levels: the designed band spectra against closed-form
 * magnitudes, single sections at chosen points of the unit circle, and a whole filter bank module
 * by its impulse response. The closed forms work in the tangent-warped frequency, so corners and
 * bins must both go through the same tangent before they are compared.
 */
#include "dsp/filterbank/CrossoverDesign.h"
#include "dsp/filterbank/CrossoverSection.h"
#include "dsp/filterbank/FilterBankModuleDSP.h"

#include "DspTestHelpers.h"
#include "FilterBankTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Closed-form Linkwitz–Riley magnitudes of one crossover in pre-warped frequency t, for
// corner K: low-pass and high-pass.
struct Magnitudes
{
    // Linear gains, not decibels. The two add up to 1, or very nearly so where rounded Q values
    // are used; at t = K each is about 0.5.
    double low, high;
};

Magnitudes linkwitzRiley (int type, double K, double t)
{
    switch (type)
    {
    case 2:
    {
        // The rounded single-precision Q is kept on purpose in the formula: at t = K the gain is q
        // * q, about 0.49999, not exactly 0.5.
        const double q = (double) 0.7071f;
        const double d = std::pow (K * K - t * t, 2) + std::pow (K * t / q, 2);
        return { std::pow (K, 4) / d, std::pow (t, 4) / d };
    }
    case 3:
    {
        // A first-order stage times a second-order stage with Q 1 gives (K² + t²)((K² - t²)² +
        // K²t²), which multiplies out to K^6 + t^6.
        const double d = std::pow (K, 6) + std::pow (t, 6);
        return { std::pow (K, 6) / d, std::pow (t, 6) / d };
    }
    case 4:
    {
        // Two second-order stages with different Q multiply. At t = K the gain is (q1 * q2)²,
        // about 0.49996.
        const double q1 = (double) 0.5412f, q2 = (double) 1.3065f;
        const double d =
            (std::pow (K * K - t * t, 2) + std::pow (K * t / q1, 2)) * (std::pow (K * K - t * t, 2) + std::pow (K * t / q2, 2));
        return { std::pow (K, 8) / d, std::pow (t, 8) / d };
    }
    // Type 1 lands here, as would any value other than 2, 3 and 4.
    default:
        return { K * K / (K * K + t * t), t * t / (K * K + t * t) };
    }
}
} // namespace

TEST (CrossoverDesign, WeightsOfEveryFamilyMatchClosedFormLinkwitzRileyMagnitudes)
{
    constexpr int numBands = 6, halfSize = 1024, numBins = halfSize / 2;
    constexpr double fs = 48000.0;
    const float scale = 1.0f / (float) halfSize;
    const std::vector<float> centres { 0.0f, 150.0f, 700.0f, 2500.0f, 6000.0f, 14000.0f };

    for (int type : { 1, 2, 3, 4 })
    {
        SCOPED_TRACE (testing::Message() << "crossover type " << type);
        // Each band holds 512 pairs of floats: bin i has its real part at 2i and its imaginary
        // part at 2i + 1. Bin 0 needs no imaginary part, so index 1 carries the Nyquist weight
        // instead.
        std::vector<std::vector<float>> storage ((std::size_t) numBands, std::vector<float> (halfSize, 0.0f));
        std::vector<float*> spectra;
        for (auto& s : storage)
            spectra.push_back (s.data());

        designCrossoverBands (type, fs, centres.data(), numBands, spectra.data(), numBins, scale);

        std::vector<double> corners;
        // Corners lie midway between neighbouring centres, here at 75, 425, 1600, 4250 and 10000
        // Hz, so six bands have five corners.
        for (int k = 0; k + 1 < numBands; ++k)
            corners.push_back (std::tan (dsptest::pi * 0.5 * (centres[(std::size_t) k] + centres[(std::size_t) k + 1]) / fs));

        // Bins are 46.875 Hz apart. Bin 0 is left to the exact checks after the loop, because its
        // pair is packed differently.
        for (int i = 1; i < numBins; ++i)
        {
            const double t = std::tan (dsptest::pi * (i * 0.5 * fs / numBins) / fs);
            double passed = 1.0, total = 0.0;
            for (int j = 0; j < numBands; ++j)
            {
                // The bands form a chain: each takes the low-pass share of what the lower corners
                // let through and passes on the high-pass share. Three bands would get low0, high0
                // * low1 and high0 * high1; the last one has no corner above it and keeps the
                // rest.
                double expected = passed;
                if (j + 1 < numBands)
                {
                    const auto m = linkwitzRiley (type, corners[(std::size_t) j], t);
                    expected *= m.low;
                    passed *= m.high;
                }
                const double actual = storage[(std::size_t) j][(std::size_t) (2 * i)] / scale;
                // The single-precision stages lose accuracy near 0 Hz (differences of terms of
                // size 1 that nearly cancel), so the lowest bins get a looser bound.
                const double tolerance = i < 4 ? 1e-2 : 2e-4 + 1e-3 * expected;
                ASSERT_NEAR (actual, expected, tolerance) << "band " << j << ", bin " << i;
                // The weights must be purely real, so that they add no phase of their own.
                ASSERT_EQ (storage[(std::size_t) j][(std::size_t) (2 * i + 1)], 0.0f);
                total += actual;
            }
            ASSERT_NEAR (total, 1.0, i < 4 ? 1e-2 : 4e-4) << "bin " << i;
        }

        // At 0 Hz the lowest band takes the full weight and at Nyquist the highest does, both
        // compared exactly.
        EXPECT_EQ (storage[0][0], scale);
        for (int j = 1; j < numBands; ++j)
            EXPECT_EQ (storage[(std::size_t) j][0], 0.0f);
        for (int j = 0; j + 1 < numBands; ++j)
            EXPECT_EQ (storage[(std::size_t) j][1], 0.0f);
        EXPECT_EQ (storage[numBands - 1][1], scale);
    }
}

TEST (CrossoverDesign, CentresAtZeroHertzAndNoBinsStillGiveFiniteWeights)
{
    std::vector<std::vector<float>> storage (4, std::vector<float> (256, 0.0f));
    std::vector<float*> spectra;
    for (auto& s : storage)
        spectra.push_back (s.data());
    // The first two corners fall at 0 Hz, where the warped corner is 0 and a ratio such as K² /
    // (K² + t²) would become 0 / 0 at bin 0. The third is at 2500 Hz.
    const float centres[] { 0.0f, 0.0f, 0.0f, 5000.0f };
    for (int type : { 1, 2, 3, 4 })
    {
        designCrossoverBands (type, 48000.0, centres, 4, spectra.data(), 128, 1.0f / 256.0f);
        for (const auto& s : storage)
            for (float w : s)
                ASSERT_TRUE (std::isfinite (w)) << "type " << type;
    }

    std::vector<std::vector<float>> empty (3, std::vector<float> (64, 0.0f));
    std::vector<float*> emptySpectra { empty[0].data(), empty[1].data(), empty[2].data() };
    // With no bins, the Nyquist weight of the last band is still written, while the 0 Hz entry of
    // the first stays untouched.
    designCrossoverBands (2, 48000.0, centres, 3, emptySpectra.data(), 0, 0.5f);
    EXPECT_EQ (empty[2][1], 0.5f);
    EXPECT_EQ (empty[0][0], 0.0f);
}

TEST (CrossoverSection, ResponsesAtDcNyquistAndTheCrossoverFrequency)
{
    // On the unit circle, z = 1 is 0 Hz and z = -1 is half the sample rate.
    const CrossoverComplex dc { 1.0f, 0.0f }, nyquist { -1.0f, 0.0f };
    struct Case
    {
        int order;
        double atCrossover;
    };
    // Each expected gain is the product of the stage gains at the corner, squared because the
    // filter is applied twice. The 2e-5 tolerance used below is tight enough to tell order 4's
    // 0.49996 from 0.5.
    for (const auto& c : { Case { 2, 0.7071 * 0.7071 }, Case { 3, 0.5 }, Case { 4, std::pow (0.5412 * 1.3065, 2) } })
    {
        SCOPED_TRACE (c.order);
        CrossoverSection section (c.order);
        section.setSampleRate (48000.0f);
        section.setFrequency (1000.0f);

        auto magnitude = [] (CrossoverComplex v) { return std::hypot ((double) v.re, (double) v.im); };
        // Output 0 is the low-pass and output 1 the high-pass; output 2 must have magnitude 1 at
        // both ends.
        EXPECT_NEAR (magnitude (section.evaluate (0, dc)), 1.0, 1e-5);
        EXPECT_NEAR (magnitude (section.evaluate (1, dc)), 0.0, 1e-6);
        EXPECT_NEAR (magnitude (section.evaluate (2, dc)), 1.0, 1e-5);
        EXPECT_NEAR (magnitude (section.evaluate (0, nyquist)), 0.0, 1e-6);
        EXPECT_NEAR (magnitude (section.evaluate (1, nyquist)), 1.0, 1e-5);
        EXPECT_NEAR (magnitude (section.evaluate (2, nyquist)), 1.0, 1e-5);

        const double theta = 2.0 * dsptest::pi * 1000.0 / 48000.0;
        const CrossoverComplex z { (float) std::cos (theta), (float) std::sin (theta) };
        EXPECT_NEAR (magnitude (section.evaluate (0, z)), c.atCrossover, 2e-5);
        EXPECT_NEAR (magnitude (section.evaluate (1, z)), c.atCrossover, 2e-5);
    }

    CrossoverComplex values[5];
    const float b = CrossoverSection::firstOrderCoefficientFor (1000.0f, 48000.0f);
    // The first two results are the halves at the corner, 0.5 each; the three after them must come
    // out as 1 + 0i.
    CrossoverSection::evaluateFirstOrder (values, 3, 48000.0f, b, 1000.0f);
    EXPECT_NEAR (std::hypot (values[0].re, values[0].im), 0.5, 1e-5);
    EXPECT_NEAR (std::hypot (values[1].re, values[1].im), 0.5, 1e-5);
    for (int i = 2; i < 5; ++i)
    {
        // The bound is just over one float step above 1, about 1.19e-7.
        EXPECT_NEAR (values[i].re, 1.0f, 1.2e-7f);
        EXPECT_EQ (values[i].im, 0.0f);
    }

    // Read from a fresh section, before any rate or frequency is set.
    EXPECT_NEAR (CrossoverSection (3).firstOrderCoefficient, 0.3660254f, 1e-7f);
}

TEST (CrossoverSection, ExtremeCornersNeitherOverflowNorFlushToZero)
{
    CrossoverSection low (4);
    low.setSampleRate (48000.0f);
    low.setFrequency (30.0f);
    // Nearly eight powers of (K / t) apply here: K is about 0.00196 and t about 153, giving
    // roughly 7e-40. That is below the smallest normal float, so the result survives only as a
    // subnormal, and its magnitude is taken in double because squaring it in float would give
    // zero.
    const double theta = 2.0 * dsptest::pi * 23900.0 / 48000.0;
    const auto v = low.evaluate (0, { (float) std::cos (theta), (float) std::sin (theta) });
    const double magnitude = std::hypot ((double) v.re, (double) v.im);
    EXPECT_GT (magnitude, 1e-41);
    EXPECT_LT (magnitude, 1e-38);

    CrossoverSection half (2);
    half.setSampleRate (48000.0f);
    // The corner sits at half the sample rate, where the tangent runs towards infinity. The
    // low-pass must then pass everything with gain 1.
    half.setFrequency (24000.0f);
    for (double f : { 100.0, 5000.0, 20000.0 })
    {
        const double a = 2.0 * dsptest::pi * f / 48000.0;
        const auto w = half.evaluate (0, { (float) std::cos (a), (float) std::sin (a) });
        EXPECT_NEAR (std::hypot ((double) w.re, (double) w.im), 1.0, 1e-5) << f;
    }
}

TEST (CrossoverDesign, AModuleInCrossoverModeDesignsAllBandsAndStillSumsToTheDelayedInput)
{
    FilterBankModuleDSP<1, 8> module (512);
    module.crossoverMode = 1;
    module.crossoverType = 3;
    dsptest::installLayout (module, { 0, 300, 900, 2000, 4000, 7000, 11000, 16000 });
    // Lowering the band count after the layout is installed must not shorten the design: all eight
    // bands are still expected.
    module.numBands = 3;
    module.applyParameterChanges();
    EXPECT_EQ (module.numDesignedBands, 8);

    dsptest::installLayout (module, { 0, 300, 900, 2000, 4000, 7000, 11000, 16000 });
    std::vector<float> input (2048, 0.0f);
    input[10] = 1.0f;
    const auto sums = dsptest::bandSums (module, input);
    // The impulse enters at sample 10 and must leave at 905, a delay of 895 samples, with every
    // other sample of the summed bands near zero.
    for (int t = 0; t < (int) sums.size(); ++t)
        ASSERT_NEAR (sums[(std::size_t) t], t == 905 ? 1.0f : 0.0f, 2e-4f) << t;
}
