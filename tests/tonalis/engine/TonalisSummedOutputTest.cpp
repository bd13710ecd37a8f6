// The engine sums the gained bands in the spectrum while nobody needs the band signals and
// no band gain ramps. Its output must stay that of the band-by-band sum on every sample,
// through gain ramps, meter views coming and going and any block size.
#include <gtest/gtest.h>

#include "TonalisEngineRig.h"

#include "support/AllocationWatch.h"

#include <algorithm>
#include <functional>

using namespace tonalistest;

namespace
{
/** Something done to the record before the sample `at` is processed. */
struct Event
{
    int at;
    std::function<void (TonalisSharedState&)> apply;
};

/** Runs the channels in blocks of blockSize, cut at every event so that each event meets
    the same sample whatever the block size. */
template <int N>
void runWithEvents (Rig<N>& rig, std::vector<std::vector<float>>& channels, int blockSize, const std::vector<Event>& events)
{
    const int length = (int) channels[0].size();
    std::array<float*, 4> pointers {};
    std::size_t next = 0;
    int start = 0;
    while (start < length)
    {
        while (next < events.size() && events[next].at <= start)
            events[next++].apply (rig.state);
        int end = std::min (start + blockSize, length);
        if (next < events.size())
            end = std::min (end, events[next].at);
        for (std::size_t c = 0; c < channels.size(); ++c)
            pointers[c] = channels[c].data() + start;
        rig.engine->process (pointers.data(), 0, end - start, (int) channels.size(), nullptr, 0);
        start = end;
    }
}

template <int N> void setSteps (Rig<N>& rig, float sampleRate)
{
    for (auto& gain : rig.state.bandGain)
        gain.step = 499.99997f / sampleRate;
}

std::function<void (TonalisSharedState&)> setTarget (int band, float target)
{
    return [band, target] (TonalisSharedState& s) { s.bandGain[(std::size_t) band].target = target; };
}

std::function<void (TonalisSharedState&)> setMeterViews (int views)
{
    return [views] (TonalisSharedState& s) { s.bandMeterViews.store (views); };
}

float largestDifference (const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b)
{
    float worst = 0.0f;
    for (std::size_t c = 0; c < a.size(); ++c)
        for (std::size_t i = 0; i < a[c].size(); ++i)
            worst = std::max (worst, std::abs (a[c][i] - b[c][i]));
    return worst;
}

/** Full-scale noise, gains from −12 to +12 dB, and a schedule of gain moves: one band
    alone, then all bands together while the first ramp still runs, band meters shown and
    hidden in between (only where `withViews`), and a band automated in steps of 200
    samples, as a host's automation lane moves it, that then rests. */
template <int N> std::vector<Event> schedule (int bands, int latency, bool withViews)
{
    std::vector<Event> events;
    events.push_back ({ 2 * latency, setTarget (bands / 2, 3.0f) });
    events.push_back ({ 2 * latency + 100, [bands] (TonalisSharedState& s) {
                           for (int k = 0; k < bands; ++k)
                               s.bandGain[(std::size_t) k].target = 0.5f + 0.1f * (float) (k % 7);
                       } });
    if (withViews)
        events.push_back ({ 4 * latency, setMeterViews (1) });
    events.push_back ({ 4 * latency + 2000, setTarget (0, 0.25f) });
    if (withViews)
        events.push_back ({ 5 * latency, setMeterViews (0) });
    events.push_back ({ 6 * latency, setTarget (bands - 1, 2.0f) });
    // Steps closer than the hold on a moving band, some so small that the ramp lands in one
    // sample, then a rest long enough for its release.
    for (int step = 0; step < 16; ++step)
        events.push_back ({ 5 * latency + 100 + 200 * step,
                            setTarget (bands / 3, 1.0f + 0.05f * (float) (step / 2) + 0.004f * (float) (step % 2)) });
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.at < b.at; });
    return events;
}

template <int N>
std::vector<std::vector<float>> render (int bands, float rate, int channels, int meterViews, int blockSize, bool withViews,
                                        int hostBlock = 64)
{
    Rig<N> rig (bands, rate, channels, hostBlock);
    std::vector<float> gains;
    for (int k = 0; k < bands; ++k)
        gains.push_back (std::pow (10.0f, (float) ((k * 5) % 25 - 12) / 20.0f));
    rig.setGains (gains);
    setSteps (rig, rate);
    rig.state.bandMeterViews.store (meterViews);

    const int latency = rig.engine->getLatencySamples();
    std::vector<std::vector<float>> io;
    for (int c = 0; c < channels; ++c)
        io.push_back (whiteNoise (8 * latency, 20u + (unsigned) c, 1.0f));
    runWithEvents (rig, io, blockSize, schedule<N> (bands, latency, withViews));
    return io;
}

struct Layout
{
    const char* name;
    std::function<std::vector<std::vector<float>> (int meterViews, int blockSize, bool withViews)> render;
};

