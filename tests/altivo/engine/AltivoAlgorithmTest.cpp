/*
 * Runs the whole limiter engine on synthetic signals and checks its reported latencies, its output
 * samples and the meters it fills. Each test builds a shared state first and an engine on top of
 * it, so the state outlives the engine that refers to it. Settings reach the engine through that
 * state: the rig prepares both, and process picks up the current snapshot at the start of a block,
 * which lets a test change the state between blocks. Audio is processed in place, and results are
 * read from the buffers, the engine's getters or the meters in the state.
 */
#include <gtest/gtest.h>

#include "LimiterTestRig.h"

#include "support/AllocationWatch.h"

#include <cmath>
#include <functional>
#include <random>

namespace
{
using EngineFactory = std::function<std::unique_ptr<OrvaneAlgorithm> (AltivoSharedState&)>;

// Pairs each band count with a factory so that one test body can run on engines that are separate
// template instantiations. The list is built on the first call and lives until the program ends,
// so the returned reference stays valid.
const std::vector<std::pair<int, EngineFactory>>& allEngines()
{
    static const std::vector<std::pair<int, EngineFactory>> engines = {
        { 4, makeEngine<4> },   { 8, makeEngine<8> },   { 12, makeEngine<12> }, { 16, makeEngine<16> },
        { 20, makeEngine<20> }, { 24, makeEngine<24> }, { 28, makeEngine<28> },
    };
    return engines;
}

/** Lag (in samples) at which the output correlates best with the input. */
int crossCorrelationLag (const std::vector<float>& in, const std::vector<float>& out, int maxLag)
{
    int best = -1;
    double bestValue = -1.0;
    for (int lag = 0; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        // The sum stops where the shifted index would leave the output, so long lags compare fewer
        // samples. The caller has to leave enough output after the signal for the largest lag.
        for (size_t i = 0; i + (size_t) lag < out.size() && i < in.size(); ++i)
            sum += (double) in[i] * (double) out[i + (size_t) lag];
        // The comparison is strict and signed: among equal sums the shortest lag wins, and an
        // output of inverted polarity does not count as a match. Two silent signals give 0, since
        // a sum of 0 already beats the starting value.
        if (sum > bestValue)
        {
            bestValue = sum;
            best = lag;
        }
    }
    return best;
}
} // namespace

TEST (AltivoAlgorithm, PrepareSetsLatenciesAndRingsForEachRateClass)
{
    struct Case
    {
        float rate;
        int detector, lookAhead, mainBank, detailBank, total, truePeakRing, channelPeakRing, lines;
    };
    // The columns depend on each other. The total is the sum of the four latencies less one: at 48
    // kHz 528 + 480 + 3583 + 895 - 1 = 5485. The true-peak ring is the smallest power of two that
    // holds twice the detector latency, 1056 giving 2048, and the channel ring the same for the
    // look-ahead, 960 giving 1024. The delay line is the power of two above the total. The bank
    // latencies double between 48 and 50 kHz and again between 96 and 100 kHz.
    const Case cases[] = {
        { 22050.0f, 268, 221, 3583, 895, 4966, 1024, 512, 8192 },
        { 44100.0f, 489, 441, 3583, 895, 5407, 1024, 1024, 8192 },
        { 48000.0f, 528, 480, 3583, 895, 5485, 2048, 1024, 8192 },
        { 50000.0f, 548, 500, 7167, 1791, 10005, 2048, 1024, 16384 },
        { 96000.0f, 1008, 960, 7167, 1791, 10925, 2048, 2048, 16384 },
        { 100000.0f, 1048, 1000, 14335, 3583, 19965, 4096, 2048, 32768 },
        { 192000.0f, 1968, 1920, 14335, 3583, 21805, 4096, 4096, 32768 },
    };

    AltivoSharedState state;
    // One engine goes through all the rates, so every preparation also has to replace the sizes
    // left by the one before.
    AltivoAlgorithm<2, 8> engine (state);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        prepareLimiter (state, engine, c.rate, LimiterSettings {});
        EXPECT_EQ (engine.getDetectorLatency(), c.detector);
        EXPECT_EQ (engine.getLookAheadSamples(), c.lookAhead);
        EXPECT_EQ (engine.getMainBankLatency(), c.mainBank);
        EXPECT_EQ (engine.getDetailBankLatency(), c.detailBank);
        EXPECT_EQ (engine.getLatencySamples(), c.total);
        EXPECT_EQ (engine.getTruePeakRingLength(), c.truePeakRing);
        EXPECT_EQ (engine.getChannelPeakRingLength(), c.channelPeakRing);
        EXPECT_EQ (engine.getDelayLineLength(), c.lines);
    }
}

