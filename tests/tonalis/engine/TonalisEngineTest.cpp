/*
 * Runs the engine on seeded noise, impulses and silence and compares the outcome with known
 * answers. The rig pairs an engine with the shared state it reads: a test sets gains, mixes and
 * flags in that state, runs buffers that are overwritten in place, then checks the output or the
 * values the engine stored back in the state. Input needed for comparison is therefore kept in a
 * separate copy. The reference is mostly the input shifted by the reported latency, since unity
 * gains and bypass should both reduce to that delay.
 */
#include <gtest/gtest.h>

#include "TonalisBandWeights.h"
#include "TonalisEngineRig.h"

#include "support/AllocationWatch.h"
#include "support/MelScale.h"

using namespace tonalistest;

namespace
{
/** Largest |out[i] − in[i − delay]| over the signal (zeros before the delay). */
float delayedError (const std::vector<float>& in, const std::vector<float>& out, int delay)
{
    float worst = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        // The test on i comes before the subtraction because the indices are unsigned: i - delay
        // would wrap to a huge index during the first delay samples.
        const float expected = i >= (std::size_t) delay ? in[i - (std::size_t) delay] : 0.0f;
        worst = std::max (worst, std::abs (out[i] - expected));
    }
    return worst;
}

// The ASSERT leaves only this helper, so a wrong latency ends one case and the caller goes on to
// the next. Three latencies of noise give one stretch that must be silent and two that must match
// the input. The channels use different seeds, so swapped channels would fail.
template <int N> void expectUnityIsPureDelay (int bands, float sampleRate, int expectedLatency)
{
    Rig<N> rig (bands, sampleRate);
    ASSERT_EQ (rig.engine->getLatencySamples(), expectedLatency) << N << " bands at " << sampleRate;

    const auto left = whiteNoise (3 * expectedLatency, 1);
    const auto right = whiteNoise (3 * expectedLatency, 2);
    std::vector<std::vector<float>> io { left, right };
    // Blocks of 333 samples do not line up with power-of-two transform frames, so block edges fall
    // at changing places within a frame.
    rig.run (io, 333);

    EXPECT_LT (delayedError (left, io[0], expectedLatency), 2e-4f) << N << " bands at " << sampleRate;
    EXPECT_LT (delayedError (right, io[1], expectedLatency), 2e-4f) << N << " bands at " << sampleRate;
}
} // namespace

TEST (TonalisEngine, UnityGainsGiveTheInputDelayedByTheLatencyForEveryEngine)
{
    // Band counts below the template size, such as 1 in 4 or 22 in 24, check that unused lanes add
    // nothing to the sum.
    expectUnityIsPureDelay<4> (1, 48000.0f, 3583);
    expectUnityIsPureDelay<4> (4, 48000.0f, 3583);
    expectUnityIsPureDelay<8> (5, 48000.0f, 3583);
    expectUnityIsPureDelay<12> (12, 48000.0f, 3583);
    expectUnityIsPureDelay<16> (13, 48000.0f, 3583);
    expectUnityIsPureDelay<20> (20, 48000.0f, 3583);
    expectUnityIsPureDelay<24> (22, 48000.0f, 3583);
    expectUnityIsPureDelay<28> (26, 48000.0f, 3583);
}

TEST (TonalisEngine, LatencyFollowsTheRate)
{
    // With transforms of 2048, 4096 and 8192 the latency is size + size/2 + size/4 - 1, for
    // example 2048 + 1024 + 512 - 1 = 3583. The rates 49999 and 50000 pin the first step exactly;
    // 96000 and 100000 only bracket the second.
    const struct
    {
        float rate;
        int latency;
    } cases[] = { { 44100.0f, 3583 }, { 48000.0f, 3583 },   { 49999.0f, 3583 },   { 50000.0f, 7167 },  { 88200.0f, 7167 },
                  { 96000.0f, 7167 }, { 100000.0f, 14335 }, { 176400.0f, 14335 }, { 192000.0f, 14335 } };
    for (const auto& c : cases)
        expectUnityIsPureDelay<8> (8, c.rate, c.latency);

    // Every engine reports the same latency, so a band-count change never moves the host's delay.
    TonalisSharedState state;
    TonalisAlgorithm<4> small (state);
    TonalisAlgorithm<28> large (state);
    small.prepare (96000.0f);
    large.prepare (96000.0f);
    EXPECT_EQ (small.getLatencySamples(), large.getLatencySamples());
    EXPECT_EQ (large.getRingSize(), 8192);
}

