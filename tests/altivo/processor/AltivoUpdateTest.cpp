// The per-block snapshot the engines read, checked against the levels a user
// would expect from the controls.
#include "AltivoTestHelpers.h"

using namespace altivo_test;

TEST (AltivoUpdate, RateFactorFollowsTheSampleRate)
{
    // The pair 49999 and 50000 pins the first step to the exact rate. The step from 2 to 4 is only
    // bracketed, between 96000 and 100000.
    const std::pair<double, int> cases[] = { { 44100, 1 }, { 48000, 1 },  { 49999, 1 },  { 50000, 2 }, { 88200, 2 },
                                             { 96000, 2 }, { 100000, 4 }, { 176400, 4 }, { 192000, 4 } };
    for (auto [rate, factor] : cases)
        EXPECT_EQ (AltivoProcessor::rateFactorFor (rate), factor) << rate;
}

TEST (AltivoUpdate, PrepareSetsRampStepsMeterSpeedAndEngine)
{
    auto p = makePrepared (96000.0);
    auto& s = p->getSharedState();

    // A step of 100 / rate per sample crosses the range from 0 to 1 in 10 ms, which is 960 samples
    // at this rate.
    EXPECT_FLOAT_EQ (s.inputGain.step, 100.0f / 96000.0f);
    EXPECT_FLOAT_EQ (s.wetMix.step, 100.0f / 96000.0f);
    EXPECT_EQ (s.inputPeakHistory.getSamplesPerEntry(), 512);
    EXPECT_EQ (s.bandGainMeters[27].getSamplesPerEntry(), 512);
    // The engine fade keeps its 480-sample length at every rate.
    EXPECT_FLOAT_EQ (p->getAlgorithmManager().getStep(), 100.0f / 48000.0f);
    // 26 bands run the 28-band engine, switched in without a fade.
    EXPECT_EQ (p->getAlgorithmManager().getCurrentAlgorithm(), p->getEngine (6));
    EXPECT_FALSE (p->getAlgorithmManager().isSwitching());
    EXPECT_EQ (s.bandCount.live, 26);
    EXPECT_EQ (s.channelCount.live, 2);
    // A host lines up other tracks by this figure, so it has to agree with the engine manager's.
    EXPECT_EQ (p->getLatencySamples(), p->getAlgorithmManager().getLatencySamples());
    EXPECT_GT (p->getLatencySamples(), 0);
}

TEST (AltivoUpdate, GainStageTurnsControlsIntoLevels)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> settings;
        // Expected levels in dB, turned into linear gains before they are compared. The rows are
        // positional, so they depend on this order. With automatic output and compensation, the
        // output cancels the active stages: 3 + 6 + 2 gives -11, and with the drive switched off 3
        // + 6 gives -9. The first row sets no gain, so its limiter level of 2 is the control's
        // default.
        float input, limiter, drive, output, ceiling, match;
    } cases[] = {
        { "true peak takes 0.05 dB off the ceiling", { { "truepeak", 1 }, { "ceiling2", -0.1f } }, 0, 2, 0, 0, -0.15f, 2 },
        { "gain switched off", { { "gain", 12 }, { "gainactive", 0 }, { "inputlevel2", 5 } }, 5, 0, 0, 0, -0.1f, 5 },
        { "automatic output with compensation",
          { { "inputlevel2", 3 }, { "gain", 6 }, { "clipperdrive", 2 }, { "outlevelcomp", 1 } },
          3,
          6,
          2,
          -11,
          -0.1f,
          0 },
        { "compensation ignores a drive that is switched off",
          { { "inputlevel2", 3 }, { "gain", 6 }, { "clipperdrive", 2 }, { "clipperdriveactive", 0 }, { "outlevelcomp", 1 } },
          3,
          6,
          0,
          -9,
          -0.1f,
          0 },
        { "manual output", { { "outcontrolselector", 0 }, { "outputlevel2", -4 }, { "gain", 3 } }, 0, 3, 0, -4, -0.1f, -1 },
        { "match level off", { { "matchlevel", 0 }, { "gain", 8 } }, 0, 8, 0, 0, -0.1f, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new processor for each row keeps one row's settings from leaking into the next.
        auto p = makePrepared (48000.0);
        for (auto [id, value] : c.settings)
            set (*p, id, value);
        processSilence (*p, 64);

        // The ramped values are compared by target, because a ramp may still be moving after a
        // block of only 64 samples.
        const auto& s = p->getSharedState();
        EXPECT_NEAR (s.inputGain.target, decibelsToGain (c.input), 1.0e-4f);
        EXPECT_NEAR (s.limiterGain.target, decibelsToGain (c.limiter), 1.0e-4f);
        EXPECT_NEAR (s.clipperDrive.target, decibelsToGain (c.drive), 1.0e-4f);
        EXPECT_NEAR (s.outputGain.target, decibelsToGain (c.output), 1.0e-4f);
        EXPECT_NEAR (s.ceiling.target, decibelsToGain (c.ceiling), 1.0e-5f);
        // The match level is the sum of input, limiter, drive and output in dB: the manual row
        // gives 0 + 3 + 0 - 4 = -1. With matching off it stays at 0 dB, even with 8 dB of gain.
        EXPECT_NEAR (s.matchGain, decibelsToGain (c.match), 1.0e-4f);
    }
}

