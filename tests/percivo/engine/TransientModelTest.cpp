// The engine against an independent numpy model of its signal path, one band.
#include "TransientTestRig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// Writes the samples as raw 32-bit floats in the machine's byte order with no header, so the
// reader has to know the count beforehand.
void writeFloats (const std::filesystem::path& path, const std::vector<float>& v)
{
    std::ofstream f (path, std::ios::binary);
    f.write (reinterpret_cast<const char*> (v.data()), (std::streamsize) (v.size() * sizeof (float)));
}

// Gives back an empty vector when fewer than count floats could be read, so the caller's size
// check catches a missing or cut-off file.
std::vector<float> readFloats (const std::filesystem::path& path, size_t count)
{
    std::vector<float> v (count);
    std::ifstream f (path, std::ios::binary);
    f.read (reinterpret_cast<char*> (v.data()), (std::streamsize) (count * sizeof (float)));
    return f ? v : std::vector<float> {};
}

/** Decaying tone bursts of rising level with quiet gaps, then a steady stretch. */
std::vector<float> burstTrain (int length)
{
    std::vector<float> x ((size_t) length);
    for (int t = 0; t < length; ++t)
    {
        const int phase = t % 6000;
        // The level steps through 0.10, 0.25, 0.40 and 0.55, one step per 6000 samples, and starts
        // over at sample 24000.
        const float level = 0.1f + 0.15f * (float) ((t / 6000) % 4);
        // By the end of a period the envelope has fallen to exp (−6.67), about 0.0013, so the next
        // burst rises out of near silence.
        const float envelope = std::exp (-(float) phase / 900.0f);
        // Both sines run on t rather than phase, and the 0.02 tone keeps the gaps from being fully
        // silent.
        x[(size_t) t] = level * envelope * std::sin (0.05f * (float) t) + 0.02f * std::sin (0.011f * (float) t);
    }
    return x;
}
} // namespace

TEST (PercivoModel, OneBandMatchesTheNumpyModelSampleBySample)
{
    struct Case
    {
        float lengthMs;
        float bandDb;
        float percent;
    };
    // The rig turns decibels and percent into gain − 1: 12 dB at 100 % gives 10^0.6 − 1 ≈ 2.98, at
    // −100 % about −0.75, and −6 dB at 60 % about −0.34. So one case boosts and two cut.
    const Case cases[] = { { 50.0f, 12.0f, 100.0f }, { 200.0f, 12.0f, -100.0f }, { 10.0f, -6.0f, 60.0f } };

    // The process id keeps test runs going on at the same time out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("percivo-model-" + std::to_string (::getpid()));
    std::filesystem::create_directories (folder);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.lengthMs << " ms, " << c.bandDb << " dB, " << c.percent << " %");
        // The output lags the input by 3583 samples, so the extra length leaves 30000 samples,
        // five full bursts, to compare.
        const int length = 3583 + 30000;
        Signal in { burstTrain (length) };

        // A new set for each case, so no envelope or delay contents carry over from the one
        // before.
        EngineSet set;
        ShaperSettings p;
        p.bands = 1;
        p.channels = 1;
        p.lengthMs = c.lengthMs;
        p.bandDb[0] = c.bandDb;
        p.emphasisPercent = c.percent;
        const auto out = render (set, p, in, 48000.0f, 480);

        writeFloats (folder / "in.f32", in[0]);
        const std::string command = std::string (PERCIVO_PYTHON) + " " + PERCIVO_MODEL_SCRIPT + " " + (folder / "in.f32").string()
                                    + " " + (folder / "model.f32").string() + " 48000 3583 " + std::to_string (c.lengthMs) + " "
                                    + std::to_string (c.bandDb) + " " + std::to_string (c.percent);
        // Stops here when the script fails; otherwise the model file of an earlier case could be
        // read as this one's result.
        ASSERT_EQ (std::system (command.c_str()), 0) << command;
        const auto model = readFloats (folder / "model.f32", (size_t) length);
        ASSERT_EQ (model.size(), (size_t) length);

        float worst = 0.0f, shaping = 0.0f;
        for (size_t t = 0; t < (size_t) length; ++t)
        {
            worst = std::max (worst, std::abs (out[0][t] - model[t]));
            // For the first 3583 samples the delayed input has not arrived yet, so silence stands
            // in for it.
            const float delayed = t >= 3583 ? in[0][t - 3583] : 0.0f;
            shaping = std::max (shaping, std::abs (model[t] - delayed));
        }
        EXPECT_LT (worst, 2e-5f);
        // A match alone would also pass if engine and model both only delayed the input. The model
        // must therefore differ from the plain delay by a thousand times the tolerance above.
        EXPECT_GT (shaping, 0.02f) << "the bursts were shaped";
    }
    std::filesystem::remove_all (folder);
}
