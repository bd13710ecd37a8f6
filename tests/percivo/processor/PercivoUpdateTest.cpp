// The per-block update: what the parameters become in the shared state.
#include "PercivoTestHelpers.h"

#include "core/MessagePump.h"

using namespace percivo_test;

// Latency follows 3584 * factor - 1: factor 1 gives 3583, 2 gives 7167 and 4 gives 14335. The
// rates sit on both sides of each step, with 48000 still at factor 1 and 50000 at 2, then 96000 at
// 2 and 100000 at 4.
TEST (PercivoUpdate, PrepareSetsRateFactorMeterPeriodAndLatency)
{
    struct Case
    {
        double rate;
        int factor;
        int latency;
    };
    const Case cases[] = { { 44100, 1, 3583 }, { 48000, 1, 3583 },   { 50000, 2, 7167 },
                           { 96000, 2, 7167 }, { 100000, 4, 14335 }, { 192000, 4, 14335 } };
    EXPECT_EQ (PercivoProcessor().getLatencySamples(), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        auto p = makePrepared (c.rate);
        EXPECT_EQ (p->getRateFactor(), c.factor);
        EXPECT_EQ (p->getLatencySamples(), c.latency);
        EXPECT_EQ (p->getSharedState().inputPeakMeter[0].getSamplesPerEntry(), 256 * c.factor);
        EXPECT_EQ (p->getSharedState().bandGainMeter[25].getSamplesPerEntry(), 256 * c.factor);
        // At 48000 Hz this step is 1/240, so a change of 1 takes 240 samples or 5 ms; dividing by
        // the rate keeps that time the same at the other rates.
        EXPECT_FLOAT_EQ (p->getSharedState().inputGainRamp.step, 200.0f / (float) c.rate);
        EXPECT_EQ (p->getAlgorithmManager().getStep(), 100.0f / 48000.0f) << "engine fades last 480 samples at every rate";
    }
}

// The stored value is the gain minus one, 10^(dB * percent / 2000) - 1, so 0 means no change. With
// 12 dB at 50 % the exponent is 0.3, the gain 1.9952623 and the stored value 0.9952623.
TEST (PercivoUpdate, EmphasisGainsFollowTheDecibelLaw)
{
    struct Case
    {
        float percent;
        bool perBand;
        float bandDb;
        float expected;
    };
    const Case cases[] = {
        { 100.0f, true, 12.0f, 2.9810717f },                                          // ratio 2 → 3.9810717 (+12 dB)
        { -100.0f, true, 12.0f, -0.7488114f },                                        // ratio 2 → 0.2511886 (−12 dB)
        { 50.0f, true, 12.0f, 0.9952623f },                                           // the defaults: +6 dB
        { 0.0f, true, -12.0f, 0.0f },          { 100.0f, false, -12.0f, 2.9810717f }, // per-band values off: every band as 12 dB
        { 100.0f, true, -6.0f, -0.4988128f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.percent << " % " << c.bandDb << " dB " << c.perBand);
        auto p = makePrepared (48000.0);
        set (*p, "transientemphasis2", c.percent);
        set (*p, "bandtransactive", c.perBand ? 1.0f : 0.0f);
        // The parameter name counts bands from 1 while the array counts from 0, so band 5 is read
        // at e[4].
        set (*p, "bandtransemph2-5", c.bandDb);
        processBlocks (*p, 1);
        const auto& e = p->getSharedState().bandEmphasisGain.live;
        EXPECT_NEAR (e[4], c.expected, 2e-6f);
        // The array has a slot past the 26 bands, which has to stay 0.
        EXPECT_EQ (e[26], 0.0f);
        // The gain law of the engine at windowed ratios 2 and 1.5.
        EXPECT_NEAR (1.0f + e[4], std::pow (10.0f, (c.perBand ? c.bandDb : 12.0f) * c.percent / 2000.0f), 2e-6f);
    }
}

// Offsets are relative to a band, and [begin, end) holds the bands whose whole window fits. At 50
// % of 26 bands the window is 13 wide with offsets -6 to 6: band 6 reaches down to 0 and band 19
// up to 25, hence 6 and 20. An even width leans downwards, as in -13 to 12.
TEST (PercivoUpdate, NeighbourWindowNarrowsWithTheAdaptiveAmount)
{
    struct Case
    {
        int bands;
        bool adaptive;
        float percent;
        int first, last, begin, end;
        float size;
    };
    const Case cases[] = {
        { 26, true, 0.0f, -13, 12, 13, 14, 26.0f }, { 26, false, 80.0f, -13, 12, 13, 14, 26.0f },
        { 26, true, 50.0f, -6, 6, 6, 20, 13.0f },   { 1, true, 50.0f, 0, 0, 0, 1, 1.0f },
        { 1, false, 0.0f, 0, 0, 0, 1, 1.0f },       { 26, true, 100.0f, 0, 0, 0, 26, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bands << " bands " << c.percent << " %");
        PercivoProcessor p;
        set (p, "numfilters", (float) (c.bands - 1));
        set (p, "adaptivetransientactive", c.adaptive ? 1.0f : 0.0f);
        set (p, "adaptivetransient", c.percent);
        p.setPlayConfigDetails (2, 2, 48000.0, 256);
        // The parameters are set before preparing and no block runs, so prepareToPlay alone must
        // fill the live values.
        p.prepareToPlay (48000.0, 256);
        const auto& s = p.getSharedState();
        EXPECT_EQ (s.numBands, c.bands);
        EXPECT_EQ (s.neighbourFirstOffset.live, c.first);
        EXPECT_EQ (s.neighbourLastOffset.live, c.last);
        EXPECT_EQ (s.neighbourFullBegin.live, c.begin);
        EXPECT_EQ (s.neighbourFullEnd.live, c.end);
        EXPECT_EQ (s.neighbourWindowSize.live, c.size);
    }
}