TEST (AltivoAlgorithm, EveryEngineDelaysByItsReportedLatencyWithTruePeakOnOrOff)
{
    const float rate = 44100.0f;
    for (const auto& [bands, factory] : allEngines())
    {
        for (bool truePeak : { false, true })
        {
            SCOPED_TRACE (testing::Message() << bands << " bands, true peak " << truePeak);
            AltivoSharedState state;
            auto engine = factory (state);
            LimiterSettings settings;
            settings.bands = bands;
            settings.truePeak = truePeak;
            // With the ceiling at 0 dB and noise of at most 0.05 the limiter has nothing to
            // reduce, so the output keeps the shape that the correlation looks for.
            settings.ceilingDb = 0.0f;
            prepareLimiter (state, *engine, rate, settings);
            EXPECT_EQ (engine->getLatencySamples(), 5407);

            // A quiet noise burst after the start-up fades have settled.
            const int latency = engine->getLatencySamples();
            const int settle = latency + 3000;
            // Room for the burst to come out whole: it enters at 5407 + 3000 = 8407, leaves from
            // 13814 to 15862, and the signal runs to 16814.
            const int length = settle + latency + 3000;
            std::vector<float> in ((size_t) length, 0.0f);
            std::minstd_rand random (7);
            std::uniform_real_distribution<float> noise (-0.05f, 0.05f);
            for (int i = settle; i < settle + 2048; ++i)
                in[(size_t) i] = noise (random);

            const auto out = runLimiter (state, *engine, rate, settings, { in, in });
            // Both signals are cut at the same sample, which leaves the lag between them unchanged
            // and keeps the start-up out of the correlation.
            const std::vector<float> tail (out[0].begin() + settle, out[0].end());
            const std::vector<float> source (in.begin() + settle, in.end());
            EXPECT_EQ (crossCorrelationLag (source, tail, latency + 200), latency);
        }
    }
}

TEST (AltivoAlgorithm, PrepareClearsTheTruePeakRingsSoNothingFromBeforeTheStopIsReplayed)
{
    const float rate = 48000.0f;
    AltivoSharedState state;
    AltivoAlgorithm<2, 4> engine (state);
    LimiterSettings settings;
    settings.truePeak = true;
    prepareLimiter (state, engine, rate, settings);

    std::minstd_rand random (11);
    std::uniform_real_distribution<float> loud (-1.0f, 1.0f);
    std::vector<float> noise (20000);
    for (auto& v : noise)
        v = loud (random);
    // Fills the rings with full-scale noise; the output is of no interest here.
    runLimiter (state, engine, rate, settings, { noise, noise });

    // Stop, prepare again, swap in: silence must come out as silence, and the output
    // peak meter must not show the old audio's true peaks.
    prepareLimiter (state, engine, rate, settings);
    engine.reset();
    const auto out = runLimiter (state, engine, rate, settings, { std::vector<float> (400), std::vector<float> (400) }, 64);
    for (const auto& ch : out)
        for (float v : ch)
            ASSERT_EQ (v, 0.0f);

    const auto& meter = state.outputPeakMeters[0];
    // Every entry is read, not only the newest, because a stale peak could sit anywhere in the
    // meter's history. An entry that has seen nothing but silence stays at the floor.
    for (int i = 0; i < meter.getLength(); ++i)
        EXPECT_EQ (meter.readEntry (i).maximum, DisplayChannelDB::floorDb) << "entry " << i;
}

