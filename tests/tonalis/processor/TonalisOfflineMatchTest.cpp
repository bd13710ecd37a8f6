// Match EQ while the host renders offline: the write-back follows the audio, not the clock.
#include <gtest/gtest.h>

#include "TonalisTestHelpers.h"
#include "support/AllocationWatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace tonalis_test;

namespace
{
constexpr int bandsUnderTest = 12;

/** A processor with Match EQ on from its preparation, rendering offline (as a render tool
    or a host's export runs it), with 12 bands. */
std::unique_ptr<TonalisProcessor> makeOfflineMatch (double sampleRate, int blockSize)
{
    auto p = std::make_unique<TonalisProcessor>();
    set (*p, "numfilters", (float) (bandsUnderTest - 1));
    set (*p, "matcheqactive", 1.0f);
    p->setNonRealtime (true);
    p->setRateAndBufferSizeDetails (sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);
    return p;
}

/** Stereo noise in the main bus and a tilted copy of other noise in the sidechain, fed
    through the processor in blocks of any size from wherever the last call stopped. */
class MatchRender
{
public:
    MatchRender (TonalisProcessor& processor, int totalSamples)
        : p (processor), main (whiteNoise (totalSamples, 21)), reference (whiteNoise (totalSamples, 22)),
          output ((size_t) totalSamples)
    {
        // y[n] = (x[n] + x[n-1]) / 2 falls towards the top: every band asks for its own gain.
        for (size_t i = reference.size(); --i > 0;)
            reference[i] = 0.5f * (reference[i] + reference[i - 1]);
    }

    void run (int numSamples, int blockSize)
    {
        juce::AudioBuffer<float> buffer (4, blockSize);
        juce::MidiBuffer midi;
        const int end = std::min (position + numSamples, (int) main.size());
        while (position < end)
        {
            const int n = std::min (blockSize, end - position);
            buffer.setSize (4, n, false, false, true);
            for (int c = 0; c < 2; ++c)
            {
                buffer.copyFrom (c, 0, main.data() + position, n);
                buffer.copyFrom (2 + c, 0, reference.data() + position, n);
            }
            p.processBlock (buffer, midi);
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, output.data() + position);
            position += n;
        }
    }

    TonalisProcessor& p;
    std::vector<float> main, reference, output;
    int position = 0;
};

/** The band's gain in percent of a 12 dB range that the match asks for at a fade (0 … 1):
    the ratio in dB, limited to the range, as a share of it. */
double expectedPercent (float ratio, double fade)
{
    const double decibels = 20.0 * std::log10 ((double) ratio + 1e-8);
    return 100.0 * fade * std::clamp (decibels, -12.0, 12.0) / 12.0;
}

struct BandGainListener : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}
    int changes = 0;
};
} // namespace

TEST (TonalisOfflineMatch, RendersTheSameBitsAtEveryBlockSize)
{
    constexpr double rate = 48000.0;
    constexpr int length = 120000; // 2.5 s: 50 ticks, half the fade

    std::vector<float> first;
    std::array<float, bandsUnderTest> firstGains {};
    for (int blockSize : { 512, 1, 64, 333, 4096 })
    {
        SCOPED_TRACE ("block size " + juce::String (blockSize));
        auto p = makeOfflineMatch (rate, blockSize);
        MatchRender render (*p, length);
        render.run (length, blockSize);

        std::array<float, bandsUnderTest> gains {};
        for (int b = 0; b < bandsUnderTest; ++b)
            gains[(size_t) b] = get (*p, "scaledbandgain" + juce::String (b));

        if (first.empty())
        {
            first = render.output;
            firstGains = gains;
            // A render in which the match moved nothing would prove nothing.
            EXPECT_GT (std::abs (gains[0]), 5.0f);
            EXPECT_GT (std::abs (gains[0] - gains[(size_t) bandsUnderTest - 1]), 5.0f);
            continue;
        }
        EXPECT_EQ (gains, firstGains);
        EXPECT_EQ (0, std::memcmp (first.data(), render.output.data(), first.size() * sizeof (float)))
            << "the output differs from the render in blocks of 512";
    }
}