TEST (TonalisEngine, DeltaNullsAndBypassIsTheExactDelayedInput)
{
    Rig<8> rig (8, 48000.0f);
    const int latency = rig.engine->getLatencySamples();
    const auto input = whiteNoise (3 * latency, 3);

    // Current equals target and the step is 0, so both mixes hold from the first sample. Only the
    // difference between processed and delayed input is heard, and at unity gains it must cancel
    // to within the reconstruction error.
    rig.state.deltaMix = SlewedValue { 1.0f, 1.0f, 0.0f };
    rig.state.directMix = SlewedValue { 0.0f, 0.0f, 0.0f };
    std::vector<std::vector<float>> delta { input, input };
    rig.run (delta);
    float worst = 0.0f;
    for (float x : delta[0])
        worst = std::max (worst, std::abs (x));
    EXPECT_LT (worst, 2e-4f);

    // Off: the raw delayed input, bit for bit, whatever the gains.
    Rig<8> off (8, 48000.0f);
    off.state.active = false;
    // If the gains leaked into the bypass, 2 * 0.25 would halve the level and the exact comparison
    // would fail.
    off.state.inputGain = SlewedValue { 2.0f, 2.0f, 0.0f };
    off.setGains (std::vector<float> (8, 0.25f));
    std::vector<std::vector<float>> io { input, input };
    off.run (io, 100);
    for (std::size_t i = 0; i < io[0].size(); ++i)
        ASSERT_EQ (io[0][i], i >= (std::size_t) latency ? input[i - (std::size_t) latency] : 0.0f) << i;
}

TEST (TonalisEngine, ResetClearsTheDelayedDryPath)
{
    Rig<8> rig (8, 48000.0f);
    rig.state.active = false;
    // 5000 samples exceed the latency of 3583, so the delay is full of noise before the reset. The
    // silent run is as long, so anything left over would come out within it.
    std::vector<std::vector<float>> io { whiteNoise (5000, 4), whiteNoise (5000, 5) };
    rig.run (io);

    rig.engine->reset();
    std::vector<std::vector<float>> silence { std::vector<float> (5000, 0.0f), std::vector<float> (5000, 0.0f) };
    rig.run (silence);
    for (const auto& channel : silence)
        for (float x : channel)
            ASSERT_EQ (x, 0.0f);
}

TEST (TonalisEngine, BandWeightsFollowTheMelAxis)
{
    const float centres[] = { 100.0f, 1000.0f, 10000.0f };
    // The -1 fill shows that the slot beyond the three centres is actively written to 0. On the
    // mel scale the centres lie near 150.5, 1000 and 3073.2 and 20 kHz near 3816.9, so the first
    // weight is (150.5 + 1000) / 2 / 3816.9 = 0.1507.
    float weights[4] = { -1.0f, -1.0f, -1.0f, -1.0f };
    computeTonalisBandWeights (centres, 3, weights, 4);
    EXPECT_NEAR (weights[0], 0.15071f, 1e-5f);
    EXPECT_NEAR (weights[1], 0.38287f, 1e-5f);
    EXPECT_NEAR (weights[2], 0.46643f, 1e-5f);
    EXPECT_EQ (weights[3], 0.0f);

    computeTonalisBandWeights (centres, 1, weights, 1);
    EXPECT_EQ (weights[0], 1.0f);

    // The engine publishes them for the bands it runs; their sum is one.
    Rig<12> rig (10, 48000.0f, 1);
    std::vector<std::vector<float>> io { std::vector<float> (64, 0.0f) };
    rig.run (io);
    float sum = 0.0f;
    for (int k = 0; k < 10; ++k)
        sum += rig.state.bandWeights[(std::size_t) k].load();
    EXPECT_NEAR (sum, 1.0f, 1e-5f);

    // A centre moved later is taken up: the lowest band owns the mel axis from 0 Hz to
    // the midpoint with its neighbour, and they still sum to one.
    auto moved = melCentres (10);
    moved[0] = 30.0f;
    rig.setLayout (10, moved);
    rig.run (io);
    const auto share = [] (double hz) { return mel_scale::melFromHz (hz) / mel_scale::melFromHz (20000.0); };
    EXPECT_NEAR (rig.state.bandWeights[0].load(), 0.5 * (share (moved[0]) + share (moved[1])), 1e-5);
    sum = 0.0f;
    for (int k = 0; k < 10; ++k)
        sum += rig.state.bandWeights[(std::size_t) k].load();
    EXPECT_NEAR (sum, 1.0f, 1e-5f);
}

