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
    bandSoloGain.fill (1.0f);
    bandTime[0] = 1.0f;
}

void AltivoSharedState::addFilterBankModule (ModuleDSPBaseClass* module)
{
    filterBankModules.push_back (module);
}

void AltivoSharedState::stepParameterRamps() noexcept
{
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
    auto sequence = bandLayoutSequence.load (std::memory_order_relaxed);
    if ((sequence & 1u) != 0
        || ! bandLayoutSequence.compare_exchange_strong (sequence, sequence + 1, std::memory_order_acquire,
                                                         std::memory_order_relaxed))
        return false;

    // Orders the odd counter before the data, so a reader that sees any of the new
    // data also sees the counter move.
    std::atomic_thread_fence (std::memory_order_release);

    bandCount.staged.store (count, std::memory_order_relaxed);
    const int n = std::clamp (std::min (count, numCentres), 0, maxBands);
    for (int b = 0; b < n; ++b)
    {
        const float c = centres[b];
        // NaN lands on 0, like any other value below the range.
        bandCentre[(size_t) b].staged.store (c > 0.0f ? std::min (c, 20000.0f) : 0.0f, std::memory_order_relaxed);
    }

    bandLayoutSequence.store (sequence + 2, std::memory_order_release);
    return true;
}

void AltivoSharedState::stageBandLayout (int count, const float* centres, int numCentres) noexcept
{
    while (! tryStageBandLayout (count, centres, numCentres))
        std::this_thread::yield();
}

bool AltivoSharedState::latchBandLayout() noexcept
{
    channelCount.latch();

    const auto before = bandLayoutSequence.load (std::memory_order_acquire);
    if ((before & 1u) != 0)
        return false;

    std::array<float, maxBands> centres;
    for (size_t b = 0; b < centres.size(); ++b)
        centres[b] = bandCentre[b].staged.load (std::memory_order_relaxed);
    const auto count = bandCount.staged.load (std::memory_order_relaxed);

    std::atomic_thread_fence (std::memory_order_acquire);
    if (bandLayoutSequence.load (std::memory_order_relaxed) != before)
        return false;

    for (size_t b = 0; b < centres.size(); ++b)
        bandCentre[b].live = centres[b];
    bandCount.live = count;
    return true;
}
