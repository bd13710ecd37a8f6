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

/** Per sample, the band gains as the engine applied them (bandGain[k].current). */
using GainTrack = std::vector<std::array<float, TonalisSharedState::maxBands>>;

/** Runs the channels one sample at a time, the events as runWithEvents() applies them. With
    `record`, the applied gains of every sample are kept there; with `replay`, every band
    gain is steered onto the recorded value of each sample first, so that a run that would
    start a ramp sooner follows the recorded one (a recorded gain is always within one step
    of the one before, so each ramp step lands on it exactly). */
template <int N>
void runSampleBySample (Rig<N>& rig, std::vector<std::vector<float>>& channels, const std::vector<Event>& events,
                        GainTrack* record, const GainTrack* replay)
{
    const int length = (int) channels[0].size();
    std::array<float*, 4> pointers {};
    std::size_t next = 0;
    for (int i = 0; i < length; ++i)
    {
        while (next < events.size() && events[next].at <= i)
            events[next++].apply (rig.state);
        if (replay != nullptr)
            for (int k = 0; k < TonalisSharedState::maxBands; ++k)
                rig.state.bandGain[(std::size_t) k].target = (*replay)[(std::size_t) i][(std::size_t) k];
        for (std::size_t c = 0; c < channels.size(); ++c)
            pointers[c] = channels[c].data() + i;
        rig.engine->process (pointers.data(), 0, 1, (int) channels.size(), nullptr, 0);
        if (record != nullptr)
        {
            record->emplace_back();
            for (int k = 0; k < TonalisSharedState::maxBands; ++k)
                record->back()[(std::size_t) k] = rig.state.bandGain[(std::size_t) k].current;
        }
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

/** What one render is asked for: the block size it is run in, or sample by sample with the
    applied gains recorded or a recorded track replayed. */
struct RenderRun
{
    int meterViews = 0;
    int blockSize = 512;
    bool withViews = true;
    GainTrack* record = nullptr;
    const GainTrack* replay = nullptr;
};

template <int N>
std::vector<std::vector<float>> render (int bands, float rate, int channels, const RenderRun& run, int hostBlock = 64)
{
    const int meterViews = run.meterViews;
    const bool withViews = run.withViews;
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
    const auto events = schedule<N> (bands, latency, withViews);
    if (run.record != nullptr || run.replay != nullptr)
        runSampleBySample (rig, io, events, run.record, run.replay);
    else
        runWithEvents (rig, io, run.blockSize, events);
    return io;
}

struct Layout
{
    const char* name;
    int fftSize;
    std::function<std::vector<std::vector<float>> (const RenderRun&)> render;
};

const Layout layouts[] = {
    { "26 bands, stereo, 48 kHz", 2048, [] (const RenderRun& r) { return render<28> (26, 48000.0f, 2, r); } },
    { "5 bands, mono, 96 kHz", 4096, [] (const RenderRun& r) { return render<8> (5, 96000.0f, 1, r); } },
    // Host blocks from 32 to 512 at 96 kHz and 128 at 192 kHz: blocks too short to split
    // every band at once have the split of a change of every gain spread before its ramps.
    { "26 bands, stereo, 96 kHz, host blocks of 64", 4096,
      [] (const RenderRun& r) { return render<28> (26, 96000.0f, 2, r, 64); } },
    { "26 bands, stereo, 96 kHz, host blocks of 256", 4096,
      [] (const RenderRun& r) { return render<28> (26, 96000.0f, 2, r, 256); } },
    { "26 bands, stereo, 96 kHz, host blocks of 512", 4096,
      [] (const RenderRun& r) { return render<28> (26, 96000.0f, 2, r, 512); } },
    { "26 bands, stereo, 96 kHz, host blocks of 32", 4096,
      [] (const RenderRun& r) { return render<28> (26, 96000.0f, 2, r, 32); } },
    { "26 bands, stereo, 192 kHz, host blocks of 128", 8192,
      [] (const RenderRun& r) { return render<28> (26, 192000.0f, 2, r, 128); } },
};

/** The first sample at which band k's applied gain differs from the one before it at or
    after sample `from`; the track's length if none. */
std::size_t firstMoveOf (const GainTrack& track, int k, std::size_t from)
{
    for (std::size_t i = std::max<std::size_t> (from, 1); i < track.size(); ++i)
        if (track[i][(std::size_t) k] != track[i - 1][(std::size_t) k])
            return i;
    return track.size();
}
} // namespace

TEST (TonalisSummedOutput, StaysWithinMinus100dBFSOfTheBandByBandSumThroughRampsAndMeterViews)
{
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        // Shown band meters keep the engine on the band-by-band sum all along; it follows
        // the gains the summing run applied, ramps that start later included.
        GainTrack applied;
        const auto summed = layout.render ({ 0, 1, true, &applied, nullptr });
        const auto bandByBand = layout.render ({ 1, 1, false, nullptr, &applied });
        EXPECT_LT (largestDifference (bandByBand, summed), 1e-5f);

        float peak = 0.0f;
        for (const auto& channel : summed)
            for (float x : channel)
                peak = std::max (peak, std::abs (x));
        EXPECT_GT (peak, 1.0f); // the boosted bands really were heard
    }
}

TEST (TonalisSummedOutput, ARampStartsAtMostOneFrameLateAndABandMovedAloneOnTime)
{
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        // The band-by-band sum starts every ramp on the sample its target moves.
        GainTrack onTime, summed;
        layout.render ({ 1, 1, false, &onTime, nullptr });
        layout.render ({ 0, 1, false, &summed, nullptr });
        ASSERT_EQ (onTime.size(), summed.size());

        const int bands = layout.name[0] == '5' ? 5 : 26;
        const int latency = layout.fftSize + layout.fftSize / 2 + layout.fftSize / 4 - 1;
        // The schedule's first move: one band alone, then every band 100 samples later, then
        // one band alone again.
        const auto first = (std::size_t) (2 * latency);
        EXPECT_EQ (firstMoveOf (summed, bands / 2, first), first);
        EXPECT_EQ (firstMoveOf (summed, bands - 1, (std::size_t) (6 * latency)), (std::size_t) (6 * latency));
        for (int k = 0; k < bands; ++k)
        {
            if (k == bands / 2)
                continue;
            SCOPED_TRACE (k);
            const auto due = firstMoveOf (onTime, k, first);
            const auto started = firstMoveOf (summed, k, first);
            EXPECT_EQ (due, first + 100);
            EXPECT_GE (started, due);
            EXPECT_LE (started, due + (std::size_t) layout.fftSize);
        }
    }
}

TEST (TonalisSummedOutput, IsBitIdenticalAcrossBlockSizesAndRuns)
{
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        const auto reference = layout.render ({ 0, 512, true });
        for (int blockSize : { 512, 64, 333, 1 })
        {
            SCOPED_TRACE (blockSize);
            EXPECT_EQ (layout.render ({ 0, blockSize, true }), reference);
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
