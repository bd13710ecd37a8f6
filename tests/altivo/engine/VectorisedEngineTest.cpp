#include <gtest/gtest.h>

#include "LimiterTestRig.h"
#include "reference/ScalarAltivoAlgorithm.h"

#include <cmath>

namespace
{
/** Two meter readings agree within 1e-3 of their unit. Decibel readings under -100 dB
    are signals of about 1e-5 and less, where the renders' own 1e-6 tolerance moves the
    reading by more than that: there both need only stay that low. */
bool sameReading (float reading, float reference)
{
    return std::abs (reading - reference) <= 1e-3f || (reading < -100.0f && reference < -100.0f);
}

/** One stretch of test material: a mix, the same mix driven hot, impulses of both
    signs and a few steady tones with a sweep. */
std::vector<std::vector<float>> material (float rate, int settle)
{
#ifdef NDEBUG
    const int part = (int) (0.12f * rate);
#else
    // The sanitizer build renders shorter stretches of the same material.
    const int part = (int) (0.02f * rate);
#endif
    auto audio = popMix (settle + 2 * part, rate, 3);
    for (auto& ch : audio)
        for (int i = settle + part; i < settle + 2 * part; ++i)
            ch[(size_t) i] *= 8.0f;

    for (int c = 0; c < 2; ++c)
    {
        auto& ch = audio[(size_t) c];
        for (int i = 0; i < part; ++i)
            ch.push_back (i % 997 == 0 ? (c == 0 ? 1.5f : -0.8f) : 0.0f);
        for (int i = 0; i < part; ++i)
        {
            const double t = i / (double) rate;
            ch.push_back ((float) (0.9 * std::sin (2.0 * M_PI * (c == 0 ? 997.0 : 61.0) * t)
                                   + 0.6 * std::sin (2.0 * M_PI * (200.0 + 40000.0 * t) * t)));
        }
    }
    return audio;
}

template <int N> void compareWithScalar (float rate, int bands, bool everyFeature)
{
    LimiterSettings settings;
    settings.bands = bands;
    settings.gainDb = 6.0f;
    settings.adaptiveSpeed = 1.0f;
    settings.truePeak = everyFeature;
    settings.detail = everyFeature;
    settings.clipperDriveDb = everyFeature ? 4.0f : 0.0f;
    settings.softClipPercent = everyFeature ? 30.0f : 0.0f;
    settings.adaptiveSpectrumDb = everyFeature ? 6.0f : 0.0f;
    settings.eq = everyFeature;
    settings.transientEmphasis = everyFeature;
    settings.meterSelect = everyFeature ? 2 : 0;

    AltivoSharedState vectorState, scalarState;
    AltivoAlgorithm<2, N> vectorEngine (vectorState);
    ScalarAltivoAlgorithm<2, N> scalarEngine (scalarState);
    prepareLimiter (vectorState, vectorEngine, rate, settings);
    prepareLimiter (scalarState, scalarEngine, rate, settings);
    ASSERT_EQ (vectorEngine.getLatencySamples(), scalarEngine.getLatencySamples());

    const auto input = material (rate, vectorEngine.getLatencySamples());
    const auto out = runLimiter (vectorState, vectorEngine, rate, settings, input, 441);
    const auto expected = runLimiter (scalarState, scalarEngine, rate, settings, input, 441);

    float worst = 0.0f;
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < out[c].size(); ++i)
            worst = std::max (worst, std::abs (out[c][i] - expected[c][i]));
    EXPECT_LE (worst, 1.0e-6f);

    // The band meters, which the engine hands over in runs, hold what one value per
    // sample gives.
    for (int b = 0; b < bands; ++b)
        for (auto meters : { &AltivoSharedState::bandGainMeters, &AltivoSharedState::bandTransientMeters,
                             &AltivoSharedState::bandOutputMeters })
        {
            const auto& channel = (vectorState.*meters)[(size_t) b];
            const auto& reference = (scalarState.*meters)[(size_t) b];
            ASSERT_EQ (channel.getWriteIndex(), reference.getWriteIndex()) << "band " << b;
            for (int e = 0; e < channel.getLength(); ++e)
            {
                EXPECT_PRED2 (sameReading, channel.readEntry (e).minimum, reference.readEntry (e).minimum);
                EXPECT_PRED2 (sameReading, channel.readEntry (e).maximum, reference.readEntry (e).maximum);
            }
        }
}
} // namespace

TEST (VectorisedEngine, RendersLikeTheScalarEngineAtEveryRateBandCountAndFeatureSet)
{
    for (float rate : { 44100.0f, 48000.0f, 96000.0f, 192000.0f })
        for (bool everyFeature : { false, true })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, every feature " << everyFeature);
            compareWithScalar<4> (rate, 4, everyFeature);
            compareWithScalar<8> (rate, 8, everyFeature);
            compareWithScalar<16> (rate, 16, everyFeature);
            compareWithScalar<28> (rate, 26, everyFeature);
        }
}
