// The per-block update: parameters in, the engines' record out. Audio thread.
#include "TonalisProcessor.h"

#include "TonalisIds.h"
#include "engine/TonalisGainLaw.h"

#include "core/units/Decibels.h"

#include <cmath>

void TonalisProcessor::updateParameters (bool forced, bool bypassed)
{
    auto& s = sharedState;

    // Band count, centres and solo states; posts (or, offline, applies) a changed layout.
    updateFilterBank (forced);
    takeBandLayout();

    engines.selectEngineForBandCount (s.numBands, forced);

    const bool processing = activeParameter->isOn() && ! bypassed;
    if (processing != s.active || forced)
    {
        s.active = processing;
        s.resetRequested = true;
        resetMeterChannels();
        postProcessingSwitched();
    }

    // The switch first: a render's match tick writes the band gains that the targets
    // below then take, within this same update.
    updateMatchSwitch (forced);
    if (matchTickDue && ! forced && isMatchWriting())
        writeMatchResult (true);

    updateBandGainTargets (forced);

    const auto levels = readLevels();
    if (levels.inputDb != lastInputLevel)
    {
        lastInputLevel = levels.inputDb;
        s.inputGain.target = OrvaneDecibels::toGain (levels.inputDb);
    }

    updateOutputGain (forced, levels);

    s.deltaMix.target = deltaParameter->isOn() ? 1.0f : 0.0f;
    s.directMix.target = 1.0f - s.deltaMix.target;

    s.inputMetersOn = inputMeterEnableParameter->isOn();
    s.outputMetersOn = outputMeterEnableParameter->isOn();
    s.showMeters = showMetersParameter->isOn();
}

void TonalisProcessor::takeBandLayout() noexcept
{
    // The layout accepted on the message thread reaches the engines here, whole; a
    // hand-over caught mid-write is taken at the next block.
    decltype (pendingLayout)::Layout layout;
    if (! pendingLayout.tryTake (layout) || layout.count < 1 || layout.count > maxBands)
        return;

    sharedState.numBands = layout.count;
    for (int b = 0; b < maxBands; ++b)
        sharedState.bandCentre[(size_t) b] = layout.centres[(size_t) b];
}

void TonalisProcessor::updateBandGainTargets (bool) noexcept
{
    auto& s = sharedState;
    const double range = gainRangeParameter->getPlainValue();
    const int bands = juce::jlimit (0, maxBands, getCheckedBandCount());
    double sum = 0.0;

    for (int b = 0; b < TonalisSharedState::maxBands; ++b)
    {
        float target = 0.0f;
        if (b < bands)
        {
            const auto band = (size_t) b;
            target = getSoloGains()[band];
            if (enableBandParameters[band]->isOn())
            {
                auto& law = bandGainLawValues[band];
                const float percentage = bandGainParameters[band]->getPlainValue();
                if (percentage != law.percentage || range != law.range)
                {
                    const double decibels = TonalisGainLaw::bandDecibels (percentage, range);
                    law = { percentage, range, decibels, TonalisGainLaw::bandGain (decibels) };
                }
                sum += s.bandWeights[band].load (std::memory_order_relaxed) * law.decibels;
                target *= law.gain;
            }
        }
        s.bandGain[(size_t) b].target = target;
    }

    bandGainSum = (float) sum;
}

void TonalisProcessor::updateOutputGain (bool forced, const LevelSnapshot& levels) noexcept
{
    auto& s = sharedState;

    if (levels == lastLevels && bandGainSum == lastBandGainSum && ! forced)
        return;

    lastLevels = levels;
    lastBandGainSum = bandGainSum;

    // "Automatic" takes back the mean band gain on the mel axis, so the equaliser
    // changes the tone, not the loudness.
    const float levelDb = levels.appliedOutputDb (-bandGainSum);
    s.outputGain.target = OrvaneDecibels::toGain (levelDb);

    if (forced)
        s.outputGain.current = s.outputGain.target;
}

void TonalisProcessor::updateMatchSwitch (bool forced) noexcept
{
    auto& s = sharedState;
    const bool on = matchActiveParameter->isOn();

    // A forced update (prepare) starts the analysis too, so a switch that is already
    // on when the host prepares (automation at load) measures from the first block.
    if (forced)
    {
        for (auto& ratio : s.matchRatios)
            ratio.store (1.0f, std::memory_order_relaxed);
    }

    if (forced || on != matchEnabled.load (std::memory_order_relaxed))
    {
        matchEnabled.store (on, std::memory_order_relaxed);
        s.matchActive = on;
        s.matchChanged = on;
        matchTicks.store (0, std::memory_order_relaxed);
        samplesSinceMatchSwitch = 0;
    }

    matchAmount.store (matchAmountParameter->getPlainValue(), std::memory_order_relaxed);
}

void TonalisProcessor::resetMeterChannels() noexcept
{
    for (int index = 0; index < numDisplayChannels; ++index)
        static_cast<DisplayChannelDB*> (getDisplayChannel (index))->restartEntry();
}