const Layout layouts[] = {
    { "26 bands, stereo, 48 kHz", [] (int v, int b, bool w) { return render<28> (26, 48000.0f, 2, v, b, w); } },
    { "5 bands, mono, 96 kHz", [] (int v, int b, bool w) { return render<8> (5, 96000.0f, 1, v, b, w); } },
    // At 96 kHz the full band count sums only where the host's largest block takes the burst
    // of splitting every band at once: from 64 samples on.
    { "26 bands, stereo, 96 kHz, host blocks of 64",
      [] (int v, int b, bool w) { return render<28> (26, 96000.0f, 2, v, b, w, 64); } },
    { "26 bands, stereo, 96 kHz, host blocks of 256",
      [] (int v, int b, bool w) { return render<28> (26, 96000.0f, 2, v, b, w, 256); } },
    { "26 bands, stereo, 96 kHz, host blocks of 512",
      [] (int v, int b, bool w) { return render<28> (26, 96000.0f, 2, v, b, w, 512); } },
    // Shorter host blocks take the split of fewer bands: frames sum part of the bands and
    // give the others blocks of their own.
    { "26 bands, stereo, 96 kHz, host blocks of 32",
      [] (int v, int b, bool w) { return render<28> (26, 96000.0f, 2, v, b, w, 32); } },
    { "26 bands, stereo, 192 kHz, host blocks of 128",
      [] (int v, int b, bool w) { return render<28> (26, 192000.0f, 2, v, b, w, 128); } },
};
} // namespace

TEST (TonalisSummedOutput, StaysWithinMinus100dBFSOfTheBandByBandSumThroughRampsAndMeterViews)
{
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        // Shown band meters keep the engine on the band-by-band sum all along.
        const auto bandByBand = layout.render (1, 256, false);
        const auto summed = layout.render (0, 256, true);
        EXPECT_LT (largestDifference (bandByBand, summed), 1e-5f);

        float peak = 0.0f;
        for (const auto& channel : summed)
            for (float x : channel)
                peak = std::max (peak, std::abs (x));
        EXPECT_GT (peak, 1.0f); // the boosted bands really were heard
    }
}

TEST (TonalisSummedOutput, IsBitIdenticalAcrossBlockSizesAndRuns)
{
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        const auto reference = layout.render (0, 512, true);
        for (int blockSize : { 512, 64, 333, 1 })
        {
            SCOPED_TRACE (blockSize);
            EXPECT_EQ (layout.render (0, blockSize, true), reference);
        }
    }
}

TEST (TonalisSummedOutput, RampsAndReturnsToBandsAllocateNothing)
{
    Rig<28> rig (26, 48000.0f);
    rig.setGains (std::vector<float> (26, 1.5f));
    setSteps (rig, 48000.0f);
    const int latency = rig.engine->getLatencySamples();
    std::vector<std::vector<float>> io { whiteNoise (4 * latency, 30), whiteNoise (4 * latency, 31) };
    rig.run (io, 512);

    // Every gain at once as well, so that the split of the frame in flight is deferred.
    const std::vector<Event> events { { latency, setTarget (3, 0.5f) },
                                      { latency + latency / 2,
                                        [] (TonalisSharedState& s) {
                                            for (int k = 0; k < 26; ++k)
                                                s.bandGain[(std::size_t) k].target = 0.75f;
                                        } },
                                      { 2 * latency, setMeterViews (1) },
                                      { 3 * latency, setTarget (4, 2.0f) } };
    AllocationWatch watch;
    watch.run ([&] { runWithEvents (rig, io, 512, events); });
    EXPECT_EQ (watch.violations(), 0);
}

TEST (TonalisSummedOutput, BandMetersOnceShownReadAsIfTheyHadBeenShownAllAlong)
{
    // A steady sine in each of three bands; after the meters are shown and have settled,
    // every band meter reads what it reads on an engine whose meters were shown throughout.
    const float rate = 48000.0f;
    const auto centres = melCentres (26);
    const auto readMeters = [&] (bool shownFromStart) {
        Rig<28> rig (26, rate);
        std::vector<float> gains;
        for (int k = 0; k < 26; ++k)
            gains.push_back (k % 3 == 0 ? 2.0f : 0.5f);
        rig.setGains (gains);
        for (int c = 0; c < TonalisSharedState::usedBands; ++c)
        {
            rig.state.bandInputChannel[(std::size_t) c]->setSamplesPerEntry (256);
            rig.state.bandOutputChannel[(std::size_t) c]->setSamplesPerEntry (256);
        }
        rig.state.bandMeterViews.store (shownFromStart ? 1 : 0);

        const int length = (int) (3.0f * rate);
        std::vector<float> tone ((std::size_t) length);
        for (int i = 0; i < length; ++i)
            for (int k : { 3, 11, 20 })
                tone[(std::size_t) i] += 0.2f * std::sin (2.0f * 3.14159265f * centres[(std::size_t) k] * (float) i / rate);
        std::vector<std::vector<float>> io { tone, tone };
        runWithEvents (rig, io, 512, { { length / 3, setMeterViews (1) } });

        std::vector<float> levels;
        for (const auto* group : { &rig.state.bandInputChannel, &rig.state.bandOutputChannel })
            for (const auto& channel : *group)
                levels.push_back (channel->readEntry (channel->getWriteIndex() - 1).maximum);
        return levels;
    };

    const auto shownThroughout = readMeters (true);
    const auto shownLater = readMeters (false);
    for (std::size_t i = 0; i < shownThroughout.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_NEAR (shownLater[i], shownThroughout[i], 0.1f);
    }
    // The tones' own bands read well above the floor, so the comparison means something.
    EXPECT_GT (shownThroughout[3], -30.0f);
    EXPECT_GT (shownThroughout[26 + 20], -30.0f);
}