TEST (AltivoAlgorithm, ChannelCountsAreClampedToTheLanesTheEngineHolds)
{
    struct Case
    {
        int fromProcessor, expected;
    };
    // This engine holds two lanes, so counts below 1 become 1 and counts above 2 become 2.
    const Case cases[] = { { -1, 1 }, { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 2 }, { 7, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fromProcessor);
        AltivoSharedState state;
        AltivoAlgorithm<2, 8> engine (state);
        LimiterSettings settings;
        settings.bands = 8;
        settings.channels = c.fromProcessor;
        prepareLimiter (state, engine, 44100.0f, settings);
        EXPECT_EQ (engine.getNumChannels(), c.expected);
        // A mono engine gives its unused second lane a weight of 0, which keeps that lane out of
        // the result.
        EXPECT_EQ (engine.getBandWeight (1, 0), c.expected == 2 ? 1.0f : 0.0f);

        // Whatever the engine holds, it touches only the buffers the host hands it.
        std::vector<float> mono (300, 0.25f);
        // The array has a single pointer, so an engine set up for two channels must go by the
        // count passed to process; reaching for a second pointer would read past the array. The
        // stereo call below covers the opposite mismatch, two buffers for an engine that may hold
        // one lane.
        float* one[] = { mono.data() };
        engine.process (one, 0, (int) mono.size(), 1, nullptr, 0);
        std::vector<float> left (300, 0.25f), right (300, -0.25f);
        float* two[] = { left.data(), right.data() };
        engine.process (two, 0, (int) left.size(), 2, nullptr, 0);
        for (float v : left)
            ASSERT_TRUE (std::isfinite (v));
    }
}

TEST (AltivoAlgorithm, ProcessAllocatesNothingAcrossBlockSizesResetsAndSettingChanges)
{
    AltivoSharedState state;
    AltivoAlgorithm<2, 28> engine (state);
    LimiterSettings settings;
    settings.bands = 28;
    prepareLimiter (state, engine, 48000.0f, settings);

    std::minstd_rand random (5);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    // Sized for the largest block in the list, so the buffers themselves are not reallocated
    // during the test.
    std::vector<float> left (2048), right (2048);
    float* channels[] = { left.data(), right.data() };

    AllocationWatch watch;
    // Counts on across the block sizes, 7 × 12 = 84 rounds in all. The settings cycle with the
    // different periods 3, 2, 6, 13 and 5, so their combinations keep changing instead of
    // repeating with each block size.
    int round = 0;
    for (int blockSize : { 512, 1, 7, 64, 0, 2048, 333 })
    {
        for (int repeat = 0; repeat < 12; ++repeat, ++round)
        {
            // Refilled each round because process overwrites it. Peaks of up to 2 lie 6 dB above
            // full scale and give the limiter real work.
            for (auto* ch : { &left, &right })
                for (auto& v : *ch)
                    v = noise (random) * 2.0f;

            settings.truePeak = round % 3 != 0;
            settings.detail = round % 2 == 0;
            settings.ditherChoice = round % 6;
            settings.gainDb = (float) (round % 13);
            writeSnapshot (state, 48000.0f, settings, false);
            state.transientResetPending = round % 5 == 0;

            // Only the engine's own calls run under the watch. Writing the snapshot and filling
            // the buffers stay outside, so whatever they allocate is not counted. The reset falls
            // in the middle of the repeats, with blocks of the same size before and after it.
            watch.run ([&] {
                if (repeat == 6)
                    engine.reset();
                engine.process (channels, 0, blockSize, 2, nullptr, 0);
            });
        }
    }
    EXPECT_EQ (watch.violations(), 0);
}

TEST (AltivoAlgorithm, ResetSilencesTheOutputForOneLatencyThenFadesIn)
{
    const float rate = 44100.0f;
    AltivoSharedState state;
    AltivoAlgorithm<2, 4> engine (state);
    LimiterSettings settings;
    settings.ceilingDb = 0.0f;
    settings.truePeak = false;
    prepareLimiter (state, engine, rate, settings);
    engine.reset();

    const int latency = engine.getLatencySamples();
    std::vector<float> tone ((size_t) (latency + 3000));
    // At 0.05 radians per sample a period is about 126 samples, so the last 200 samples hold at
    // least one full period and their maximum does reach the tone's peak of 0.3.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * (float) std::sin (0.05 * (double) i);
    const auto out = runLimiter (state, engine, rate, settings, { tone, tone });
    // Individual bands ring ahead of the bank's latency; their sum cancels that to
    // rounding, so "silent" here means below -120 dBFS.
    for (int i = 0; i < latency; ++i)
        ASSERT_LT (std::abs (out[0][(size_t) i]), 1e-6f) << i;
    float late = 0.0f;
    for (size_t i = tone.size() - 200; i < tone.size(); ++i)
        late = std::max (late, std::abs (out[0][i]));
    EXPECT_GT (late, 0.25f);
}

