/*
 * Links the processor, the running engine and the displays through one shared object. Slewed
 * values advance sample by sample, and the steadiness test tells when that stepping can be
 * skipped. Meter indices resolve to display channels held here. A band layout is first staged in
 * bandLayout, then copied into the live values by the audio thread's latch.
 */
#include "AltivoSharedState.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace
{
/** Whether SlewedValue::advance leaves the value as it is: on its target, with a step
    that does not push it off (a NaN step lands on the target too). */
bool isSteady (const SlewedValue& v) noexcept
{
    return v.current == v.target && ! (v.step < 0.0f);
}
} // namespace

AltivoSharedState::AltivoSharedState()
{
    // Solo gains must start at 1: the meter stage multiplies band values by them and ignores bands
    // at or below 0.5 when it looks for the smallest gain.
    bandSoloGain.fill (1.0f);
    bandTime[0] = 1.0f;
    // Until the first stage a latch takes the full bank with every centre at 0 Hz.
    bandLayout.publish (bandCount.live, nullptr, 0);
}

void AltivoSharedState::addFilterBankModule (ModuleDSPBaseClass* module)
{
    // Growing the vector can move its storage, so registering a module while another thread walks
    // the list would break that walk.
    filterBankModules.push_back (module);
}

void AltivoSharedState::stepParameterRamps() noexcept
{
    // Keep this list equal to the one in parameterRampsAreSteady: a value missing there would stop
    // short of its target once the others are steady.
    for (auto* value : { &inputGain, &outputGain, &clipperDrive, &clipperShape, &limiterGain, &ceiling, &clipperCurveSlope,
                         &clipperDetail, &clipperShapeComplement, &deltaMix, &wetMix })
        value->advance();
}

bool AltivoSharedState::parameterRampsAreSteady() const noexcept
{
    bool steady = true;
    for (const auto* value : { &inputGain, &outputGain, &clipperDrive, &clipperShape, &limiterGain, &ceiling, &clipperCurveSlope,
                               &clipperDetail, &clipperShapeComplement, &deltaMix, &wetMix })
        steady = steady && isSteady (*value);
    return steady;
}

DisplayChannelMutableBase* AltivoSharedState::getDisplayChannel (int meterIndex) noexcept
{
    using Channel = AltivoDisplayChannel;
    // Each band run offers 26 of its array's 28 entries, and each level run only the first two,
    // one per channel.
    const DisplayChannelRun<Channel, DisplayChannelDB> runs[] = {
        { Channel::inputPeakHistory, &inputPeakHistory, 1 },
        { Channel::outputPeakHistory, &outputPeakHistory, 1 },
        { Channel::gainReduction, &gainReductionMeter, 1 },
        { Channel::inputPeak, inputPeakMeters.data(), 2 },
        { Channel::outputPeak, outputPeakMeters.data(), 2 },
        { Channel::inputRms, inputRmsMeters.data(), 2 },
        { Channel::outputRms, outputRmsMeters.data(), 2 },
        { Channel::bandGain, bandGainMeters.data(), metredBands },
        { Channel::bandInput, bandInputMeters.data(), metredBands },
        { Channel::bandOutput, bandOutputMeters.data(), metredBands },
        { Channel::bandReduction, bandReductionMeters.data(), metredBands },
        { Channel::bandTransient, bandTransientMeters.data(), metredBands }
    };
    if (auto* channel = findDisplayChannel (runs, meterIndex))
        return channel;
    if (meterIndex == displayChannelIndex (Channel::curveInput))
        return &curveInputMeter;
    if (meterIndex == displayChannelIndex (Channel::curveOutput))
        return &curveOutputMeter;
    return &inputOverCeilingHistory;
}

bool AltivoSharedState::tryStageBandLayout (int count, const float* centres, int numCentres) noexcept
{
    return bandLayout.tryPublish (count, centres, numCentres);
}

void AltivoSharedState::stageBandLayout (int count, const float* centres, int numCentres) noexcept
{
    // The wait has no upper bound, so this must stay off the audio thread.
    while (! tryStageBandLayout (count, centres, numCentres))
        std::this_thread::yield();
}

bool AltivoSharedState::latchBandLayout() noexcept
{
    // Latched ahead of the layout attempt, so this happens even when the call returns false.
    channelCount.latch();

    decltype (bandLayout)::Layout layout;
    if (! bandLayout.tryTake (layout))
        return false;

    // Every centre is copied, including those past the count; 25000 Hz becomes 20000, and -5
    // becomes 0.
    for (size_t b = 0; b < layout.centres.size(); ++b)
        bandCentre[b].live = stagedCentre (layout.centres[b]);
    bandCount.live = layout.count;
    return true;
}
