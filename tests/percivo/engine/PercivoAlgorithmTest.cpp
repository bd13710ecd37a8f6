/*
 * Feeds impulses, noise and tones to the shaper engines and checks latency, exact nulls, gain
 * limits, meters, band counts, allocation and restarts. Many tests fill a ShaperSettings and let
 * `render` run it on a fresh EngineSet. Where the order of calls matters, a test writes the
 * snapshot into the set's shared state, prepares or resets an engine and then calls `process`,
 * which adopts that state and overwrites the samples it is given. Output sample t belongs to input
 * sample t minus the latency, 3583 at 48 kHz.
 */
#include "TransientTestRig.h"

#include "support/AllocationWatch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
float maxAbs (const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX)
{
    float m = 0.0f;
    // `to` is excluded and cut to the vector's end, so the default reads to the end; an empty
    // range gives 0.
    for (size_t i = from; i < std::min (to, v.size()); ++i)
        m = std::max (m, std::abs (v[i]));
    return m;
}

/** Largest |out[t] − in[t − delay]| over channels and t >= from. */
float delayedDifference (const Signal& out, const Signal& in, int delay, int from)
{
    float m = 0.0f;
    // `from` must be at least `delay`: the index is unsigned, and a smaller t would wrap round to
    // a huge one.
    for (size_t c = 0; c < out.size(); ++c)
        for (size_t t = (size_t) from; t < out[c].size(); ++t)
            m = std::max (m, std::abs (out[c][t] - in[c][t - (size_t) delay]));
    return m;
}

float newestEntryMaxDb (DisplayChannelMutableBase& channel)
{
    // The write index is where the next entry goes, so the newest is one before it.
    return channel.readEntry (channel.getWriteIndex() - 1).maximum;
}
} // namespace

TEST (PercivoAlgorithm, LatencyAndRingLengthFollowTheSampleRate)
{
    struct Case
    {
        float rate;
        int latency;
        int ring;
    };
    // The latency is seven eighths of the ring less one: 4096 gives 3584 - 1 = 3583. The ring
    // doubles between 48000 and 50000 and again between 96000 and 100000.
    const Case cases[] = { { 44100, 3583, 4096 }, { 48000, 3583, 4096 },    { 50000, 7167, 8192 },    { 88200, 7167, 8192 },
                           { 96000, 7167, 8192 }, { 100000, 14335, 16384 }, { 176400, 14335, 16384 }, { 192000, 14335, 16384 } };

    EngineSet set;
    EXPECT_EQ (set.e28.getLatencySamples(), 0) << "no latency before the first prepare";
    EXPECT_EQ (set.e4.getRingLength(), 4096);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        // The same engine is prepared again for each rate, so ring and latency have to follow the
        // new rate rather than the first one.
        set.e16.prepare (c.rate);
        EXPECT_EQ (set.e16.getLatencySamples(), c.latency);
        EXPECT_EQ (set.e16.getRingLength(), c.ring);
    }
}

TEST (PercivoAlgorithm, AnImpulseComesOutExactlyOneLatencyLater)
{
    for (int bands : { 1, 4, 13, 26 })
    {
        SCOPED_TRACE (bands);
        EngineSet set;
        ShaperSettings p;
        p.bands = bands;
        // With emphasis off no band is raised or lowered, so the bands must add back up to the
        // input.
        p.emphasisOn = false;

        Signal in (2, std::vector<float> (6000, 0.0f));
        // Different levels and signs in the two channels show a swap or a mix between them.
        in[0][300] = 1.0f;
        in[1][300] = -0.5f;
        auto out = render (set, p, in);

        const int latency = set.forBands (bands)->getLatencySamples();
        EXPECT_NEAR (out[0][(size_t) (300 + latency)], 1.0f, 1e-5f);
        EXPECT_NEAR (out[1][(size_t) (300 + latency)], -0.5f, 1e-5f);
        // With the impulse itself cleared, the largest remaining sample is what leaked elsewhere.
        out[0][(size_t) (300 + latency)] = 0.0f;
        EXPECT_LT (maxAbs (out[0]), 1e-5f) << "energy away from the delayed impulse";
    }
}

