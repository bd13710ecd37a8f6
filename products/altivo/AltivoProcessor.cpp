#include "AltivoProcessor.h"

#include "AltivoIds.h"

#include "core/processor/OrvaneIdentifiers.h"
#include "core/processor/ProductIdentity.h"
#include "presets/OrvanePresetManager.h"

#include <memory>

AltivoProcessor::AltivoProcessor() : FilterbankAudioProcessor (thisProduct(), stereoEffectBuses())
{
    createParameters();
    setLegacyRanges();
    createParameterTree();
    runBandEngines (engines);
}

void AltivoProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    juce::ignoreUnused (maximumExpectedSamplesPerBlock);
    const BandPreparation preparing { *this };

    numChannels = std::max (getTotalNumInputChannels(), getTotalNumOutputChannels());
    rateFactor = rateFactorFor (sampleRate);

    // Audio is stopped: the forced update stages and latches the layout at once, and
    // the channel count is taken over with it.
    updateParameters (true, false);
    sharedState.channelCount.set (numChannels);

    const int samplesPerEntry = 256 * rateFactor;
    for (auto* channel : { &sharedState.inputOverCeilingHistory, &sharedState.inputPeakHistory, &sharedState.outputPeakHistory })
        channel->setSamplesPerEntry (samplesPerEntry);
    for (auto* group : { &sharedState.inputPeakMeters, &sharedState.outputPeakMeters, &sharedState.inputRmsMeters,
                         &sharedState.outputRmsMeters })
        for (size_t c = 0; c < 2; ++c)
            (*group)[c].setSamplesPerEntry (samplesPerEntry);
    for (auto* group : { &sharedState.bandGainMeters, &sharedState.bandTransientMeters })
        for (auto& channel : *group)
            channel.setSamplesPerEntry (samplesPerEntry);

    sharedState.bandLookAhead.fill (0);
    sharedState.publishedBandLookAhead.fill (0);
    sharedState.bandMeterDelay.fill (0);

    const float step = (float) (100.0 / sampleRate);
    for (auto* ramp :
         { &sharedState.inputGain, &sharedState.outputGain, &sharedState.clipperDrive, &sharedState.clipperShape,
           &sharedState.limiterGain, &sharedState.ceiling, &sharedState.clipperCurveSlope, &sharedState.clipperDetail,
           &sharedState.clipperShapeComplement, &sharedState.deltaMix, &sharedState.wetMix })
        ramp->step = step;

    // The manager's own fade step stays at its construction value: engine switches
    // fade over 480 samples at every rate.
    engines.getManager().prepareAll ((float) sampleRate);

    // Audio is stopped: let the banks take the layout over now, so the first block
    // does not start with a cross-fade from the layout of an earlier preparation.
    engines.applyPendingRedesigns();

    const int latency = engines.getManager().getLatencySamples();
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

DisplayChannelMutableBase* AltivoProcessor::getDisplayChannel (int index)
{
    return sharedState.getDisplayChannel (index);
}

void AltivoProcessor::filterBankChanged()
{
    handOverBandLayout (sharedState.bandLayout, engines);
}