// The length time is the length parameter plus the 0.1 ms attack, so 30 ms reads 0.0301 s. Later
// steps push the adaptive length to both ends to check the limits, 0.8 s above and 5 ms below,
// each before the attack is added.
TEST (PercivoUpdate, BandTimesFollowLengthAndCentre)
{
    auto p = makePrepared (48000.0);
    const auto& s = p->getSharedState();

    set (*p, "adaptivelength2", 0.0f);
    set (*p, "transientlength", 30.0f);
    processBlocks (*p, 1);
    for (size_t b : { 0u, 12u, 25u })
    {
        EXPECT_NEAR (s.bandLengthTime.live[b], 0.030f + 1e-4f, 1e-6f);
        EXPECT_EQ (s.bandReleaseTime.live[b], 0.2f);
        EXPECT_EQ (s.bandAttackTime.live[b], 1e-4f);
    }
    EXPECT_EQ (s.bandLengthTime.live[26], 0.0f);

    set (*p, "transientlength", 800.0f);
    set (*p, "adaptivelength2", -100.0f);
    processBlocks (*p, 1);
    EXPECT_NEAR (s.bandLengthTime.live[25], 0.8f + 1e-4f, 1e-6f) << "20 kHz band clamped at 0.8 s";
    EXPECT_NEAR (s.bandHoldTime.live[25], 0.8f, 1e-6f);

    set (*p, "transientlength", 5.0f);
    set (*p, "adaptivelength2", 100.0f);
    processBlocks (*p, 1);
    for (size_t b = 0; b < 26; ++b)
        EXPECT_GE (s.bandLengthTime.live[b], 0.005f + 1e-4f - 1e-7f) << b;

    // With one band the adaptive length is off whatever its switch says.
    set (*p, "numfilters", 0.0f);
    // The adaptive length is still at 100 from the step above, so a plain 100 ms result shows that
    // it is ignored.
    set (*p, "transientlength", 100.0f);
    processBlocks (*p, 1);
    // Nothing pumps messages in this test, so the layout is handed over by a direct call.
    p->filterBankChanged();
    processBlocks (*p, 4); // past the engine swap, which holds the new times back
    EXPECT_NEAR (s.bandLengthTime.live[0], 0.1f + 1e-4f, 1e-6f);
}

TEST (PercivoUpdate, BandChangesPostOneMessageAndOfflineChangesPostNone)
{
    auto p = makePrepared (48000.0);
    MessageCounter messages (*p);
    pumpMessages (20);
    // Messages queued while preparing are delivered and dropped here, so the counts below belong
    // to the changes made below.
    messages.received.clear();

    set (*p, "numfilters", 11.0f);
    processBlocks (*p, 1);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return messages.count ("numFiltersChangedAudioProcessor") > 0; }));
    // The wait above ends at the first message; pumping on gives a duplicate time to show up.
    pumpMessages (20);
    EXPECT_EQ (messages.count ("numFiltersChangedAudioProcessor"), 1);
    EXPECT_EQ (messages.count ("filterBankChangeAudioProcessor"), 0) << "not in the same block";
    processBlocks (*p, 1);
    EXPECT_EQ (p->getSharedState().numBands, 12) << "the message thread handed the layout over";

    messages.received.clear();
    set (*p, "bandcenterfreq5", get (*p, "bandcenterfreq5") + 4.0f);
    processBlocks (*p, 3);
    pumpMessages (20);
    EXPECT_TRUE (messages.received.isEmpty()) << "a move of 5 Hz or less posts nothing";

    p->setNonRealtime (true);
    set (*p, "numfilters", 20.0f);
    processBlocks (*p, 1);
    EXPECT_EQ (p->getSharedState().numBands, 21) << "offline: handed over in the same block";
    pumpMessages (20);
    EXPECT_TRUE (messages.received.isEmpty());
}