TEST (PercivoAlgorithm, NeutralSettingsNullAgainstTheDelayedInputForEveryBandCount)
{
    // 0 % emphasis and emphasis switched off, mix 100 %, gains 0 dB.
    const auto in = noise (2, 3583 + 4096, 0.5f, 7);
    for (int bands = 1; bands <= 26; ++bands)
        for (bool emphasisSwitch : { true, false })
        {
            SCOPED_TRACE (testing::Message() << bands << " bands, emphasis switch " << emphasisSwitch);
            EngineSet set;
            ShaperSettings p;
            p.bands = bands;
            p.emphasisOn = emphasisSwitch;
            p.emphasisPercent = 0.0f;
            const auto out = render (set, p, in);
            // Comparing from 3583 sets the first output sample against input sample 0, and leaves
            // 4096 samples to compare. The limit of -90 dB is a difference of about 0.00003.
            const float worst = delayedDifference (out, in, 3583, 3583);
            EXPECT_LT (20.0f * std::log10 (worst + 1e-30f), -90.0f);
        }
}

TEST (PercivoAlgorithm, MixZeroAndInactiveGiveTheDelayedInputBitExact)
{
    const auto in = noise (2, 3583 + 6000, 0.7f, 11);
    for (int which = 0; which < 2; ++which)
    {
        SCOPED_TRACE (which == 0 ? "mix 0" : "inactive");
        EngineSet set;
        ShaperSettings p;
        p.emphasisPercent = 100.0f;
        // Gains other than 0 dB show whether either one reaches the dry path, which has to come
        // out bit for bit.
        p.inputDb = 6.0f;
        p.outputDb = -3.0f;
        if (which == 0)
            p.mixPercent = 0.0f;
        else
            p.active = false;
        const auto out = render (set, p, in);

        // Before sample 3583 the matching input would lie ahead of the signal's start, so the
        // output has to be exactly zero.
        EXPECT_EQ (maxAbs (out[0], 0, 3583), 0.0f) << "silent before the ring holds a full latency";
        // The dry gate fades in over under 2000 samples and then passes the ring as it is.
        for (size_t c = 0; c < 2; ++c)
            for (size_t t = 3583 + 2000; t < out[c].size(); ++t)
                ASSERT_EQ (out[c][t], in[c][t - 3583]) << t;
    }
}

TEST (PercivoAlgorithm, DeltaOutputIsWhatTheBandProcessingAdded)
{
    // Delta with mix 100 % and 0 dB gains: dry − wet, so the delta and the normal
    // output of the same input add back to the delayed input.
    const auto in = noise (1, 3583 + 8000, 0.5f, 5);
    ShaperSettings p;
    p.channels = 1;
    p.emphasisPercent = 100.0f;
    // Two sets, so that both runs start from the same state and differ in the delta switch alone.
    EngineSet a, b;
    const auto normal = render (a, p, in);
    p.delta = true;
    const auto delta = render (b, p, in);

    float worst = 0.0f;
    // With a dry sample of 0.5 and a wet one of 0.8, the delta is -0.3 and the sum 0.5 again. The
    // first 2000 samples after the latency are left out for the gate's fade.
    for (size_t t = 3583 + 2000; t < in[0].size(); ++t)
        worst = std::max (worst, std::abs (normal[0][t] + delta[0][t] - in[0][t - 3583]));
    EXPECT_LT (worst, 1e-5f);
    // Without this, an emphasis that did nothing would pass: the delta would be zero and the
    // normal output the delayed input.
    EXPECT_GT (maxAbs (delta[0], 3583 + 2000), 1e-3f) << "emphasis left nothing to show";
}

