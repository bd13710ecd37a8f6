/*
 * Renders noise through a whole processor and judges it from outside, by output level, engine
 * choice, match ratios and allocations. The tests set parameters by their string identifiers, let
 * a block or a preparation take them, and then read the audio or the shared state. Steps that
 * belong to the message thread are called by hand, so a test decides exactly when a band count is
 * handed over or a timer tick runs. Noise comes from fixed seeds, which keeps the measured levels
 * repeatable.
 */
#include <gtest/gtest.h>

#include "TonalisTestHelpers.h"
#include "support/AllocationWatch.h"

#include "core/processor/OrvaneIdentifiers.h"

using namespace tonalis_test;

namespace
{
constexpr double rate = 48000.0;

/** Output level (dB) of the steady part of a render against the input delayed by the
    processor's latency, and the largest deviation from that delayed input scaled to it. */
struct Comparison
{
    double levelDb;
    // Relative to the output's energy, so one limit suits every level: -60 dB means the error
    // holds a millionth of the output's power.
    double residualDb;
};

// Both channels get the same input, but only the left one is measured. The input must be longer
// than half a second plus the latency and must not be silent, or the gain has nothing to divide
// by.
Comparison compareWithDelayedInput (TonalisProcessor& p, std::vector<float> input)
{
    std::vector<std::vector<float>> io { input, input };
    render (p, io);
    const auto latency = (size_t) p.getLatencySamples();
    // Skipping half a second leaves out the start of the render, and adding the latency keeps i -
    // latency from going below zero.
    const size_t from = (size_t) rate / 2 + latency, to = input.size();

    double signal = 0.0, output = 0.0;
    for (size_t i = from; i < to; ++i)
    {
        signal += (double) input[i - latency] * input[i - latency];
        output += (double) io[0][i] * io[0][i];
    }
    // A root of energies has no sign, so an inverted output would pass the level check; it shows
    // in the residual instead, at about +6 dB.
    const double gain = std::sqrt (output / signal);
    double residual = 0.0;
    for (size_t i = from; i < to; ++i)
    {
        const double e = io[0][i] - gain * input[i - latency];
        residual += e * e;
    }
    // The tiny term keeps the logarithm finite when the residual is exactly zero; the result is
    // then -300 dB.
    return { 20.0 * std::log10 (gain), 10.0 * std::log10 (residual / output + 1e-30) };
}
} // namespace

TEST (TonalisAudio, OutputLevelModesGiveTheDelayedInputAtTheirLevel)
{
    const struct
    {
        const char* name;
        float bandPercent;
        float outputDb;
        float mode; // 0 Manual, 1 Automatic
        float compensation;
        double expectedDb;
    } cases[] = {
        { "automatic compensation takes every band's +6 dB back", 50.0f, 9.0f, 1.0f, 1.0f, 0.0 },
        { "automatic compensation takes a -9 dB cut back", -75.0f, 0.0f, 1.0f, 1.0f, 0.0 },
        { "automatic without compensation passes the bands' level", 50.0f, 9.0f, 1.0f, 0.0f, 6.0 },
        { "manual sets the output level whatever the compensation", 0.0f, -4.0f, 0.0f, 1.0f, -4.0 },
    };
    const auto input = whiteNoise ((int) rate * 2, 3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = makePrepared (rate);
        for (int b = 0; b < 26; ++b)
            set (*p, "scaledbandgain" + juce::String (b), c.bandPercent);
        // The first and third cases set 9 dB here and expect 0 and 6 dB, which shows that the
        // automatic mode ignores this value.
        set (*p, "outputlevel", c.outputDb);
        set (*p, "outcontrolselector", c.mode);
        set (*p, "outlevelcomp", c.compensation);

        const auto result = compareWithDelayedInput (*p, input);
        EXPECT_NEAR (result.levelDb, c.expectedDb, 0.05);
        EXPECT_LT (result.residualDb, -60.0) << "a flat setting must leave the waveform untouched";
    }
}

TEST (TonalisAudio, BandCountPicksTheSmallestEngineThatHoldsIt)
{
    const struct
    {
        // The parameter counts from zero, so index 3 is 4 bands and still fits engine 0, while
        // index 4 is 5 bands and needs engine 1. The cases sit on both sides of such a step.
        float index;
        int engine;
    } cases[] = { { 0.0f, 0 }, { 3.0f, 0 }, { 4.0f, 1 }, { 8.0f, 2 }, { 20.0f, 5 }, { 24.0f, 6 }, { 25.0f, 6 } };
    for (const auto& c : cases)
    {
        TonalisProcessor p;
        set (p, "numfilters", c.index);
        p.prepareToPlay (rate, 512);
        EXPECT_EQ (p.getAlgorithmManager().getCurrentAlgorithm(), p.getEngine (c.engine)) << c.index + 1 << " bands";
        EXPECT_FALSE (p.getAlgorithmManager().isSwitching()) << "preparing never fades";
        EXPECT_EQ (p.getSharedState().numBands, (int) c.index + 1);
    }
}

