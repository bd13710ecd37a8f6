/*
 * Tests the whole processor the way a host drives it: set parameters, prepare, then pass blocks
 * that are processed in place. Some tests look at the outside, such as parameter ids, latency,
 * saved state and rendered audio; others call the per-block update directly and read the targets
 * it leaves in the shared state. The audio tests let the latency and ramps pass before they read
 * the output wherever the start-up would disturb the result.
 */
#include "FervidaProcessor.h"

#include "support/AllocationWatch.h"
#include "support/ParameterAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <thread>

namespace
{
using parameter_access::find;
using parameter_access::get;
using parameter_access::set;

// Parameters set on the returned processor are changes after prepareToPlay. Tests that need a
// setting in place during preparation build their processor themselves.
std::unique_ptr<FervidaProcessor> makePrepared (double sampleRate, int blockSize = 512)
{
    auto p = std::make_unique<FervidaProcessor>();
    p->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);
    return p;
}

/** Runs an impulse through the processor and returns the index of the output's peak
    after the impulse. */
int measuredDelay (FervidaProcessor& p, int settle)
{
    const int block = 512;
    const int latency = p.getLatencySamples();
    // The two extra blocks leave room after the expected peak. At 44.1 kHz settle is 11456 and
    // latency 1088, so the peak is due at 12544 and the total is 13568.
    const int total = settle + latency + 2 * block;
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    int peakAt = -1;
    float peak = 0.0f;
    for (int start = 0; start < total; start += block)
    {
        // The last call left its output in this buffer, so without the clear it would be fed back
        // in as input.
        buffer.clear();
        if (settle >= start && settle < start + block)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, settle - start, 0.5f);
        p.processBlock (buffer, midi);
        // Samples before the impulse are ignored, and the strict comparison keeps the first of
        // equal peaks. If the output stays silent, peakAt remains -1 and the returned delay is
        // negative, which matches no latency.
        for (int i = 0; i < block; ++i)
            if (start + i >= settle && std::abs (buffer.getSample (0, i)) > peak)
            {
                peak = std::abs (buffer.getSample (0, i));
                peakAt = start + i;
            }
    }
    return peakAt - settle;
}
} // namespace

TEST (FervidaProcessor, HostSeesTwentySixParametersInTableOrder)
{
    FervidaProcessor p;
    const auto& params = p.getParameters();
    // An ASSERT, because the loop below indexes 26 entries and has nothing useful to check if the
    // count is wrong.
    ASSERT_EQ (params.size(), 26);

    const char* ids[] = { "active",
                          "useOGL",
                          "showmeters",
                          "meterbrightness",
                          "colorscheme",
                          "uiscale",
                          "gainlock",
                          "drawcurve",
                          "inputlevel2",
                          "outputlevel2",
                          "outlevelcomp",
                          "outcontrolselector",
                          "clipperdriveactive",
                          "clipperdrive2",
                          "clippershapeactive",
                          "softclip",
                          "clipperdetailactive",
                          "detail",
                          "symmetry",
                          "symmetryactive",
                          "ceiling",
                          "ceilingactive",
                          "antialiasing",
                          "hardlimit",
                          "metertypeselect",
                          "delta" };
    for (int i = 0; i < 26; ++i)
    {
        auto* param = dynamic_cast<OrvaneParameter*> (params[i]);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getParameterID(), juce::String (ids[i]));
        // JUCE uses the version hint to order Audio Unit parameters, so a changed hint can move
        // parameters in hosts that go by position. Only delta has hint 2.
        EXPECT_EQ (param->getVersionHint(), juce::String (ids[i]) == "delta" ? 2 : 1) << ids[i];
    }

    struct Range
    {
        const char* id;
        const char* name;
        float minimum, maximum, defaultValue;
    };
    for (const auto& r :
         { Range { "clipperdrive2", "Clipper Drive", 0, 24, 3 }, Range { "softclip", "Clipper Shape", 0, 100, 0 },
           Range { "detail", "Clipper Detail", 0, 100, 100 }, Range { "symmetry", "Symmetry", -100, 100, 0 },
           Range { "ceiling", "Ceiling", -12, 0, 0 }, Range { "outcontrolselector", "Output Level Control Select", 0, 1, 1 },
           Range { "antialiasing", "Anti-Aliasing", 0, 1, 1 } })
    {
        auto* param = find (p, r.id);
        ASSERT_NE (param, nullptr) << r.id;
        EXPECT_EQ (param->getName (100), juce::String (r.name));
        EXPECT_FLOAT_EQ (param->getNormalisableRange().start, r.minimum) << r.id;
        EXPECT_FLOAT_EQ (param->getNormalisableRange().end, r.maximum) << r.id;
        // getDefaultValue is normalised to 0..1, so it goes through the parameter's own range
        // before it is compared in the user's units.
        EXPECT_NEAR (param->convertFrom0to1 (param->getDefaultValue()), r.defaultValue, 1e-4f) << r.id;
    }
}