TEST (PercivoAlgorithm, BandGainsStayWithinTwelveDecibelsAtAnyEmphasis)
{
    for (float e : { 50.0f, -0.99f })
    {
        SCOPED_TRACE (e);
        EngineSet set;
        ShaperSettings p;
        p.bands = 8;
        p.emphasisOverride = e;
        Signal in (1, std::vector<float> (48000, 0.0f));
        // Eight bursts of 200 samples, at 4000, 10000 and on to 46000, with silence between them,
        // so each one is a fresh attack.
        for (size_t hit = 4000; hit < in[0].size(); hit += 6000)
            for (size_t t = 0; t < 200; ++t)
                in[0][hit + t] = 0.9f * std::sin (0.3f * (float) t);
        p.channels = 1;
        render (set, p, in, 48000.0f, 256);

        // Both start beyond the opposite end of the range, so the first entry read replaces them.
        float highest = -200.0f, lowest = 200.0f;
        for (int b = 0; b < 8; ++b)
        {
            auto& channel = set.state.bandAppliedGainMeter[(size_t) b];
            for (int i = 0; i < channel.getLength(); ++i)
            {
                const auto entry = channel.readEntry (i);
                highest = std::max (highest, entry.maximum);
                lowest = std::min (lowest, entry.minimum);
            }
        }
        // A gain of 4 is 12.04 dB, and the lower limit is its mirror, a quarter.
        const float limitDb = 20.0f * std::log10 (4.0f);
        EXPECT_LE (highest, limitDb + 1e-3f);
        EXPECT_GE (lowest, -limitDb - 1e-3f);
        // A gain stuck at unity would meet both limits above, so each sign must also get there:
        // upwards to within 0.001 dB, downwards to within 0.5 dB.
        if (e > 0)
            EXPECT_NEAR (highest, limitDb, 1e-3f) << "a hard hit drives the gain to its limit";
        else
            EXPECT_NEAR (lowest, -limitDb, 0.5f);
    }
}

TEST (PercivoAlgorithm, PeakMetersReadTheMagnitudeOfNegativeSamples)
{
    EngineSet set;
    ShaperSettings p;
    p.mixPercent = 0.0f;
    // A constant -0.5 has the magnitude 0.5, or -6.02 dB. The signal outlasts the latency by 4 x
    // 4096 samples, so the newest output entry sees the delayed level and not the silence before
    // it.
    Signal in (2, std::vector<float> (3583 + 4 * 4096, -0.5f));
    render (set, p, in);

    for (size_t c = 0; c < 2; ++c)
    {
        EXPECT_NEAR (newestEntryMaxDb (set.state.inputPeakMeter[c]), -6.0206f, 0.01f);
        EXPECT_NEAR (newestEntryMaxDb (set.state.outputPeakMeter[c]), -6.0206f, 0.01f);
    }
}

TEST (PercivoAlgorithm, EachLaneMeterReadsItsOwnLaneAtTheInputGainAndTheOutputWithout)
{
    // A different level in every lane, so that a meter reading a neighbour's lane shows.
    const float levels[] = { -0.5f, -0.25f, -0.125f, -0.0625f };
    // Each level is half the one before, about 6 dB apart, far more than the tolerance of 0.01 dB.
    for (int channels : { 1, 2, 4 })
        for (float inputDb : { 6.0f, -12.0f })
        {
            SCOPED_TRACE (testing::Message() << channels << " channels, input " << inputDb << " dB");
            EngineSet set;
            ShaperSettings p;
            p.channels = channels;
            p.inputDb = inputDb;
            p.mixPercent = 0.0f;
            Signal in;
            for (int c = 0; c < channels; ++c)
                in.emplace_back (3583 + 4 * 4096, levels[c]);
            render (set, p, in);

            // Lanes beyond the number of lane meters have none to read.
            for (int c = 0; c < std::min (channels, PercivoSharedState::numLaneMeters); ++c)
            {
                // For example lane 2: 0.125 is -18.06 dB, so at +6 dB input its input meter reads
                // -12.06 and its output meter -18.06.
                const float levelDb = 20.0f * std::log10 (std::abs (levels[c]));
                EXPECT_NEAR (newestEntryMaxDb (set.state.inputPeakMeter[(size_t) c]), levelDb + inputDb, 0.01f);
                // No wet signal at mix 0: the output is the dry input, before the input gain.
                EXPECT_NEAR (newestEntryMaxDb (set.state.outputPeakMeter[(size_t) c]), levelDb, 0.01f);
            }
        }
}

