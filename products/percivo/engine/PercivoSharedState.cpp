#include "PercivoSharedState.h"

PercivoSharedState::PercivoSharedState()
{
    bandEmphasisGain.set (BandValues {});
    BandValues ones;
    ones.fill (1.0f);
    bandSoloGain.set (ones);
}

void PercivoSharedState::addFilterBankModule (ModuleDSPBaseClass* module)
{
    filterBankModules.push_back (module);
}

DisplayChannelMutableBase* PercivoSharedState::getDisplayChannel (int index) noexcept
{
    if (index >= 0 && index < 8)
    {
        std::array<DisplayChannelDB, numLaneMeters>* groups[] = { &inputPeakMeter, &outputPeakMeter, &inputRmsMeter,
                                                                  &outputRmsMeter };
        return &(*groups[index / 2])[(size_t) (index % 2)];
    }
    if (index >= 8 && index < 8 + maxBands)
        return &bandAppliedGainMeter[(size_t) (index - 8)];
    if (index >= 8 + maxBands && index < 8 + 2 * maxBands)
        return &bandGainMeter[(size_t) (index - 8 - maxBands)];
    return &inputPeakMeter[0];
}

void PercivoSharedState::resetMeterChannels() noexcept
{
    metersResetPending = true;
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
    BandLayoutExchange<maxBands>::Layout layout;
    if (! publishedLayout.tryRead (layout) || layout.count < 1)
        return;

    numBandsApplied = layout.count;
    const int n = std::min (layout.count, maxBands);
    for (int b = 0; b < n; ++b)
        bandCentreApplied[(size_t) b] = layout.centres[(size_t) b];
}

void PercivoSharedState::commitTargets() noexcept
{
    emphasisLimit.commit();
    emphasisScale.commit();
    neighbourWindowSize.commit();
    mix.commit();
    neighbourFirstOffset.commit();
    neighbourLastOffset.commit();
    neighbourFullBegin.commit();
    neighbourFullEnd.commit();
    bandEmphasisGain.commit();
    bandSoloGain.commit();
    bandAttackTime.commit();
    bandReleaseTime.commit();
    bandLengthTime.commit();
    bandHoldTime.commit();
}