TEST (TonalisEngine, TheLargestEngineNeverWritesPastTheTwentySixWeights)
{
    // Before any layout in its window reaches it, the 28-band engine runs 28 kernels; the
    // match ratios that follow the weights in the record must stay untouched.
    Rig<28> rig (8, 48000.0f);
    // Weights are shares of one, so a write running over from them could not leave a 7 in place.
    for (auto& ratio : rig.state.matchRatios)
        ratio.store (7.0f);
    std::vector<std::vector<float>> io { whiteNoise (256, 6), whiteNoise (256, 7) };
    rig.run (io);
    for (const auto& ratio : rig.state.matchRatios)
        EXPECT_EQ (ratio.load(), 7.0f);
}

TEST (TonalisEngine, ImpulseResponseMatchesTheBandGainsAtTheCentres)
{
    const int bands = 10;
    Rig<12> rig (bands, 48000.0f, 1);
    std::vector<float> gains;
    // Signs alternate and sizes grow, from +0.6 dB and -1.2 dB up to -6 dB in the last band, so
    // every band has its own gain and a mix-up of bands shows.
    for (int k = 0; k < bands; ++k)
        gains.push_back (std::pow (10.0f, (k % 2 == 0 ? 6.0f : -6.0f) * (float) (k + 1) / (float) bands / 20.0f));
    rig.setGains (gains);

    const int latency = rig.engine->getLatencySamples();
    std::vector<std::vector<float>> io { std::vector<float> ((std::size_t) (3 * latency), 0.0f) };
    io[0][0] = 1.0f;
    rig.run (io, 512);

    const auto responsePath = scratchPath ("ir.f32");
    writeFloats (responsePath, io[0]);
    std::string arguments = "response " + responsePath + " 48000 " + std::to_string (latency);
    const auto centres = melCentres (bands);
    for (int k = 0; k < bands; ++k)
        arguments += " " + std::to_string (centres[(std::size_t) k]) + ":" + std::to_string (gains[(std::size_t) k]);
    // The model gets the response, rate, latency and centre:gain pairs, and returns 0 on
    // agreement. EXPECT lets the scratch file be removed after a failure too.
    EXPECT_EQ (runModel (arguments), 0);
    std::remove (responsePath.c_str());
}

TEST (TonalisEngine, GainRampsStepAndLandOnTheTarget)
{
    TonalisSharedState state;
    // The fields are target, current and step. Multiples of 0.25 are exact in binary, so equality
    // can be tested; the repeated last value shows that the ramp stops at its target without
    // overshoot.
    state.bandGain[3] = SlewedValue { 1.0f, 0.0f, 0.25f };
    const float up[] = { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f };
    for (float expected : up)
    {
        state.stepParameterRamps();
        EXPECT_EQ (state.bandGain[3].current, expected);
    }
    state.bandGain[3].target = 0.0f;
    const float down[] = { 0.75f, 0.5f, 0.25f, 0.0f, 0.0f };
    for (float expected : down)
    {
        state.stepParameterRamps();
        EXPECT_EQ (state.bandGain[3].current, expected);
    }
}

TEST (TonalisEngine, SteadyStateProcessingAllocatesNothing)
{
    Rig<28> rig (26, 48000.0f);
    rig.state.matchActive = true;
    rig.state.matchChanged = true;
    std::vector<std::vector<float>> io { whiteNoise (4096, 8), whiteNoise (4096, 9) };
    std::vector<std::vector<float>> side { whiteNoise (4096, 10) };
    // This run is outside the watch, so that allocations made on first use are not counted.
    // Matching and a sidechain are on to include the analysis in the check.
    rig.run (io, 512, &side);

    AllocationWatch watch;
    watch.run ([&] {
        rig.run (io, 512, &side);
        rig.engine->reset(); // an engine swap: the banks redesign on the next sample
        rig.run (io, 64, &side);
    });
    EXPECT_EQ (watch.violations(), 0);
}