TEST (TonalisOfflineMatch, TheCorrectionFadesInOverFiveSecondsOfAudio)
{
    // Ticks fall every 50 ms of audio from the preparation; tick k writes k % of the
    // correction the band's ratio asks for at that sample, the full correction from
    // tick 100 (5.000 s) on, and nothing changes between two ticks.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE ("rate " + juce::String (rate));
        const int tickLength = (int) (rate / 20.0);
        auto p = makeOfflineMatch (rate, 1000);
        MatchRender render (*p, 131 * tickLength + 1);

        const auto fadeAt = [] (int tick) { return std::min (tick / 100.0, 1.0); };
        // The first ticks come before the sidechain has passed the latency: ratios 1.
        for (int tick : { 5, 25, 99, 100, 130 })
        {
            SCOPED_TRACE ("tick " + juce::String (tick));
            render.run ((tick - 1) * tickLength - render.position, 1000);
            const float previousRatio = p->getSharedState().matchRatios[0].load();
            render.run (1, 1000);
            const float previous = get (*p, "scaledbandgain0");
            EXPECT_NEAR (previous, expectedPercent (previousRatio, fadeAt (tick - 1)), 1e-3);

            render.run (tick * tickLength - render.position, 1000);
            EXPECT_EQ (get (*p, "scaledbandgain0"), previous) << "moved between two ticks";
            const float ratio = p->getSharedState().matchRatios[0].load();
            render.run (1, 1000);
            const double expected = expectedPercent (ratio, fadeAt (tick));
            EXPECT_NEAR (get (*p, "scaledbandgain0"), expected, 1e-3);
            EXPECT_GT (std::abs (expected), 0.05) << "a ratio of about 0 dB would prove nothing";
        }
    }
}

TEST (TonalisOfflineMatch, TheTimerLeavesAnOfflineRenderAloneAndTellsTheHostAfterIt)
{
    auto p = makeOfflineMatch (48000.0, 512);
    auto& band = *find (*p, "scaledbandgain0");
    BandGainListener listener;
    band.addListener (&listener);

    MatchRender render (*p, 48000);
    render.run (24000, 512);
    const float written = get (*p, "scaledbandgain0");
    ASSERT_NE (written, 0.0f);
    EXPECT_EQ (listener.changes, 0) << "the audio thread told a listener";

    for (int i = 0; i < 200; ++i)
        p->timerCallback();
    EXPECT_EQ (get (*p, "scaledbandgain0"), written) << "the timer wrote into an offline render";
    EXPECT_EQ (listener.changes, 0);

    // Back in realtime playback the next tick tells the host where the render left it.
    p->setNonRealtime (false);
    p->timerCallback();
    EXPECT_GE (listener.changes, 1);
    band.removeListener (&listener);
}

TEST (TonalisOfflineMatch, InRealtimePlaybackOnlyTheTimerWritesTheBandGains)
{
    auto p = makeOfflineMatch (48000.0, 512);
    p->setNonRealtime (false);
    p->prepareToPlay (48000.0, 512);

    MatchRender render (*p, 48000);
    render.run (48000, 512);
    EXPECT_EQ (get (*p, "scaledbandgain0"), 0.0f);
    p->timerCallback();
    p->timerCallback();
    EXPECT_NE (get (*p, "scaledbandgain0"), 0.0f);
}

TEST (TonalisOfflineMatch, BlocksSplitAtTicksAllocateNothing)
{
    auto p = makeOfflineMatch (48000.0, 4096);
    MatchRender render (*p, 48000);
    render.run (4096, 4096); // the switch's first block

    juce::AudioBuffer<float> buffer (4, 4096);
    juce::MidiBuffer midi;
    for (int c = 0; c < 4; ++c)
        buffer.copyFrom (c, 0, render.main.data(), 4096);
    AllocationWatch watch;
    for (int i = 0; i < 10; ++i)
        watch.run ([&] { p->processBlock (buffer, midi); });
    EXPECT_EQ (watch.violations(), 0);
    EXPECT_NE (get (*p, "scaledbandgain0"), 0.0f) << "the blocks ran no tick";
}

TEST (TonalisOfflineMatch, APreparedAgainInstanceRendersWhatANewOneRenders)
{
    // Some hosts keep the instance across preparations (VST3), others build a new one for
    // each (JUCE's LV2 host): the match analysis must not carry over the stop.
    constexpr int length = 72000;
    auto fresh = makeOfflineMatch (48000.0, 512);
    MatchRender expected (*fresh, length);
    expected.run (length, 512);

    auto reused = makeOfflineMatch (48000.0, 512);
    MatchRender before (*reused, length);
    before.run (20000, 512);
    reused->prepareToPlay (48000.0, 512);
    MatchRender again (*reused, length);
    again.run (length, 512);

    EXPECT_EQ (0, std::memcmp (expected.output.data(), again.output.data(), (size_t) length * sizeof (float)));
}