TEST (AltivoUpdate, ClipperShapeAndDriveCompensation)
{
    struct Case
    {
        float shapePercent;
        bool shapeOn;
        // Both values grow as the shape falls below 100 percent. At 50 percent, half of the 6 dB
        // drive remains as slope, 3 dB, and the complement is (1 - 0.5) / 100 = 0.005. A shape
        // that is switched off counts as 100 percent, whatever its control says.
        float expectedSlopeDb, expectedComplement;
    } cases[] = {
        { 100, true, 0, 0 },
        { 30, false, 0, 0 },
        { 50, true, 3, 0.005f },
        { 0, true, 6, 0.01f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shapePercent);
        auto p = makePrepared (48000.0);
        set (*p, "clipperdrive", 6.0f);
        set (*p, "softclip", c.shapePercent);
        set (*p, "clippershapeactive", c.shapeOn ? 1.0f : 0.0f);
        processSilence (*p, 32);
        const auto& s = p->getSharedState();
        EXPECT_NEAR (s.clipperCurveSlope.target, decibelsToGain (c.expectedSlopeDb), 1.0e-4f);
        EXPECT_NEAR (s.clipperShapeComplement.target, c.expectedComplement, 1.0e-6f);
    }
}

TEST (AltivoUpdate, MatchLevelGainReturnsWhenBypassEnds)
{
    auto p = makePrepared (48000.0);
    set (*p, "gain", 5.0f);
    processSilence (*p, 64);
    // Copied by value, since the bypassed block below overwrites the field in the shared state.
    const float matched = p->getSharedState().matchGain;
    EXPECT_NEAR (matched, decibelsToGain (5.0f), 1.0e-4f);

    processSilence (*p, 64, true);
    // A bypassed block puts the match gain back to unity, although the gain control still stands
    // at 5 dB.
    EXPECT_FLOAT_EQ (p->getSharedState().matchGain, 1.0f);
    EXPECT_FALSE (p->getSharedState().processingActive);

    // No control moved while bypassed, yet the gain must come back.
    processSilence (*p, 64);
    EXPECT_NEAR (p->getSharedState().matchGain, matched, 1.0e-6f);
    EXPECT_TRUE (p->getSharedState().processingActive);
}

TEST (AltivoUpdate, DitherWordLengths)
{
    auto p = makePrepared (48000.0);
    // The rows run in order on one processor. Choice 0 comes back at the end to show that turning
    // dither off after 8 bits restores 32.
    const std::tuple<int, bool, int> cases[] = {
        { 0, false, 32 }, { 1, true, 24 }, { 3, true, 16 }, { 5, true, 8 }, { 0, false, 32 }
    };
    for (auto [choice, on, bits] : cases)
    {
        set (*p, "dither", (float) choice);
        processSilence (*p, 16);
        EXPECT_EQ (p->getSharedState().ditherActive, on) << choice;
        EXPECT_EQ (p->getSharedState().ditherBits, bits) << choice;
    }
}

TEST (AltivoUpdate, LookAheadLengthsFollowSpeed)
{
    auto p = makePrepared (48000.0);
    // With adaptive speed off, all 26 bands share the one time: 10 ms at 48 kHz is 480 samples.
    set (*p, "adaptivespeedactive", 0.0f);
    set (*p, "speed", 10.0f);
    processSilence (*p, 16);
    // A reference, so the checks further down see what the later blocks write.
    const auto& s = p->getSharedState();
    for (int b = 0; b < 26; ++b)
    {
        EXPECT_FLOAT_EQ (s.bandTime[(size_t) b], 0.01f);
        EXPECT_EQ (s.bandLookAhead[(size_t) b], 480);
    }

    set (*p, "speed", 1.0f);
    processSilence (*p, 16);
    for (int b = 0; b < 26; ++b)
    {
        EXPECT_NEAR (s.bandTime[(size_t) b], 0.001f, 1.0e-7f);
        // 1 ms is 48 samples, with one sample of slack for rounding a time that float can't hold
        // exactly.
        EXPECT_NEAR (s.bandLookAhead[(size_t) b], 48, 1);
    }

    // Adaptive speed: bands above middle C react faster, low bands up to the limit.
    set (*p, "adaptivespeedactive", 1.0f);
    set (*p, "adaptivedynamics", 100.0f);
    processSilence (*p, 16);
    EXPECT_LT (s.bandTime[25], s.bandTime[10]);
    // At the full adaptive amount the lowest band's 1 ms is stretched by 261.62558 / 100 to about
    // 2.6 ms, roughly 126 samples at 48 kHz.
    EXPECT_NEAR (s.bandTime[0], 0.001f * 261.62558f / 100.0f, 1.0e-6f);
    for (int b = 0; b < 26; ++b)
        EXPECT_LE (s.bandLookAhead[(size_t) b], 480);
}

