#include <gtest/gtest.h>

#include "LimiterTestRig.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>

namespace
{
struct Harmonics
{
    double thdDb = 0.0, h3Db = 0.0, h5Db = 0.0;
};

/** Harmonics of a steady tone over a stretch of whole periods, by a direct DFT at the
    harmonics' frequencies. */
Harmonics measureHarmonics (const std::vector<float>& x, double frequency, double rate)
{
    const auto amplitude = [&] (int k) {
        std::complex<double> sum;
        for (size_t i = 0; i < x.size(); ++i)
            sum += (double) x[i] * std::polar (1.0, -2.0 * M_PI * k * frequency * (double) i / rate);
        return std::abs (sum);
    };
    const double fundamental = amplitude (1);
    double power = 0.0;
    for (int k = 2; k * frequency < rate / 2; ++k)
        power += amplitude (k) * amplitude (k);
    const auto dbc = [&] (double a) { return 20.0 * std::log10 (a / fundamental + 1e-30); };
    return { dbc (std::sqrt (power)), dbc (amplitude (3)), dbc (amplitude (5)) };
}

/** The same figures from the independent numpy model of the band's gain path. */
bool modelHarmonics (const std::string& arguments, Harmonics& result)
{
    const std::string command = std::string (ORVANE_PYTHON3) + " " + ADAPTIVE_SPEED_MODEL + " " + arguments;
    FILE* pipe = popen (command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char line[256] = {};
    const bool read = std::fgets (line, sizeof (line), pipe) != nullptr;
    const int status = pclose (pipe);
    std::istringstream in (line);
    return read && status == 0 && (in >> result.thdDb >> result.h3Db >> result.h5Db);
}
} // namespace

// A steady tone held 3 dB over the ceiling, at the default speed settings with 26
// bands. The tone sits on the centre of one band (800 Hz, on a transform bin), so
// that band alone carries it and the model of one band describes the whole output.
// With adaptive speed that band's window is shorter than half the tone's period: the
// gain, which follows the instantaneous peak through the knee, is not held from one
// crest to the next, and the tone leaves with odd harmonics at about -32 dBc. The
// model shows that this follows from the gain path itself, not from a fault in it.
TEST (AdaptiveSpeed, ToneDistortionMatchesAnIndependentModelOfTheBandGainPath)
{
    const float rate = 48000.0f;
    const double frequency = 48000.0 * 17.0 / 1024.0; // 796.875 Hz, on a bin of the 2048-point bank
    const struct
    {
        float adaptiveSpeed;
        bool distorts;
    } cases[] = { { 1.0f, true }, { 0.5f, true }, { 0.0f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "adaptive speed " << c.adaptiveSpeed);
        AltivoSharedState state;
        AltivoAlgorithm<2, 28> engine (state);
        LimiterSettings settings;
        settings.bands = 26;
        settings.ceilingDb = -6.0f;
        settings.truePeak = false;
        settings.gainDb = 2.0f;
        settings.adaptiveSpectrumDb = 6.0f;
        settings.transientEmphasis = true;
        settings.speedMs = 1.0f;
        settings.adaptiveSpeed = c.adaptiveSpeed;
        prepareLimiter (state, engine, rate, settings);

        const int settle = engine.getLatencySamples() + 12000;
        const int measured = 16384; // 272 whole periods
        std::vector<float> tone ((size_t) (settle + measured));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = dbToAmplitude (-3.0f) * (float) std::sin (2.0 * M_PI * frequency * (double) i / rate);
        const auto out = runLimiter (state, engine, rate, settings, { tone, tone });
        const auto engineFigures = measureHarmonics (std::vector<float> (out[0].begin() + settle, out[0].end()), frequency, rate);

        Harmonics model;
        std::ostringstream arguments;
        arguments << rate << " " << frequency << " -3 -6 2 1 " << c.adaptiveSpeed << " 800";
        ASSERT_TRUE (modelHarmonics (arguments.str(), model)) << "the numpy model did not run";

        if (c.distorts)
        {
            EXPECT_NEAR (engineFigures.thdDb, model.thdDb, 1.0);
            EXPECT_NEAR (engineFigures.h3Db, model.h3Db, 1.0);
            EXPECT_NEAR (engineFigures.h5Db, model.h5Db, 2.0);
        }
        else
        {
            EXPECT_LT (engineFigures.thdDb, -80.0);
            EXPECT_LT (model.thdDb, -80.0);
        }
        std::printf ("adaptive speed %.1f: engine THD %.1f H3 %.1f H5 %.1f dBc; model %.1f %.1f %.1f\n", c.adaptiveSpeed,
                     engineFigures.thdDb, engineFigures.h3Db, engineFigures.h5Db, model.thdDb, model.h3Db, model.h5Db);
    }
}