// Values for the new band layout are held back while the old engine fades out and are committed in
// a block after the swap; the mix goes live at once.
TEST (PercivoUpdate, CommitsWaitForAnEngineSwapButTheMixDoesNot)
{
    auto p = makePrepared (48000.0);
    const auto& s = p->getSharedState();
    p->setNonRealtime (true); // band layout handed over within the block

    set (*p, "numfilters", 3.0f); // 26 → 4 bands: another engine
    set (*p, "transientemphasis2", -100.0f);
    set (*p, "mix", 40.0f);
    processBlocks (*p, 1, 64);
    ASSERT_TRUE (p->getAlgorithmManager().isSwitching());
    EXPECT_FLOAT_EQ (s.mix.live, 0.4f);
    EXPECT_NEAR (s.bandEmphasisGain.live[0], 0.9952623f, 1e-5f) << "held while fading out";
    // 20 is the end belonging to the 26-band window at 50 %; four bands could not give it.
    EXPECT_EQ (s.neighbourFullEnd.live, 20);

    // With the first block this makes 11 * 64 = 704 samples, past the 480 of the fade.
    processBlocks (*p, 10, 64); // the fade-out lasts 480 samples
    EXPECT_FALSE (p->getAlgorithmManager().isSwitching());
    processBlocks (*p, 1, 64);
    EXPECT_NEAR (s.bandEmphasisGain.live[0], -0.7488114f, 1e-6f);
    EXPECT_EQ (p->getAlgorithmManager().getCurrentAlgorithm(), p->getEngine (0));
}

TEST (PercivoUpdate, ActiveSwitchAndMetersSwitch)
{
    auto p = makePrepared (48000.0);
    // Each block that switches processing on or off tells the editor both notices, taken
    // here as the editor's tick would; a block that switches nothing tells it nothing.
    (void) p->editorNotices.takeAll(); // preparing posts one switch of its own
    // takeAll empties the set, so each call reports only what came since the call before.
    const auto switchNoticed = [&p] {
        const auto notices = p->editorNotices.takeAll();
        EXPECT_EQ (notices.contains (EditorNotice::meterPeaksReset), notices.contains (EditorNotice::activityChanged));
        return notices.contains (EditorNotice::activityChanged);
    };
    struct Step
    {
        const char* what;
        bool bypassed;
        float active;
        bool switches;
    };
    // The steps build on one another, so their order matters: processing is on after preparing,
    // off after the bypassed block, on again after the next one, and a step switches only when it
    // differs from that state.
    const Step steps[] = { { "a bypassed block", true, 1.0f, true },
                           { "an active block after it", false, 1.0f, true },
                           { "the next active block", false, 1.0f, false },
                           { "ACTIVE off", false, 0.0f, true },
                           { "a block with ACTIVE still off", false, 0.0f, false } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        set (*p, "active", step.active);
        processBlocks (*p, 1, 256, step.bypassed);
        EXPECT_EQ (switchNoticed(), step.switches);
    }
    EXPECT_FALSE (p->getSharedState().processingActive);

    auto& s = p->getSharedState();
    set (*p, "showmeters", 0.0f);
    processBlocks (*p, 1);
    EXPECT_FALSE (s.metersOn);
    // Turning the meters off puts them at rest, which is -144 for the applied gain and 0 for the
    // band gain.
    EXPECT_EQ (s.bandAppliedGainMeter[3].readEntry (0).maximum, -144.0f);
    EXPECT_EQ (s.bandGainMeter[3].readEntry (7).maximum, 0.0f);
}

// Channels run 0-1 input peak, 2-3 output peak, 4-5 input RMS, 6-7 output RMS, then 26 applied
// gains from 8 and 26 band gains from 34. The last is 34 + 25 = 59; -1 and 60 fall outside and
// yield channel 0.
TEST (PercivoUpdate, DisplayChannelIndicesReachTheSharedChannels)
{
    PercivoProcessor p;
    auto& s = p.getSharedState();
    EXPECT_EQ (p.getDisplayChannel (-1), &s.inputPeakMeter[0]);
    EXPECT_EQ (p.getDisplayChannel (60), &s.inputPeakMeter[0]);
    EXPECT_EQ (p.getDisplayChannel (1), &s.inputPeakMeter[1]);
    EXPECT_EQ (p.getDisplayChannel (3), &s.outputPeakMeter[1]);
    EXPECT_EQ (p.getDisplayChannel (4), &s.inputRmsMeter[0]);
    EXPECT_EQ (p.getDisplayChannel (7), &s.outputRmsMeter[1]);
    EXPECT_EQ (p.getDisplayChannel (8), &s.bandAppliedGainMeter[0]);
    EXPECT_EQ (p.getDisplayChannel (33), &s.bandAppliedGainMeter[25]);
    EXPECT_EQ (p.getDisplayChannel (34), &s.bandGainMeter[0]);
    EXPECT_EQ (p.getDisplayChannel (59), &s.bandGainMeter[25]);
    EXPECT_EQ (s.bandAppliedGainMeter[0].getLength(), 1024);
    EXPECT_EQ (s.bandGainMeter[0].getLength(), 512);
    EXPECT_EQ (s.filterBankModules.size(), 7u);
}