TEST (AltivoAlgorithm, BlockSetUpFollowsTheSnapshotEvenForAnEmptyBlock)
{
    AltivoSharedState state;
    AltivoAlgorithm<2, 12> engine (state);
    LimiterSettings settings;
    settings.bands = 12;
    prepareLimiter (state, engine, 48000.0f, settings);

    const float centres[] = { 100.0f, 80.0f, 300.0f, -5.0f, 1000.0f, 2000.0f, 3000.0f, 4000.0f, 5000.0f };
    // Nine bands on an engine built for twelve: a count below the maximum must reach both the
    // engine and its filter bank. The centres are deliberately out of order, with 80 after 100 and
    // -5 after 300.
    state.stageBandLayout (9, centres, 9);
    state.latchBandLayout();
    state.bandCentre[0].live = -20.0f;
    state.bandCentre[0].live = 100.0f;
    state.lookAheadChanged = true;
    state.transientResetPending = true;
    // With no samples to process the null channel array must not be touched, yet the set-up of the
    // block still has to run: it takes in the layout and clears both pending flags.
    engine.process (nullptr, 0, 0, 2, nullptr, 0);

    EXPECT_FALSE (state.lookAheadChanged);
    EXPECT_FALSE (state.transientResetPending);
    EXPECT_EQ (engine.getNumBands(), 9);
    EXPECT_EQ (engine.getFilterBank().numBands.load(), 9);
    // Each centre is held at or above the one before it: 80 is raised to 100 and -5 to 300, while
    // 1000 passes unchanged.
    const float expected[] = { 100.0f, 100.0f, 300.0f, 300.0f, 1000.0f };
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (engine.getFilterBank().bandCentres[(size_t) b].current.load(), expected[b]) << b;
    for (int b = 0; b < 12; ++b)
        EXPECT_EQ (engine.getBandWeight (0, b), 1.0f) << b; // bands above the count keep their weights

    // The counts just outside 9 to 12, the range this engine takes. They are ignored rather than
    // clamped, so the earlier 9 stays in the engine and in its filter bank.
    for (int outOfRange : { 8, 13 })
    {
        state.bandCount.live = outOfRange;
        engine.process (nullptr, 0, 0, 2, nullptr, 0);
        EXPECT_EQ (engine.getNumBands(), 9);
        EXPECT_EQ (engine.getFilterBank().numBands.load(), 9);
    }
}

TEST (AltivoAlgorithm, DitherOnSilenceIsTriangularAndSharedByBothChannels)
{
    const float rate = 48000.0f;
    AltivoSharedState state;
    AltivoAlgorithm<2, 4> engine (state);
    LimiterSettings settings;
    settings.ditherChoice = 3; // 16 bits
    prepareLimiter (state, engine, rate, settings);
    const auto out = runLimiter (state, engine, rate, settings, { std::vector<float> (20000), std::vector<float> (20000) });

    // One step of 16 bits on a scale of -1 to 1 is 2^-15. Two uniform values of at most half a
    // step each cannot add up to more than one step, which is the bound checked for every sample.
    const double step = std::ldexp (1.0, -15);
    double sum = 0.0, squares = 0.0;
    for (size_t i = 0; i < out[0].size(); ++i)
    {
        ASSERT_EQ (out[0][i], out[1][i]);
        ASSERT_LE (std::abs (out[0][i]), step);
        sum += out[0][i];
        squares += (double) out[0][i] * out[0][i];
    }
    const double n = (double) out[0].size();
    // The standard deviation is about 0.41 of a step, so the mean of 20000 independent values
    // scatters by about 0.003 of a step. The tolerance of 0.02 is roughly seven times that.
    EXPECT_NEAR (sum / n, 0.0, step * 0.02);
    // Sum of two uniform values of half-width step / 2: variance step^2 / 6.
    EXPECT_NEAR (squares / n, step * step / 6.0, step * step / 6.0 * 0.05);
}

