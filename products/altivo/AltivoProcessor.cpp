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

    // The message thread's band hand-overs stage layouts too.
    const juce::ScopedLock lock (stateLock);

    numChannels = std::max (getTotalNumInputChannels(), getTotalNumOutputChannels());
    rateFactor = rateFactorFor (sampleRate);

    takeBandLayoutFromParameters();

    // Audio is stopped: stage and take over the layout and channel count at once.
    sharedState.channelCount.staged.store (numChannels);
    filterBankChanged();
    sharedState.latchBandLayout();

    updateParameters (true, false);

    sharedState.channelCount.staged.store (numChannels);
    sharedState.channelCount.live = numChannels;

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
    // Runs on the message thread, or on the audio thread while rendering offline or
    // preparing; the shared state's staging never blocks the audio thread.
    const auto layout = readBandSnapshot();

    // A count that another engine serves: that engine designs its kernels first, and
    // only then is the layout staged, so the audio thread finds the engine ready when
    // it switches and never waits for a design (on a loaded machine the timer's
    // design can come many blocks late). Within one engine the timer redesigns as
    // before, with the bank's own cross-fade.
    const int staged = sharedState.getStagedBandCount();
    if (engines.engineForBandCount (layout.count) != engines.engineForBandCount (staged))
        engines.designAhead (layout.count, layout.centres.data());

    sharedState.stageBandLayout (layout.count, layout.centres.data(), maxBands);
}
