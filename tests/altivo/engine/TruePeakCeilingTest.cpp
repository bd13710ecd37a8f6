#include <gtest/gtest.h>

#include "LimiterTestRig.h"

#include <ebur128.h>
#include <fftw3.h>

#include <cmath>
#include <functional>
#include <random>

namespace
{
constexpr double pi = 3.14159265358979323846;

/** Largest magnitude of the band-limited signal between its samples, by 32-times
    zero-padded FFT interpolation over overlapping chunks. Each chunk's edges are
    dropped, where the cut makes the interpolation ring. */
double fftTruePeak (const std::vector<float>& x)
{
    constexpr int chunk = 4096, margin = 512, factor = 32, big = chunk * factor;
    std::vector<double> in (chunk), out (big);
    std::vector<fftw_complex> spectrum (big / 2 + 1);
    fftw_plan forward = fftw_plan_dft_r2c_1d (chunk, in.data(), spectrum.data(), FFTW_ESTIMATE);
    fftw_plan backward = fftw_plan_dft_c2r_1d (big, spectrum.data(), out.data(), FFTW_ESTIMATE);

    double peak = 0.0;
    for (size_t start = 0; start + chunk <= x.size(); start += chunk - 2 * margin)
    {
        for (int i = 0; i < chunk; ++i)
            in[(size_t) i] = x[start + (size_t) i];
        for (auto& bin : spectrum)
            bin[0] = bin[1] = 0.0;
        fftw_execute (forward);
        // The Nyquist bin of the short transform is split between +/- Nyquist of the long one.
        spectrum[chunk / 2][0] *= 0.5;
        spectrum[chunk / 2][1] *= 0.5;
        fftw_execute (backward);
        for (int i = margin * factor; i < (chunk - margin) * factor; ++i)
            peak = std::max (peak, std::abs (out[(size_t) i]) / chunk);
    }

    fftw_destroy_plan (forward);
    fftw_destroy_plan (backward);
    return peak;
}

double ebur128TruePeak (const std::vector<std::vector<float>>& channels, float rate)
{
    auto* meter = ebur128_init ((unsigned) channels.size(), (unsigned long) rate, EBUR128_MODE_TRUE_PEAK);
    std::vector<float> interleaved;
    for (size_t i = 0; i < channels[0].size(); ++i)
        for (const auto& ch : channels)
            interleaved.push_back (ch[i]);
    ebur128_add_frames_float (meter, interleaved.data(), channels[0].size());
    double peak = 0.0;
    for (unsigned c = 0; c < channels.size(); ++c)
    {
        double p = 0.0;
        ebur128_true_peak (meter, c, &p);
        peak = std::max (peak, p);
    }
    ebur128_destroy (&meter);
    return peak;
}

struct TestSignal
{
    const char* name;
    // What the BS.1770 meter may read above the ceiling. Its interpolation filter has
    // gain above unity high in the band: it reads a pure fs/4 tone about 0.05 dB high
    // (the ideal reference reads that output at -1.05 dBTP), and at 96 kHz, where it
    // interpolates by only two, it reads the peaks of full-band noise up to about
    // 0.25 dB above the ideal reference.
    double meterAllowanceDb;
    float gainDb;
    std::function<float (int i, float rate, std::minstd_rand& random)> sample;
};

std::vector<TestSignal> testSignals()
{
    return {
        { "fs/4 sine at 45 degrees", 0.06, 0.0f,
          [] (int i, float, std::minstd_rand&) { return (float) (2.0 * std::sin (pi * 0.5 * i + pi * 0.25)); } },
        { "square", 0.06, 0.0f,
          [] (int i, float rate, std::minstd_rand&) { return std::fmod (i * 997.0 / rate, 1.0) < 0.5 ? 1.0f : -1.0f; } },
        { "saw", 0.06, 0.0f,
          [] (int i, float rate, std::minstd_rand&) { return (float) (2.0 * std::fmod (i * 441.0 / rate, 1.0) - 1.0); } },
        { "noise driven +12 dB", 0.3, 12.0f,
          [] (int, float, std::minstd_rand& random) { return std::uniform_real_distribution<float> (-0.7f, 0.7f) (random); } },
        { "click train", 0.06, 0.0f,
          [] (int i, float, std::minstd_rand&) { return i % 101 == 0 ? (i % 202 == 0 ? 1.0f : -1.0f) : 0.0f; } },
        { "tone near Nyquist", 0.06, 0.0f,
          [] (int i, float, std::minstd_rand&) { return (float) std::sin (2.0 * pi * 0.47 * i + 0.3); } },
    };
}

#ifdef NDEBUG
constexpr int measuredSamples = 24000;
constexpr float measuredSeconds = 4.0f;
#else
// The sanitizer build runs the same cases on shorter stretches.
constexpr int measuredSamples = 8192;
constexpr float measuredSeconds = 0.5f;
#endif
} // namespace