TEST (FervidaProcessor, DisplayChannelsAboveTwelveShareTheCurveOutput)
{
    FervidaProcessor p;
    auto* curveOutput = p.getDisplayChannel (9);
    // These compare pointers: an index beyond the table must return the very object that index 9
    // returns, not an equal copy or null.
    EXPECT_EQ (p.getDisplayChannel (13), curveOutput);
    EXPECT_EQ (p.getDisplayChannel (1000), curveOutput);
    EXPECT_NE (p.getDisplayChannel (8), curveOutput);
    EXPECT_NE (p.getDisplayChannel (12), curveOutput);
}

TEST (FervidaProcessor, MeterEntriesAndLatencyFollowTheRate)
{
    struct Case
    {
        double rate;
        int entryLength, latency;
    };
    // The rates sit on both sides of each switch: 48000 still gives 256 and 50000 gives 512, 96000
    // still gives 512 and 100000 gives 1024. In every row the latency equals 192 + 3.5 × the entry
    // length, for example 192 + 896 = 1088.
    for (const auto& c :
         { Case { 44100, 256, 1088 }, Case { 48000, 256, 1088 }, Case { 50000, 512, 1984 }, Case { 88200, 512, 1984 },
           Case { 96000, 512, 1984 }, Case { 100000, 1024, 3776 }, Case { 176400, 1024, 3776 }, Case { 192000, 1024, 3776 } })
    {
        // The latency expected is the same with anti-aliasing off and on, so flipping the switch
        // does not move the track in time.
        for (bool antiAliasing : { false, true })
        {
            FervidaProcessor p;
            // Set before prepareToPlay, because the applied oversampling is read straight after
            // it, with no block processed in between.
            set (p, "antialiasing", antiAliasing ? 1.0f : 0.0f);
            p.setPlayConfigDetails (2, 2, c.rate, 512);
            p.prepareToPlay (c.rate, 512);
            EXPECT_EQ (p.getSharedState().meterEntryLength, c.entryLength) << c.rate;
            EXPECT_EQ (p.getLatencySamples(), c.latency) << c.rate;
            EXPECT_EQ (p.getSharedState().appliedOversampling, antiAliasing ? 2 : 1);
        }
    }
}

TEST (FervidaProcessor, ReportedLatencyIsTheMeasuredDelay)
{
    for (double rate : { 44100.0, 96000.0 })
        for (bool antiAliasing : { false, true })
        {
            FervidaProcessor p;
            set (p, "antialiasing", antiAliasing ? 1.0f : 0.0f);
            // No drive, so the impulse of 0.5 gets no gain ahead of the clipper.
            set (p, "clipperdrive2", 0.0f);
            p.setPlayConfigDetails (2, 2, rate, 512);
            p.prepareToPlay (rate, 512);
            // The impulse waits for three latencies plus 8192 samples, so that the engine's
            // delayed paths are open when it arrives. At 96 kHz that is 3 × 1984 + 8192 = 14144
            // samples.
            EXPECT_EQ (measuredDelay (p, 3 * p.getLatencySamples() + 8192), p.getLatencySamples())
                << rate << (antiAliasing ? " anti-aliased" : "");
        }
}