TEST (TonalisAudio, ABandCountChangeDuringPlaybackFadesToTheNextEngine)
{
    auto p = makePrepared (rate, 64);
    set (*p, "numfilters", 7.0f);
    // Preparing again makes the engine for 8 bands current at once, so the fade below is the only
    // one in this test.
    p->prepareToPlay (rate, 64);
    ASSERT_EQ (p->getAlgorithmManager().getCurrentAlgorithm(), p->getEngine (1));

    std::vector<std::vector<float>> io { whiteNoise (64, 1), whiteNoise (64, 2) };
    render (*p, io, nullptr, 64);

    // The count reaches the engines through the message thread's hand-over.
    set (*p, "numfilters", 8.0f);
    render (*p, io, nullptr, 64);
    // Stands in for the message thread: called between two blocks, so the next render is the first
    // that can start the switch.
    p->actionListenerCallback (OrvaneIds::numFiltersChangedMessage);
    render (*p, io, nullptr, 64);
    EXPECT_EQ (p->getAlgorithmManager().getPendingAlgorithm(), p->getEngine (2));

    int blocks = 0;
    // The limit of 100 blocks turns a switch that never ends into a failed check instead of a
    // hang.
    while (p->getAlgorithmManager().getCurrentAlgorithm() != p->getEngine (2) && blocks < 100)
    {
        // The render writes its output over io, so each block gets fresh noise rather than the
        // last block's result.
        io = { whiteNoise (64, 1), whiteNoise (64, 2) };
        render (*p, io, nullptr, 64);
        ++blocks;
    }
    // The render before the loop may already have faded one block, hence 64 samples less: at least
    // 416, which takes 7 blocks.
    EXPECT_GE (blocks * 64, 480 - 64) << "the old engine fades out over 480 samples";
    EXPECT_LT (blocks, 100);
    EXPECT_EQ (p->getSharedState().numBands, 9);
}

namespace
{
/** The main signal through y[n] = x[n] + x[n-1]: |H| = 2 cos (pi f / fs), so after the
    match's broadband normalisation (white noise through H has twice the power) the
    lowest band reads 2 / sqrt 2 (+3.01 dB) and higher bands read less and less. */
std::vector<float> tilted (const std::vector<float>& x)
{
    std::vector<float> y (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = x[i] + (i > 0 ? x[i - 1] : 0.0f);
    return y;
}

// The ratios are linear amplitudes, so 2 reads as 6.02 dB.
double ratioDb (TonalisProcessor& p, int band)
{
    return 20.0 * std::log10 (p.getSharedState().matchRatios[(size_t) band].load());
}
} // namespace

TEST (TonalisAudio, TheSidechainDrivesTheMatchAndTheTimerWritesItBack)
{
    auto p = makePrepared (rate);
    set (*p, "numfilters", 11.0f);
    p->prepareToPlay (rate, 512);
    set (*p, "matcheqactive", 1.0f);

    const auto main = whiteNoise ((int) rate * 4, 11);
    const auto reference = tilted (main);
    std::vector<std::vector<float>> io { main, main };
    const std::vector<std::vector<float>> side { reference, reference };
    render (*p, io, &side);

    EXPECT_NEAR (ratioDb (*p, 0), 3.01, 0.5);
    EXPECT_LT (ratioDb (*p, 11), ratioDb (*p, 0) - 3.0); // the top band reaches up to 24 kHz
    for (int b = 1; b < 12; ++b)
        EXPECT_LT (ratioDb (*p, b), ratioDb (*p, b - 1) + 0.2) << "the tilt falls band by band, " << b;

    // This makes 101 calls, because the first tick writes a fade of zero and the full correction
    // arrives with tick 100.
    for (int tick = 0; tick <= 100; ++tick)
        p->timerCallback();
    // The gains are percentages of a 12 dB range, so a ratio of 3.01 dB is written as about 25.1.
    for (int b = 0; b < 12; ++b)
        EXPECT_NEAR (get (*p, "scaledbandgain" + juce::String (b)), 100.0 * std::clamp (ratioDb (*p, b), -12.0, 12.0) / 12.0,
                     0.05)
            << "band " << b;
    EXPECT_FLOAT_EQ (get (*p, "scaledbandgain12"), 0.0f) << "bands beyond the count stay as they are";
}

// With the switch already on, no change from off to on happens during playback, so preparing
// itself has to leave the analysis running.
TEST (TonalisAudio, AMatchSwitchedOnBeforePreparingStillAnalyses)
{
    TonalisProcessor p;
    set (p, "matcheqactive", 1.0f);
    p.prepareToPlay (rate, 512);

    const auto main = whiteNoise ((int) rate, 5);
    const auto reference = tilted (main);
    std::vector<std::vector<float>> io { main, main };
    const std::vector<std::vector<float>> side { reference, reference };
    render (p, io, &side);

    EXPECT_NEAR (ratioDb (p, 0), 3.01, 0.5);
}

TEST (TonalisAudio, SteadyBlocksWithTheMatchRunningAllocateNothing)
{
    auto p = makePrepared (rate);
    set (*p, "matcheqactive", 1.0f);
    std::vector<std::vector<float>> io { whiteNoise (4096, 1), whiteNoise (4096, 2) };
    const std::vector<std::vector<float>> side { whiteNoise (4096, 3), whiteNoise (4096, 4) };
    render (*p, io, &side); // the switch's first block

    // Channels 0 and 1 are the main signal, 2 and 3 the sidechain. The buffer is built ahead of
    // the watched calls so that its own memory is not counted.
    juce::AudioBuffer<float> buffer (4, 512);
    juce::MidiBuffer midi;
    AllocationWatch watch;
    for (int i = 0; i < 50; ++i)
        watch.run ([&] { p->processBlock (buffer, midi); });
    EXPECT_EQ (watch.violations(), 0);
}