class TruePeakCeiling : public testing::TestWithParam<float>
{
};

TEST_P (TruePeakCeiling, OutputTruePeakStaysUnderTheCeilingForEverySignal)
{
    const float rate = GetParam();
    const float ceilingDb = -1.0f;
    const double ceiling = std::pow (10.0, ceilingDb / 20.0);

    for (const auto& signal : testSignals())
    {
        SCOPED_TRACE (signal.name);
        AltivoSharedState state;
        AltivoAlgorithm<2, 4> engine (state);
        LimiterSettings settings;
        settings.ceilingDb = ceilingDb;
        settings.truePeak = true;
        settings.gainDb = signal.gainDb;
        prepareLimiter (state, engine, rate, settings);

        // Past the latency and the start-up gates, then the stretch that is measured.
        const int skip = engine.getLatencySamples() + 3000;
        const int length = skip + measuredSamples;
        std::minstd_rand random (42);
        std::vector<float> left ((size_t) length), right ((size_t) length);
        for (int i = 0; i < length; ++i)
        {
            left[(size_t) i] = signal.sample (i, rate, random);
            right[(size_t) i] = -0.5f * left[(size_t) i];
        }

        const auto out = runLimiter (state, engine, rate, settings, { left, right });
        std::vector<std::vector<float>> measured;
        for (const auto& ch : out)
            measured.emplace_back (ch.begin() + skip, ch.end());

        const double meterPeak = ebur128TruePeak (measured, rate);
        const double interpolatedPeak = std::max (fftTruePeak (measured[0]), fftTruePeak (measured[1]));
        const double meterAllowance = std::pow (10.0, signal.meterAllowanceDb / 20.0);
        // Only the rounding of the reference itself (its chunks are cut): every signal,
        // hard-edged and full-band ones included, stays under the ceiling between samples.
        const double idealAllowance = std::pow (10.0, 0.05 / 20.0);
        EXPECT_LE (meterPeak, ceiling * meterAllowance) << 20.0 * std::log10 (meterPeak) << " dBTP";
        EXPECT_LE (interpolatedPeak, ceiling * idealAllowance) << 20.0 * std::log10 (interpolatedPeak) << " dBTP";
        // The limiter is doing work: the signal reaches close to the ceiling.
        EXPECT_GT (interpolatedPeak, ceiling * 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, TruePeakCeiling, testing::Values (44100.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f),
                          [] (const auto& rateInfo) { return std::to_string ((int) rateInfo.param) + "Hz"; });

TEST (SamplePeakCeiling, WithTruePeakOffNoSampleExceedsTheCeilingAtAnyDrive)
{
    const float rate = 48000.0f;
    for (float gainDb : { 0.0f, 12.0f, 24.0f })
    {
        for (bool everyFeature : { false, true })
        {
            SCOPED_TRACE (testing::Message() << gainDb << " dB, every feature " << everyFeature);
            AltivoSharedState state;
            AltivoAlgorithm<2, 8> engine (state);
            LimiterSettings settings;
            settings.bands = 8;
            settings.truePeak = false;
            settings.ceilingDb = -3.0f;
            settings.gainDb = gainDb;
            settings.clipperDriveDb = 6.0f;
            settings.detail = everyFeature;
            settings.adaptiveSpectrumDb = everyFeature ? 12.0f : 0.0f;
            settings.eq = everyFeature;
            settings.transientEmphasis = everyFeature;
            settings.meterSelect = everyFeature ? 2 : 0;
            prepareLimiter (state, engine, rate, settings);

            const int length = engine.getLatencySamples() + measuredSamples;
            std::minstd_rand random (3);
            std::normal_distribution<float> noise (0.0f, 0.8f);
            std::vector<float> left ((size_t) length), right ((size_t) length);
            for (int i = 0; i < length; ++i)
            {
                left[(size_t) i] = noise (random) + (i % 997 == 0 ? 8.0f : 0.0f);
                right[(size_t) i] = noise (random);
            }

            const auto out = runLimiter (state, engine, rate, settings, { left, right }, 333);
            const float ceiling = dbToAmplitude (-3.0f);
            float peak = 0.0f;
            for (const auto& ch : out)
                for (float v : ch)
                    peak = std::max (peak, std::abs (v));
            EXPECT_LE (peak, ceiling * (1.0f + 1e-6f));
            EXPECT_GT (peak, ceiling * 0.9f);
        }
    }
}

class TruePeakUnderDrive : public testing::TestWithParam<float>
{
};

// Drive up to +24 dB (input level +12 and gain +12) on a full-band mix, at the
// default 26 bands with adaptive speed: the clipper's output carries much energy
// near Nyquist, where the peaks between samples stand well above the samples.
TEST_P (TruePeakUnderDrive, CeilingHoldsBetweenSamplesOnAHotMixWithOrWithoutTheClipper)
{
    const float rate = GetParam();
    const float ceilingDb = -1.0f;
    const double ceiling = std::pow (10.0, ceilingDb / 20.0);
    const struct
    {
        float gainDb;
        float clipperDriveDb;
    } cases[] = { { 24.0f, 12.0f }, { 24.0f, 0.0f }, { 12.0f, 12.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "drive " << c.gainDb << " dB, clipper " << c.clipperDriveDb << " dB");
        AltivoSharedState state;
        AltivoAlgorithm<2, 28> engine (state);
        LimiterSettings settings;
        settings.bands = 26;
        settings.adaptiveSpeed = 1.0f;
        settings.eq = true;
        settings.ceilingDb = ceilingDb;
        settings.truePeak = true;
        settings.gainDb = c.gainDb;
        settings.clipperDriveDb = c.clipperDriveDb;
        settings.adaptiveSpectrumDb = 6.0f;
        settings.transientEmphasis = true;
        prepareLimiter (state, engine, rate, settings);

        const int skip = engine.getLatencySamples() + (int) (0.1f * rate);
        const int length = skip + (int) (measuredSeconds * rate);
        const auto out = runLimiter (state, engine, rate, settings, popMix (length, rate));

        double peak = 0.0;
        for (const auto& ch : out)
            peak = std::max (peak, fftTruePeak (std::vector<float> (ch.begin() + skip, ch.end())));
        EXPECT_LE (peak, ceiling * std::pow (10.0, 0.01 / 20.0)) << 20.0 * std::log10 (peak) << " dBTP";
        EXPECT_GT (peak, ceiling * 0.7);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, TruePeakUnderDrive, testing::Values (44100.0f, 48000.0f, 96000.0f, 192000.0f),
                          [] (const auto& rateInfo) { return std::to_string ((int) rateInfo.param) + "Hz"; });

// A steady tone driven into the ceiling: the true-peak stage takes off only what the
// tone's peaks between samples need, at any frequency up to 0.45 of the rate. By design
// a signal that reaches the ceiling leaves 0.136 dB under it: the 0.05 dB taken off the
// ceiling while true peak is on, and the detector's own law, 1 / 1.01 (0.086 dB); with
// what the detector adds for a tone close to Nyquist it stays within 0.2 dB.
TEST (TruePeakTones, SteadyTonesLeaveAtTheCeilingAcrossTheBand)
{
    const float ceilingDb = -1.0f;
    const double ceiling = std::pow (10.0, ceilingDb / 20.0);
    for (float rate : { 44100.0f, 48000.0f, 96000.0f, 192000.0f })
    {
        for (double hz : { 1000.0, 5000.0, 10000.0, 15000.0, 18000.0, 20000.0, 0.4 * rate, 0.45 * rate })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, tone " << hz << " Hz");
            AltivoSharedState state;
            AltivoAlgorithm<2, 4> engine (state);
            LimiterSettings settings;
            settings.ceilingDb = ceilingDb;
            settings.truePeak = true;
            prepareLimiter (state, engine, rate, settings);

            const int skip = engine.getLatencySamples() + (int) (0.1f * rate);
            const int length = skip + measuredSamples;
            std::vector<float> tone ((size_t) length);
            for (int i = 0; i < length; ++i)
                tone[(size_t) i] = (float) std::sin (2.0 * pi * hz * i / rate + 0.3);

            const auto out = runLimiter (state, engine, rate, settings, { tone, tone });
            const double peak = fftTruePeak (std::vector<float> (out[0].begin() + skip, out[0].end()));
            const double belowDb = 20.0 * std::log10 (ceiling / peak);
            EXPECT_GE (belowDb, -0.005) << "over the ceiling";
            EXPECT_LE (belowDb, 0.2) << "more reduction than the tone needs";
        }
    }
}