TEST (FervidaProcessor, PerBlockUpdateConvertsToEngineUnits)
{
    // This is log2(10) / 20, so exp2 (dB × dBToLog2) equals 10^(dB / 20); 12 dB gives about 3.98.
    const float dBToLog2 = 0.1660964f;
    auto p = makePrepared (48000.0);
    auto& s = p->getSharedState();

    set (*p, "clipperdrive2", 18.0f);
    set (*p, "inputlevel2", 6.0f);
    set (*p, "outcontrolselector", 1.0f);
    set (*p, "outlevelcomp", 1.0f);
    set (*p, "softclip", 25.0f);
    p->updateParameters (false, false);
    // The drive is split at 12 dB: of 18 dB, 12 go into the curve and the remaining 6 are a
    // separate gain.
    EXPECT_NEAR (s.curveDrive.target, std::exp2 (12.0f * dBToLog2), 1e-3f);
    EXPECT_NEAR (s.extraDrive.target, std::exp2 (6.0f * dBToLog2), 1e-3f);
    // With the selector at 1 and compensation on, the output takes back the input level and the
    // drive: -(6 + 18) = -24 dB.
    EXPECT_NEAR (s.outputGain.target, std::exp2 (-24.0f * dBToLog2), 1e-4f);
    EXPECT_NEAR (s.shape.target, 0.25f, 1e-6f);
    // The knee shrinks as the shape hardens: 0.01 - 0.01 × 0.25 = 0.0075.
    EXPECT_NEAR (s.detailKnee.target, 0.0075f, 1e-6f);

    set (*p, "outlevelcomp", 0.0f);
    p->updateParameters (false, false);
    EXPECT_NEAR (s.outputGain.target, 1.0f, 1e-5f);

    // With the selector at 0 the output level itself counts, and compensation has no effect
    // although it is switched on again here.
    set (*p, "outcontrolselector", 0.0f);
    set (*p, "outputlevel2", -6.0f);
    set (*p, "outlevelcomp", 1.0f);
    set (*p, "clippershapeactive", 0.0f);
    set (*p, "clipperdriveactive", 0.0f);
    set (*p, "ceilingactive", 0.0f);
    set (*p, "symmetryactive", 0.0f);
    set (*p, "symmetry", -40.0f);
    set (*p, "antialiasing", 0.0f);
    set (*p, "delta", 1.0f);
    p->updateParameters (false, false);
    EXPECT_NEAR (s.outputGain.target, std::exp2 (-6.0f * dBToLog2), 1e-4f);
    // The stored shape is still 25 and the stored drive 18; switching the sections off must give
    // the neutral values, which for shape is fully hard with no knee.
    EXPECT_EQ (s.shape.target, 1.0f);
    EXPECT_EQ (s.detailKnee.target, 0.0f);
    EXPECT_NEAR (s.curveDrive.target, 1.0f, 1e-6f);
    EXPECT_NEAR (s.extraDrive.target, 1.0f, 1e-6f);
    EXPECT_EQ (s.ceiling.target, 1.0f);
    // Symmetry differs from the other sections: its value is still passed on when it is off, and
    // the flag alone tells the engine to leave it out.
    EXPECT_NEAR (s.symmetry.target, -0.4f, 1e-6f);
    EXPECT_FALSE (s.symmetryOn);
    EXPECT_EQ (s.requestedOversampling, 1);
    EXPECT_EQ (s.deltaMix.target, 1.0f);
    EXPECT_EQ (s.wetMix.target, 0.0f);
}

TEST (FervidaProcessor, SwitchingProcessingOffResetsTheMetersOnce)
{
    auto p = makePrepared (48000.0);
    auto& s = p->getSharedState();
    // A planted marker: it survives an update that resets nothing and drops to zero on a reset.
    s.inputPeakBallistics.state[0] = 0.5f;
    p->updateParameters (false, false);
    EXPECT_EQ (s.inputPeakBallistics.state[0], 0.5f); // no change, no reset

    p->updateParameters (false, true); // host bypass
    EXPECT_EQ (s.inputPeakBallistics.state[0], 0.0f);
    EXPECT_FALSE (s.processingActive);

    s.inputPeakBallistics.state[0] = 0.5f;
    // Still bypassed, so nothing has changed. A reset here would mean that the meters are wiped on
    // every block while bypassed.
    p->updateParameters (false, true);
    EXPECT_EQ (s.inputPeakBallistics.state[0], 0.5f);
    p->updateParameters (false, false);
    EXPECT_EQ (s.inputPeakBallistics.state[0], 0.0f);
    EXPECT_TRUE (s.processingActive);
}

TEST (FervidaProcessor, LegacyClipperDriveMapsOntoTheCurrentDrive)
{
    struct Case
    {
        float stored, expectedDb;
    };
    // Both points inside the range fit 12 × stored²: 0.5 gives 3 dB and 1 gives 12 dB. Values
    // outside 0..1 are held at the ends, and NaN becomes 0 dB.
    for (const auto& c : { Case { 0.5f, 3.0f }, Case { 1.0f, 12.0f }, Case { 2.0f, 12.0f }, Case { -1.0f, 0.0f },
                           Case { std::numeric_limits<float>::quiet_NaN(), 0.0f } })
    {
        FervidaProcessor p;
        p.applyLegacyParameter ("clipperdrive", c.stored);
        EXPECT_NEAR (get (p, "clipperdrive2"), c.expectedDb, 1e-3f) << c.stored;
    }

    FervidaProcessor p;
    set (p, "useOGL", 1.0f);
    p.applyLegacyParameter ("meters", 0.0f);
    EXPECT_EQ (get (p, "useOGL"), 0.0f);
    // Passes if the call returns: an id that is not known must be ignored.
    p.applyLegacyParameter ("unknown", 1.0f);
}

