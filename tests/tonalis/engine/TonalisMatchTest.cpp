#include <gtest/gtest.h>

#include "TonalisEngineRig.h"

using namespace tonalistest;

namespace
{
constexpr int bands = 12;
constexpr float rate = 48000.0f;

/** White noise on the main input; the same kind of noise shaped by a smooth ±6 dB FIR curve
    (made by the numpy model) on the sidechain. */
struct MatchFixture
{
    std::vector<float> main = whiteNoise ((int) (10 * rate), 21, 0.25f);
    std::vector<float> reference;
    std::string referencePath = scratchPath ("reference.f32");

    MatchFixture()
    {
        const auto sourcePath = scratchPath ("source.f32");
        writeFloats (sourcePath, whiteNoise ((int) (10 * rate), 22, 0.25f));
        EXPECT_EQ (runModel ("shape " + sourcePath + " " + referencePath + " 48000"), 0);
        reference = readFloats (referencePath);
        std::remove (sourcePath.c_str());
    }

    ~MatchFixture() { std::remove (referencePath.c_str()); }

    std::string centreList() const
    {
        std::string list;
        for (float c : melCentres (bands))
            list += " " + std::to_string (c);
        return list;
    }
};
} // namespace

TEST (TonalisMatch, RatiosFollowTheBandEnergiesOfTheReference)
{
    MatchFixture fixture;
    ASSERT_EQ (fixture.reference.size(), fixture.main.size());

    Rig<12> rig (bands, rate, 1);
    rig.state.matchActive = true;
    rig.state.matchChanged = true;
    std::vector<std::vector<float>> io { fixture.main };
    std::vector<std::vector<float>> side { fixture.reference };
    rig.run (io, 512, &side);

    const auto mainPath = scratchPath ("main.f32");
    const auto ratioPath = scratchPath ("ratios.f32");
    writeFloats (mainPath, fixture.main);
    std::vector<float> ratios;
    for (int k = 0; k < bands; ++k)
        ratios.push_back (rig.state.matchRatios[(std::size_t) k].load());
    writeFloats (ratioPath, ratios);

    // Within 0.5 dB of the ratio of normalised band energies.
    EXPECT_EQ (
        runModel ("ratios " + mainPath + " " + fixture.referencePath + " " + ratioPath + " 48000 0.5" + fixture.centreList()), 0);

    // Writing the ratios back as gains makes the processed main follow the reference.
    rig.state.matchActive = false;
    rig.setGains (ratios);
    rig.engine->reset();
    std::vector<std::vector<float>> processed { fixture.main };
    rig.run (processed, 512);
    const int latency = rig.engine->getLatencySamples();
    std::vector<float> aligned (processed[0].begin() + latency, processed[0].end());
    const auto processedPath = scratchPath ("processed.f32");
    writeFloats (processedPath, aligned);
    EXPECT_EQ (runModel ("follows " + processedPath + " " + fixture.referencePath + " 48000 1.0" + fixture.centreList()), 0);

    for (const auto& path : { mainPath, ratioPath, processedPath })
        std::remove (path.c_str());
}

TEST (TonalisMatch, SilentOrAbsentReferenceGivesUnityAndStoppingFreezes)
{
    Rig<8> rig (8, rate, 1);
    rig.state.matchActive = true;
    rig.state.matchChanged = true;
    std::vector<std::vector<float>> io { whiteNoise (8192, 30) };
    std::vector<std::vector<float>> silent { std::vector<float> (8192, 0.0f) };
    rig.run (io, 512, &silent);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (rig.state.matchRatios[(std::size_t) k].load(), 1.0f);

    // A live reference moves the ratios; stopping the analysis freezes them.
    Rig<8> live (8, rate, 1);
    live.state.matchActive = true;
    live.state.matchChanged = true;
    std::vector<std::vector<float>> reference { whiteNoise (16384, 31) };
    for (std::size_t i = 1; i < reference[0].size(); ++i)
        reference[0][i] = 0.5f * (reference[0][i] + reference[0][i - 1]); // darker than the main
    std::vector<std::vector<float>> main { whiteNoise (16384, 32) };
    live.run (main, 512, &reference);
    const float top = live.state.matchRatios[7].load();
    EXPECT_LT (top, 0.8f);

    live.state.matchChanged = false;
    std::vector<std::vector<float>> more { whiteNoise (4096, 33) };
    std::vector<std::vector<float>> otherReference { whiteNoise (4096, 34) };
    live.run (more, 512, &otherReference);
    EXPECT_EQ (live.state.matchRatios[7].load(), top);
}

TEST (TonalisMatch, LongAnalysesKeepTheirLevel)
{
    // Twelve minutes at 48 kHz of a square wave whose level is known exactly: a running
    // sum of squares kept in single precision stops taking in new squares long before
    // that and the level sags by about a decibel.
    for (double sampleRate : { 48000.0 })
    {
        const float amplitude = 0.1f;
        MatchAccumulator<2> levels;
        levels.running = true;
        const auto samples = (long long) (12 * 60 * sampleRate);
        for (long long i = 0; i < samples; ++i)
        {
            const float v = (i & 1) != 0 ? amplitude : -amplitude;
            const float lanes[2] = { v, 0.5f * v };
            levels.update (lanes);
        }
        EXPECT_NEAR (20.0 * std::log10 (levels.result[0] / amplitude), 0.0, 0.01) << sampleRate;
        EXPECT_NEAR (20.0 * std::log10 (levels.result[1] / (0.5f * amplitude)), 0.0, 0.01) << sampleRate;
    }
}