TEST (PercivoAlgorithm, AnEngineAdoptsOnlyTheBandCountsItServes)
{
    EngineSet set;
    ShaperSettings p;
    p.bands = 13;
    writeSnapshot (set.state, p, 48000.0f, true);
    // Changed after the snapshot and before `prepare`, which adopts the centres that the shared
    // state holds at that moment.
    set.state.bandCentreBlock[0] = -40.0f;
    set.state.bandCentreBlock[1] = 500.0f;
    set.state.bandCentreBlock[2] = 300.0f;
    set.state.bandCentreBlock[3] = 800.0f;
    set.e16.prepare (48000.0f);
    EXPECT_EQ (set.e16.getNumBands(), 13);
    EXPECT_EQ (set.e16.getFilterBank().numBands.load(), 13);
    // Bands count from zero: 12 is the last of the 13, and 13 the first one left out.
    EXPECT_EQ (set.e16.getChannelMask (12, 1), 1.0f);
    EXPECT_EQ (set.e16.getChannelMask (13, 0), 0.0f);
    EXPECT_EQ (set.e16.getChannelMask (0, 2), 0.0f) << "stereo leaves lanes 2 and 3 out";

    // Centres may not be negative or fall from one band to the next: -40 becomes 0, and 300 after
    // 500 becomes 500.
    const float expected[] = { 0.0f, 500.0f, 500.0f, 800.0f };
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (set.e16.getFilterBank().bandCentres[(size_t) b].current.load(), expected[b]);

    for (int other : { 12, 17 })
    {
        set.state.numBands = other;
        // No channels and no samples: the call gives the engine the chance to adopt the new count
        // without touching any audio.
        float* none[] = { nullptr };
        set.e16.process (none, 0, 0, 0, nullptr, 0);
        EXPECT_EQ (set.e16.getNumBands(), 13) << other;
        EXPECT_EQ (set.e16.getFilterBank().numBands.load(), 13);
    }
}

TEST (PercivoAlgorithm, ProcessingNeverAllocatesAndStaysFinite)
{
    AllocationWatch watch;

    for (float rate : { 44100.0f, 96000.0f, 192000.0f })
    {
        EngineSet set;
        ShaperSettings p;
        p.bands = 21;
        p.emphasisPercent = -80.0f;
        auto* engine = set.forBands (p.bands);
        writeSnapshot (set.state, p, rate, true);
        engine->prepare (rate);
        // The first sample after a reset redesigns the bank; that may allocate.
        engine->reset();
        auto in = noise (2, 40000, 0.8f, 3);
        float* first[] = { in[0].data(), in[1].data() };
        engine->process (first, 0, 1, 2, nullptr, 0);

        // Sample 0 has gone through above, outside the watch.
        int position = 1;
        int violations = 0;
        for (int blockSize : { 1, 7, 64, 333, 512, 4096 })
        {
            float* ch[] = { in[0].data() + position, in[1].data() + position };
            // Written outside the watched call, so only what `process` itself allocates is
            // counted.
            writeSnapshot (set.state, p, rate, false);
            violations += watch.run ([&] { engine->process (ch, 0, blockSize, 2, nullptr, 0); });
            position += blockSize;
        }
        EXPECT_EQ (violations, 0) << rate;
        // The blocks were processed in place, so `in` now holds their output.
        for (auto& c : in)
            for (float v : c)
                ASSERT_TRUE (std::isfinite (v));
    }
}

TEST (PercivoAlgorithm, AnEnginePreparedForFewerChannelsSoundsLikeTheWideOneWithSilentExtraChannels)
{
    // Detection is linked across channels by their loudest band value, which silent
    // channels never raise: running only the lanes a layout feeds must change no bit.
    for (const int channels : { 1, 2, 3 })
        for (const int blockSize : { 7, 512 })
        {
            SCOPED_TRACE (testing::Message() << channels << " channels, blocks of " << blockSize);
            ShaperSettings narrow;
            narrow.bands = 23;
            narrow.halfWidth = 3;
            narrow.channels = channels;
            auto wide = narrow;
            wide.channels = 4;

            const auto in = noise (channels, 12000, 0.6f, 11);
            auto widened = in;
            // Adds zero-filled channels up to four; the fed ones stay as they are.
            widened.resize (4, std::vector<float> (in[0].size()));

            EngineSet narrowSet, wideSet;
            const auto narrowOut = render (narrowSet, narrow, in, 48000.0f, blockSize);
            const auto wideOut = render (wideSet, wide, widened, 48000.0f, blockSize);
            // Whole vectors are compared for equality, so a single differing bit in a sample's
            // value fails.
            for (int c = 0; c < channels; ++c)
                EXPECT_EQ (narrowOut[(size_t) c], wideOut[(size_t) c]) << "channel " << c;
            // Two silent outputs would be equal too, so the signal must really have come through.
            EXPECT_GT (maxAbs (narrowOut[0], 8000), 0.1f);
        }
}

