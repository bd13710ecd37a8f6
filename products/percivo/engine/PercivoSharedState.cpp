/*
 * Moves parameters, band layout and meter data between the processor and the engines. Held-back
 * values take two steps: the update stages them, as stageNeighbourWindow does for the averaging
 * window, and commitTargets makes them current together. The layout takes its own path, from
 * publishedLayout into the applied centres. Meter calls fan out over the lane and band channel
 * groups.
 */
#include "PercivoSharedState.h"

#include <algorithm>

PercivoSharedState::PercivoSharedState()
{
    // Emphasis starts at 0 and solo at 1 in all 28 padded entries, so no band starts with a solo
    // weight of zero.
    bandEmphasisGain.set (BandValues {});
    BandValues ones;
    ones.fill (1.0f);
    bandSoloGain.set (ones);
}

void PercivoSharedState::addFilterBankModule (ModuleDSPBaseClass* module)
{
    // The list keeps the order of the calls, so its ascending band count depends on the engines
    // being constructed in that order.
    filterBankModules.push_back (module);
}

DisplayChannelMutableBase* PercivoSharedState::getDisplayChannel (int index) noexcept
{
    using Channel = PercivoDisplayChannel;
    // Each run's length must match its array, since the search hands out pointers into it.
    const DisplayChannelRun<Channel, DisplayChannelDB> runs[] = { { Channel::inputPeak, inputPeakMeter.data(), numLaneMeters },
                                                                  { Channel::outputPeak, outputPeakMeter.data(), numLaneMeters },
                                                                  { Channel::inputRms, inputRmsMeter.data(), numLaneMeters },
                                                                  { Channel::outputRms, outputRmsMeter.data(), numLaneMeters },
                                                                  { Channel::bandAppliedGain, bandAppliedGainMeter.data(),
                                                                    maxBands },
                                                                  { Channel::bandGain, bandGainMeter.data(), maxBands } };
    if (auto* channel = findDisplayChannel (runs, index))
        return channel;
    return &inputPeakMeter[0];
}

void PercivoSharedState::resetMeterChannels() noexcept
{
    // The channels hold only display entries; the meter followers live in the engine, so this flag
    // passes the request on to it.
    metersResetPending = true;
    // Lane and band groups need separate loops because their array sizes make them different
    // types.
    for (auto* group : { &inputPeakMeter, &inputRmsMeter, &outputPeakMeter, &outputRmsMeter })
        for (auto& channel : *group)
            channel.restartEntry();
    for (auto* group : { &bandAppliedGainMeter, &bandGainMeter })
        for (auto& channel : *group)
            channel.restartEntry();
}

void PercivoSharedState::setMeterSamplesPerEntry (int samplesPerEntry) noexcept
{
    for (auto* group : { &inputPeakMeter, &inputRmsMeter, &outputPeakMeter, &outputRmsMeter })
        for (auto& channel : *group)
            channel.setSamplesPerEntry (samplesPerEntry);
    for (auto* group : { &bandAppliedGainMeter, &bandGainMeter })
        for (auto& channel : *group)
            channel.setSamplesPerEntry (samplesPerEntry);
}

void PercivoSharedState::takePublishedLayout() noexcept
{
    decltype (publishedLayout)::Layout layout;
    // An empty layout is refused like a failed take, so the last usable count and centres stay
    // together.
    if (! publishedLayout.tryTake (layout) || layout.count < 1)
        return;

    numBandsApplied = layout.count;
    const int n = std::min (layout.count, maxBands);
    // Entries from the count upwards keep older centres: going from 26 bands to 10 leaves 10 to 25
    // stale.
    for (int b = 0; b < n; ++b)
        bandCentreApplied[(size_t) b] = layout.centres[(size_t) b];
}

void PercivoSharedState::commitTargets() noexcept
{
    // The window's size, offsets and full range must be latched in the same call, or an engine
    // would average with a size from another window.
    emphasisLimit.latch();
    emphasisScale.latch();
    neighbourWindowSize.latch();
    mix.latch();
    neighbourFirstOffset.latch();
    neighbourLastOffset.latch();
    neighbourFullBegin.latch();
    neighbourFullEnd.latch();
    bandEmphasisGain.latch();
    bandSoloGain.latch();
    bandAttackTime.latch();
    bandReleaseTime.latch();
    bandLengthTime.latch();
    bandHoldTime.latch();
}

void PercivoSharedState::stageNeighbourWindow (int halfWidth, int bandCount) noexcept
{
    const auto window = NeighbourWindow::of (halfWidth, bandCount);
    neighbourFirstOffset.staged = window.lowOffset;
    neighbourLastOffset.staged = window.highOffset;
    // A window of width 9 over 4 bands is staged as 4.
    neighbourWindowSize.staged = (float) std::min (window.width, bandCount);
    neighbourFullBegin.staged = window.firstBand;
    neighbourFullEnd.staged = window.endBand;
}