TEST (AltivoAlgorithm, APreparationStartsTheDitherSequenceAgain)
{
    // A host that keeps its instance across preparations and one that builds a new one
    // for each must render the same dither. A reset or a pause of the dither (below:
    // dither off for a while) continues the sequence instead.
    const float rate = 48000.0f;
    AltivoSharedState state;
    AltivoAlgorithm<2, 4> engine (state);
    LimiterSettings settings;
    settings.ditherChoice = 3; // 16 bits
    const std::vector<std::vector<float>> silence { std::vector<float> (4000), std::vector<float> (4000) };

    prepareLimiter (state, engine, rate, settings);
    const auto first = runLimiter (state, engine, rate, settings, silence);
    const auto next = runLimiter (state, engine, rate, settings, silence);
    EXPECT_NE (first, next) << "the sequence stood still";

    settings.ditherChoice = 0;
    // Audio keeps running with the dither off, so this checks that switching it back on does not
    // restart the sequence.
    runLimiter (state, engine, rate, settings, silence);
    settings.ditherChoice = 3;
    const auto afterAPause = runLimiter (state, engine, rate, settings, silence);
    EXPECT_NE (afterAPause, first);

    prepareLimiter (state, engine, rate, settings);
    // Compared sample for sample: the same settings and the same silence after a new preparation
    // must repeat the first run exactly.
    EXPECT_EQ (runLimiter (state, engine, rate, settings, silence), first);
}

TEST (AltivoAlgorithm, OnlySoloedBandsAreHeard)
{
    const float rate = 48000.0f;
    struct Case
    {
        int soloBand;
        bool heard;
    };
    // Four bands centred on 0 Hz, 40 Hz, 800 Hz and 16 kHz; the tone sits on band 2's centre.
    const Case cases[] = { { -1, true }, { 2, true }, { 0, false }, { 3, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.soloBand);
        AltivoSharedState state;
        AltivoAlgorithm<2, 4> engine (state);
        LimiterSettings settings;
        settings.truePeak = false;
        settings.ceilingDb = 0.0f;
        prepareLimiter (state, engine, rate, settings);

        const int length = engine.getLatencySamples() + 4000;
        std::vector<float> tone ((size_t) length);
        for (int i = 0; i < length; ++i)
            tone[(size_t) i] = 0.25f * (float) std::sin (2.0 * 3.14159265358979 * 800.0 * i / rate);

        auto audio = std::vector<std::vector<float>> { tone, tone };
        for (int start = 0; start < length; start += 256)
        {
            // The snapshot is written anew before every block and the solo gains go on top of it,
            // which is why this test runs its own block loop instead of using the rig's.
            writeSnapshot (state, rate, settings, false);
            if (c.soloBand >= 0)
                for (int b = 0; b < AltivoSharedState::maxBands; ++b)
                    state.bandSoloGain[(size_t) b] = b == c.soloBand ? 1.0f : 0.0f;
            // The blocks are processed in place, so after the loop the input buffers hold the
            // output. The last block is cut to what is left of the signal.
            float* channels[] = { audio[0].data() + start, audio[1].data() + start };
            engine.process (channels, 0, std::min (256, length - start), 2, nullptr, 0);
        }

        float level = 0.0f;
        // A period of the tone is 60 samples, so the last 1000 hold more than sixteen and their
        // maximum is the steady level.
        for (int i = length - 1000; i < length; ++i)
            level = std::max (level, std::abs (audio[0][(size_t) i]));
        if (c.heard)
            EXPECT_NEAR (level, 0.25f, 0.02f);
        else
            EXPECT_LT (level, 0.01f);
    }
}