TEST (PercivoAlgorithm, SwitchingEmphasisOnRestartsTheFollowersFromSilence)
{
    // The followers start from zero whenever emphasis is switched on again, so a steady
    // tone is briefly taken for an attack: its band gain rises and settles back to unity
    // within the transient length.
    EngineSet set;
    ShaperSettings p;
    p.bands = 4;
    p.channels = 1;
    p.emphasisPercent = 100.0f;
    p.lengthMs = 20.0f;
    Signal in (1, std::vector<float> (48000));
    for (size_t t = 0; t < in[0].size(); ++t)
        in[0][t] = 0.5f * std::sin (2.0f * 3.14159265f * 1000.0f * (float) t / 48000.0f);

    auto* engine = set.forBands (p.bands);
    writeSnapshot (set.state, p, 48000.0f, true);
    engine->prepare (48000.0f);
    float* ch[] = { in[0].data() };
    int position = 0;
    // Works in place from where the last call stopped. It writes the snapshot anew each time,
    // which is how changes to `p` between the calls reach the engine.
    const auto run = [&] (int samples) {
        float* at[] = { ch[0] + position };
        writeSnapshot (set.state, p, 48000.0f, false);
        engine->process (at, 0, samples, 1, nullptr, 0);
        position += samples;
    };
    run (24000);
    // The last 4000 samples of the first half second, well past the latency, give the level to
    // compare with.
    const float steady = maxAbs (in[0], 20000, 24000);

    p.emphasisOn = false;
    // A short stretch with emphasis off; the restart happens at sample 24000 + 256 = 24256.
    run (256);
    p.emphasisOn = true;
    run (4800); // 100 ms
    // The first 16 ms after the restart, inside the 20 ms transient length.
    const float restart = maxAbs (in[0], 24256, 24256 + 48 * 16);
    // From 50 to 100 ms after the restart, when the length has long passed.
    const float settled = maxAbs (in[0], 24256 + 2400, 24256 + 4800);

    EXPECT_GT (restart, steady * 1.5f) << "the restart reads as an attack";
    EXPECT_NEAR (settled, steady, steady * 0.01f);
}

TEST (PercivoAlgorithm, ALayoutDesignedAheadSparesTheAudioThreadARedesignAtTheSwap)
{
    EngineSet set;
    ShaperSettings p;
    p.bands = 6;
    p.emphasisOn = false;
    writeSnapshot (set.state, p, 48000.0f, true);
    set.e8.prepare (48000.0f);

    // The layout moves to 7 bands: designed ahead on the "message thread", then the
    // engine is swapped in (reset) for the block that first carries it.
    p.bands = 7;
    const auto centres = melCentres (7);
    // Has to come before the snapshot and the reset: the reset then finds the kernels for 7 bands
    // ready and requests no redesign.
    set.e8.designAhead (7, centres.data());
    EXPECT_FALSE (set.e4.getFilterBank().numBands.load() == 7) << "an engine that doesn't serve 7 bands is left alone";
    writeSnapshot (set.state, p, 48000.0f, false);
    set.e8.reset();
    EXPECT_FALSE (set.e8.getFilterBank().changeRequested.load());

    // The designed kernels are in use at once: an impulse comes out whole, L later.
    Signal in (2, std::vector<float> (6000, 0.0f));
    in[0][100] = 1.0f;
    float* ch[] = { in[0].data(), in[1].data() };
    // One block of 6000 samples is long enough to hold the impulse at 100 + 3583 = 3683.
    set.e8.process (ch, 0, 6000, 2, nullptr, 0);
    EXPECT_NEAR (in[0][100 + 3583], 1.0f, 1e-5f);

    // Without a design ahead, the swap asks the bank to redesign in its first sample.
    p.bands = 5;
    writeSnapshot (set.state, p, 48000.0f, false);
    set.e8.reset();
    EXPECT_TRUE (set.e8.getFilterBank().changeRequested.load());
}