TEST (AltivoUpdate, SoloAndBandGains)
{
    auto p = makePrepared (48000.0);
    set (*p, "bandgain4", 6.0f);
    processSilence (*p, 16);
    const auto& s = p->getSharedState();
    // With no band soloed, every band passes at unity. Once one is soloed, the others drop to
    // zero.
    for (int b = 0; b < 26; ++b)
        EXPECT_FLOAT_EQ (s.bandSoloGain[(size_t) b], 1.0f) << b;
    EXPECT_NEAR (s.bandGainLinear[4], decibelsToGain (6.0f), 1.0e-4f);

    set (*p, "bandsolo7", 1.0f);
    set (*p, "eqactive", 0.0f);
    processSilence (*p, 16);
    for (int b = 0; b < 26; ++b)
        EXPECT_FLOAT_EQ (s.bandSoloGain[(size_t) b], b == 7 ? 1.0f : 0.0f) << b;
    // Switching the EQ off flattens the band gain to unity while its parameter still holds 6 dB.
    EXPECT_FLOAT_EQ (s.bandGainLinear[4], 1.0f);
}

TEST (AltivoUpdate, TransientWindowNarrowsWithTheAdaptiveAmount)
{
    auto p = makePrepared (48000.0);
    const auto& s = p->getSharedState();

    set (*p, "adaptivetransientactive", 0.0f);
    processSilence (*p, 16);
    // Offsets from -13 to 12 around band 13 reach bands 0 to 25, the whole set of 26.
    EXPECT_EQ (s.neighbourFirstBand.live, 13);
    EXPECT_EQ (s.neighbourEndBand.live, 14);
    EXPECT_EQ (s.neighbourOffsetHigh.live, 12);
    EXPECT_EQ (s.neighbourOffsetLow.live, -13);
    EXPECT_FLOAT_EQ (s.neighbourWindowLength.live, 27.0f);

    set (*p, "adaptivetransientactive", 1.0f);
    set (*p, "adaptivetransient", 100.0f);
    processSilence (*p, 16);
    // The full amount shrinks the window to a length of one, and the end band moves up to the band
    // count.
    EXPECT_FLOAT_EQ (s.neighbourWindowLength.live, 1.0f);
    EXPECT_EQ (s.neighbourEndBand.live, 26);

    set (*p, "transientemphasis", 50.0f);
    processSilence (*p, 16);
    EXPECT_NEAR (s.transientEmphasisGain.live, 0.1f, 1.0e-5f);
    set (*p, "transientemphasisactive", 0.0f);
    processSilence (*p, 16);
    // The switch overrides the amount, which is still at 50 percent here.
    EXPECT_FLOAT_EQ (s.transientEmphasisGain.live, 0.0f);
    EXPECT_FLOAT_EQ (s.transientFactorLimit.live, 1.0f);
}

TEST (AltivoUpdate, SwitchingMetersOffClearsTheTraces)
{
    auto p = makePrepared (48000.0);
    auto& s = p->getSharedState();
    // Loud values go in first, as otherwise the resting values read below could come from traces
    // that were never written.
    for (int i = 0; i < 4096; ++i)
    {
        s.inputPeakHistory.pushValue (0.5f);
        s.bandReductionMeters[3].pushValue (0.25f);
    }

    set (*p, "showmeters", 0.0f);
    processSilence (*p, 16);
    EXPECT_FALSE (s.showMeters);
    // What a cleared trace reads depends on its kind: -144 for the level traces, 0 for the
    // reduction trace.
    EXPECT_FLOAT_EQ (s.inputPeakHistory.readEntry (0).maximum, -144.0f);
    EXPECT_FLOAT_EQ (s.bandReductionMeters[3].readEntry (0).minimum, 0.0f);
    EXPECT_FLOAT_EQ (s.bandGainMeters[0].readEntry (5).maximum, -144.0f);
}

TEST (AltivoUpdate, MeterIndicesReachTheSharedChannels)
{
    // The lookup is tested on a processor that was never prepared, so it can't depend on
    // prepareToPlay.
    AltivoProcessor p;
    auto& s = p.getSharedState();
    // Indices below and above the range get a real channel instead of null, the same one that 0,
    // 142 and 167 lead to.
    for (int index : { -1, 0, 142, 167, 170 })
        EXPECT_EQ (p.getDisplayChannel (index), &s.inputOverCeilingHistory) << index;
    // Indices 37 and 38 are neighbours across a boundary: the last of the 26 band gain meters,
    // then the first band input meter. Indices 5 and 6 do the same for input and output peaks, so
    // a shift by one in the mapping shows up here.
    EXPECT_EQ (p.getDisplayChannel (37), &s.bandGainMeters[25]);
    EXPECT_EQ (p.getDisplayChannel (38), &s.bandInputMeters[0]);
    EXPECT_EQ (p.getDisplayChannel (5), &s.inputPeakMeters[1]);
    EXPECT_EQ (p.getDisplayChannel (6), &s.outputPeakMeters[0]);
    EXPECT_EQ (p.getDisplayChannel (169), &s.curveOutputMeter);
}