TEST (AltivoAlgorithm, TransientEmphasisLeavesASteadyToneAloneOnceItsEnvelopesSettle)
{
    const float rate = 48000.0f;
    const int length = 60000;
    std::vector<float> tone ((size_t) length);
    for (int i = 0; i < length; ++i)
        tone[(size_t) i] = 0.5f * (float) std::sin (2.0 * 3.14159265358979 * 800.0 * i / rate);

    std::vector<std::vector<float>> outputs;
    for (bool emphasis : { false, true })
    {
        // Each run gets its own state and engine. The two then differ only in the emphasis switch,
        // and subtracting their outputs shows the effect of the emphasis alone.
        AltivoSharedState state;
        AltivoAlgorithm<2, 4> engine (state);
        LimiterSettings settings;
        settings.truePeak = false;
        settings.transientEmphasis = emphasis;
        prepareLimiter (state, engine, rate, settings);
        outputs.push_back (runLimiter (state, engine, rate, settings, { tone, tone })[0]);
    }

    // Right after the switch both envelopes start from zero: the slow one lags and the
    // bands are briefly raised. Later the fast and slow envelopes agree and the factors
    // are exactly 1.
    float early = 0.0f, late = 0.0f;
    // The window opens shortly after the tone first comes out, the latency at this rate being 5485
    // samples.
    for (int i = 6000; i < 12000; ++i)
        early = std::max (early, std::abs (outputs[1][(size_t) i] - outputs[0][(size_t) i]));
    for (int i = length - 4000; i < length; ++i)
        late = std::max (late, std::abs (outputs[1][(size_t) i] - outputs[0][(size_t) i]));
    // Shows that the emphasis did act. Without this the late check would also pass if the switch
    // had no effect at all.
    EXPECT_GT (early, 0.01f);
    EXPECT_LT (late, 1e-4f);
}

TEST (AltivoAlgorithm, BandMetersFollowTheMeterSwitchAndSelection)
{
    struct Case
    {
        const char* name;
        bool showMeters;
        int meterSelect;
        bool bandValues, holdValues;
    };
    // The band gain meters need the meters shown and view 1 or 2, while the reduction, input and
    // output meters are fed in view 2 only. The last case selects view 2 with the meters hidden,
    // to show that the selection alone is not enough.
    const Case cases[] = {
        { "filter-bank meters", true, 2, true, true },
        { "gain meters", true, 1, true, false },
        { "meters hidden", false, 2, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const float rate = 48000.0f;
        AltivoSharedState state;
        AltivoAlgorithm<2, 4> engine (state);
        LimiterSettings settings;
        settings.truePeak = false;
        settings.showMeters = c.showMeters;
        settings.meterSelect = c.meterSelect;
        prepareLimiter (state, engine, rate, settings);
        // With one sample per entry the newest entry describes the end of the run, when the
        // limiter has settled.
        for (auto* group : { &state.bandGainMeters, &state.bandReductionMeters, &state.bandInputMeters, &state.bandOutputMeters })
            for (auto& channel : *group)
                channel.setSamplesPerEntry (1);
        state.gainReductionMeter.setSamplesPerEntry (1);

        // A loud tone on band 2's centre, so that band limits hard.
        const int length = engine.getLatencySamples() + 6000;
        std::vector<float> tone ((size_t) length);
        for (int i = 0; i < length; ++i)
            tone[(size_t) i] = 3.0f * (float) std::sin (2.0 * 3.14159265358979 * 800.0 * i / rate);
        runLimiter (state, engine, rate, settings, { tone, tone });

        // The write index points at the entry to be filled next, so the newest finished one is
        // just before it.
        const auto newest = [] (const DisplayChannelMutableBase& channel) {
            return channel.readEntry (channel.getWriteIndex() - 1).maximum;
        };

        EXPECT_LT (newest (state.gainReductionMeter), -3.0f); // fed whatever the switches say
        if (c.bandValues)
            EXPECT_LT (newest (state.bandGainMeters[2]), -3.0f);
        else
            EXPECT_EQ (newest (state.bandGainMeters[2]), DisplayChannelDB::floorDb);

        if (c.holdValues)
        {
            EXPECT_LT (newest (state.bandReductionMeters[2]), -3.0f);
            EXPECT_GT (newest (state.bandInputMeters[2]), -20.0f);
            EXPECT_GT (newest (state.bandOutputMeters[2]), -20.0f);
        }
        else
        {
            // A reduction meter that was not fed rests at 0 dB, meaning no reduction, whereas the
            // level meters rest at the floor.
            EXPECT_EQ (newest (state.bandReductionMeters[2]), 0.0f);
            EXPECT_EQ (newest (state.bandInputMeters[2]), DisplayChannelDB::floorDb);
            EXPECT_EQ (newest (state.bandOutputMeters[2]), DisplayChannelDB::floorDb);
        }
        EXPECT_EQ (newest (state.bandTransientMeters[2]), DisplayChannelDB::floorDb); // emphasis off
    }
}