TEST (FervidaProcessor, PresetsLeaveDisplayAndListeningSwitchesAlone)
{
    FervidaProcessor p;
    for (const char* id : { "drawcurve", "metertypeselect", "antialiasing", "hardlimit", "delta", "active", "useOGL" })
        EXPECT_TRUE (p.isParameterExcluded (id)) << id;
    for (const char* id : { "clipperdrive2", "softclip", "ceiling", "gainlock" })
        EXPECT_FALSE (p.isParameterExcluded (id)) << id;
}

TEST (FervidaProcessor, HostStateRoundTrip)
{
    FervidaProcessor source;
    // Apart from delta, each value differs from the default checked in the parameter table test,
    // so a restore that did nothing would fail.
    const std::pair<const char*, float> values[] = { { "clipperdrive2", 17.5f },     { "softclip", 33.0f },
                                                     { "symmetry", -25.0f },         { "ceiling", -3.5f },
                                                     { "antialiasing", 0.0f },       { "delta", 1.0f },
                                                     { "outcontrolselector", 0.0f }, { "detail", 42.0f } };
    for (const auto& [id, value] : values)
        set (source, id, value);

    juce::MemoryBlock state;
    source.getStateInformation (state);

    FervidaProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    for (const auto& [id, value] : values)
        EXPECT_NEAR (get (restored, id), value, 1e-3f) << id;
}

TEST (FervidaProcessor, StatesAndPresetsCarryTheProductCodeAndTheFirstBuildsCodeStillReads)
{
    FervidaProcessor p;
    EXPECT_EQ (p.getStateAsVar()["plugin_id"].toString(), "fvd8");
    EXPECT_TRUE (p.getProductInfo().acceptsCode ("fvd8"));
    // The codes accepted are a wider set than the code written: states are saved with fvd8, while
    // frv1 must also be accepted on reading.
    EXPECT_TRUE (p.getProductInfo().acceptsCode ("frv1"));
    EXPECT_FALSE (p.getProductInfo().acceptsCode ("atv8"));
}

TEST (FervidaProcessor, AudioBlocksAllocateNothing)
{
    auto p = makePrepared (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // One watch spans all rounds and counts only what happens inside run, so setting parameters
    // and filling the buffer outside it may allocate.
    AllocationWatch watch;
    for (int round = 0; round < 200; ++round)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (c, i, 0.8f * (float) std::sin (0.05 * (round * 256 + i)));
        // Every 20 rounds the oversampling changes, off at 0, 40 and so on, on at 20, 60 and so
        // on, so the switch itself must also do without allocation.
        if (round % 20 == 0)
            set (*p, "antialiasing", (round / 20) % 2 == 0 ? 0.0f : 1.0f);
        watch.run ([&] {
            // Rounds 3, 10, 17 and so on are bypassed, which puts the change into and out of
            // bypass under the watch too.
            if (round % 7 == 3)
                p->processBlockBypassed (buffer, midi);
            else
                p->processBlock (buffer, midi);
        });
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    }
    EXPECT_EQ (watch.violations(), 0);
}

