#include <gtest/gtest.h>

#include "DenseTestMaterial.h"
#include "IdealTruePeak.h"
#include "LimiterTestRig.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The true-peak ceiling under drive, on material made at the rate it is played at and
// measured by the ideal reconstruction of the whole output (IdealTruePeak), which knows
// nothing of the product's detector. Each material runs once as a staircase of input
// levels, 0 to +24 dB in 3 dB steps, so every level starts from what the one before it
// left in the limiter, and each step is measured on its own.
namespace
{
struct Drive
{
    const char* name;
    float gainDb;
    float clipperDriveDb;
};

constexpr Drive defaultDrive { "defaults", 2.0f, 0.0f };
constexpr Drive hardDrive { "gain and clipper +12 dB", 12.0f, 12.0f };

struct Material
{
    const char* name;
    denseMaterial::Stereo (*make) (int length, float rate);
};

const Material materials[] = {
    { "sub-bass with crashes", denseMaterial::subBassWithCrashes },
    { "hard 110 Hz square", denseMaterial::hardSquare },
    { "faded sines to 0.45 of the rate", denseMaterial::fadedSines },
    { "clicks", denseMaterial::clicks },
    { "hot bright master", denseMaterial::hotMaster },
};

constexpr int numLevels = 9;
constexpr float levelStepDb = 3.0f;
#ifdef NDEBUG
constexpr float stepSeconds = 0.06f;
#else
// The sanitizer build runs the same staircase in shorter steps.
constexpr float stepSeconds = 0.02f;
#endif

// What the output may pass the ceiling by: the rounding of single-precision gains, and
// nothing more, since the reference is the ideal reconstruction itself.
constexpr double ceilingRoundingDb = 0.01;

struct SweepCase
{
    float rate;
    Drive drive;
    float ceilingDb;
};

std::string caseName (const testing::TestParamInfo<SweepCase>& info)
{
    const auto& c = info.param;
    return std::to_string ((int) c.rate) + "Hz_" + (c.drive.gainDb == hardDrive.gainDb ? "hard" : "default") + "Drive_ceiling"
           + (c.ceilingDb == -1.0f ? "Minus1dB" : "Minus0point1dB");
}

std::vector<SweepCase> sweepCases()
{
    std::vector<SweepCase> cases;
    for (float rate : { 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f })
        for (const Drive& drive : { defaultDrive, hardDrive })
            for (float ceilingDb : { -1.0f, -0.1f })
                cases.push_back ({ rate, drive, ceilingDb });
    return cases;
}
} // namespace

class TruePeakDriveSweep : public testing::TestWithParam<SweepCase>
{
};

TEST_P (TruePeakDriveSweep, NoInputLevelTakesAnyMaterialOverTheCeilingBetweenSamples)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.drive.name);
    const double ceiling = std::pow (10.0, c.ceilingDb / 20.0);
    const int stepLength = (int) (stepSeconds * c.rate);
    const int programmeLength = numLevels * stepLength;

    double worstDb = -100.0;
    for (const auto& material : materials)
    {
        SCOPED_TRACE (material.name);
        AltivoSharedState state;
        AltivoAlgorithm<2, 28> engine (state);
        LimiterSettings settings;
        settings.bands = 26;
        settings.adaptiveSpeed = 1.0f;
        settings.adaptiveSpectrumDb = 6.0f;
        settings.transientEmphasis = true;
        settings.detail = true;
        settings.truePeak = true;
        settings.ceilingDb = c.ceilingDb;
        settings.gainDb = c.drive.gainDb;
        settings.clipperDriveDb = c.drive.clipperDriveDb;
        prepareLimiter (state, engine, c.rate, settings);
        const int latency = engine.getLatencySamples();

        // The staircase, then silence for the latency and a little more, so the output
        // ends where it starts (the reconstruction takes it as periodic).
        auto audio = material.make (programmeLength, c.rate);
        for (auto& ch : audio)
        {
            for (int i = 0; i < programmeLength; ++i)
                ch[(size_t) i] *= dbToAmplitude (levelStepDb * (float) (i / stepLength));
            ch.resize ((size_t) (programmeLength + latency + (int) (0.02f * c.rate)), 0.0f);
        }

        const auto out = runLimiter (state, engine, c.rate, settings, audio);
        std::vector<double> stepPeaks (numLevels, 0.0);
        for (const auto& ch : out)
        {
            const IdealTruePeak ideal (ch);
            for (int step = 0; step < numLevels; ++step)
            {
                // The last step is measured into the tail, where its end leaves the limiter.
                const size_t from = (size_t) (latency + step * stepLength);
                const size_t to = step + 1 < numLevels ? from + (size_t) stepLength : ch.size();
                stepPeaks[(size_t) step] = std::max (stepPeaks[(size_t) step], ideal.peakBetween (from, to));
            }
        }

        for (int step = 0; step < numLevels; ++step)
        {
            const double overDb = 20.0 * std::log10 (stepPeaks[(size_t) step] / ceiling);
            worstDb = std::max (worstDb, overDb);
            EXPECT_LE (overDb, ceilingRoundingDb)
                << "input +" << levelStepDb * (float) step << " dB: " << overDb << " dB over the ceiling";
        }
        // The limiter is doing work: the loudest step reaches close to the ceiling.
        EXPECT_GT (stepPeaks.back(), ceiling * 0.7);
    }
    RecordProperty ("worstOvershootMilliDb", (int) std::lround (worstDb * 1000.0));
}

INSTANTIATE_TEST_SUITE_P (RatesDrivesCeilings, TruePeakDriveSweep, testing::ValuesIn (sweepCases()), caseName);

// The reference itself: a faded tone whose samples fall either side of its crests reads
// its amplitude, close to Nyquist as well, and a click reads the peak of its own
// band-limited pulse (the sample, since a sinc's largest value is at its centre).
TEST (IdealTruePeak, ReadsATonesAmplitudeBetweenItsSamplesAndAClickAtItsSample)
{
    constexpr double twoPi = 6.283185307179586;
    for (double cyclesPerSample : { 0.1, 0.25, 0.45, 0.49 })
    {
        SCOPED_TRACE (cyclesPerSample);
        // Sixteen periods of the window's fade on either side stay whole in the
        // transform; the tone in the middle stands at 0.8.
        const int length = 8192;
        std::vector<float> x ((size_t) length);
        for (int i = 0; i < length; ++i)
        {
            const double fade = std::min ({ 1.0, i / 2048.0, (length - 1 - i) / 2048.0 });
            x[(size_t) i] = (float) (0.8 * fade * fade * std::sin (twoPi * cyclesPerSample * i + 0.3));
        }
        float largestSample = 0.0f;
        for (int i = 3000; i < 5000; ++i)
            largestSample = std::max (largestSample, std::abs (x[(size_t) i]));
        const IdealTruePeak ideal (x);
        EXPECT_NEAR (20.0 * std::log10 (ideal.peakBetween (3000, 5000) / 0.8), 0.0, 0.001);
        if (cyclesPerSample == 0.25)
        {
            EXPECT_LT (largestSample, 0.8f * 0.99f) << "the samples miss the crests";
        }
    }

    std::vector<float> click (1000, 0.0f);
    click[500] = -0.7f;
    EXPECT_NEAR (IdealTruePeak (click).peak(), 0.7, 1e-6);
}