TEST (FervidaProcessor, SixteenInstancesInParallelRenderWhatEachRendersAlone)
{
    // Each instance has settings of its own (rate, drive, shape) and switches
    // anti-aliasing half-way, on its own thread while the others run; each must give
    // exactly what the same settings give in an instance running alone.
    constexpr int numInstances = 16;
    constexpr int blockSize = 256;
    constexpr int numBlocks = 60;

    // Used for both the parallel and the lone run, so settings, noise and the moment of the switch
    // are the same by construction.
    const auto render = [] (FervidaProcessor& p, int instance) {
        // Together with the parity test for anti-aliasing, any four neighbouring instances cover
        // both rates with both starting states.
        const double rate = instance % 4 < 2 ? 48000.0 : 96000.0;
        set (p, "clipperdrive2", 6.0f + (float) instance);
        set (p, "softclip", 5.0f * (float) instance);
        set (p, "antialiasing", instance % 2 == 0 ? 1.0f : 0.0f);
        p.setPlayConfigDetails (2, 2, rate, blockSize);
        p.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // Seeding with the instance number makes the lone run hear the same noise as the parallel
        // one.
        std::mt19937 random ((unsigned) instance);
        std::uniform_real_distribution<float> noise (-0.7f, 0.7f);
        std::vector<float> output;
        for (int block = 0; block < numBlocks; ++block)
        {
            if (block == numBlocks / 2)
                set (p, "antialiasing", instance % 2 == 0 ? 0.0f : 1.0f);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, noise (random));
            p.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                output.insert (output.end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + blockSize);
        }
        return output;
    };

    std::vector<std::unique_ptr<FervidaProcessor>> processors;
    for (int i = 0; i < numInstances; ++i)
        processors.push_back (std::make_unique<FervidaProcessor>());
    // Sized before the threads start: each thread writes only its own element and the outer vector
    // never reallocates, so no lock is needed.
    std::vector<std::vector<float>> parallel ((size_t) numInstances);
    std::vector<std::thread> threads;
    // i is captured by value; by reference, the threads would read the loop variable while it
    // changes.
    for (int i = 0; i < numInstances; ++i)
        threads.emplace_back ([&, i] { parallel[(size_t) i] = render (*processors[(size_t) i], i); });
    for (auto& t : threads)
        t.join();
    // Gone before the reference runs, so that each of those really is the only processor alive in
    // this test.
    processors.clear();

    for (int i = 0; i < numInstances; ++i)
    {
        FervidaProcessor alone;
        const auto expected = render (alone, i);
        // Exact comparison of all 30720 samples (60 blocks × 2 channels × 256). EXPECT_TRUE keeps
        // a failure from printing both vectors.
        EXPECT_TRUE (parallel[(size_t) i] == expected) << "instance " << i;
        // Rules out two silent renders that agree.
        EXPECT_GT (std::abs (expected.back()), 0.0f) << "instance " << i;
    }
}

// The hard limit promises that no output sample passes the ceiling the user set: held
// exactly (against 10^(dB/20) in double precision), not within a few ulps, at every
// ceiling, drive and rate, with the anti-aliasing's oversampling in the path.
TEST (FervidaProcessor, TheHardLimitHoldsTheCeilingExactlyAtEveryDriveAndRate)
{
    const float ceilings[] = { 0.0f, -0.1f, -1.0f, -3.5f, -6.0f, -12.0f };
    const float drives[] = { 0.0f, 3.0f, 24.0f };
    const double rates[] = { 44100.0, 96000.0, 192000.0 };
    constexpr int block = 512;

    for (double rate : rates)
        for (float drive : drives)
        {
            auto p = makePrepared (rate, block);
            set (*p, "antialiasing", 1.0f);
            set (*p, "hardlimit", 1.0f);
            set (*p, "clipperdrive2", drive);
            // The ceilings are changed on a running processor, from high to low, so after each
            // change the ramp starts above the new ceiling. Samples during that ramp may pass the
            // new value and must not be measured.
            for (float ceilingDb : ceilings)
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, drive " << drive << " dB, ceiling " << ceilingDb << " dB");
                set (*p, "ceiling", ceilingDb);
                // Read back from the parameter, so the bound follows the value the processor holds
                // after its own rounding, not the literal in the table.
                const double ceiling = std::pow (10.0, (double) get (*p, "ceiling") / 20.0);

                // Noise far over the ceiling, so every block has samples held at it; read
                // once the ceiling's ramp and the latency have passed (0.3 s).
                std::mt19937 random (7);
                std::uniform_real_distribution<float> noise (-4.0f, 4.0f);
                juce::AudioBuffer<float> buffer (2, block);
                juce::MidiBuffer midi;
                double peak = 0.0;
                for (int start = 0; start < (int) (0.55 * rate); start += block)
                {
                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < block; ++i)
                            buffer.setSample (c, i, noise (random));
                    p->processBlock (buffer, midi);
                    // At 44.1 kHz reading starts with the block at 13312, the first at or after
                    // sample 13230, and the last 22 of 48 blocks count.
                    if (start >= (int) (0.3 * rate))
                        for (int c = 0; c < 2; ++c)
                            for (int i = 0; i < block; ++i)
                                peak = std::max (peak, (double) std::abs (buffer.getSample (c, i)));
                }
                EXPECT_LE (peak, ceiling);
                EXPECT_GT (peak, 0.9 * ceiling); // the limit was reached, not merely kept clear of
            }
        }
}
