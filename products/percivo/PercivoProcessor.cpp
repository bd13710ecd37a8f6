#include "PercivoProcessor.h"

#include "core/processor/OrvaneIdentifiers.h"
#include "core/processor/ProductIdentity.h"
#include "presets/OrvanePresetManager.h"

PercivoProcessor::PercivoProcessor() : FilterbankAudioProcessor (thisProduct(), stereoEffectBuses())
{
    createParameters();
    setLegacyRanges();
    createParameterTree();
    runBandEngines (engines);
}

void PercivoProcessor::prepareToPlay (double sampleRate, int)
{
    numChannels = std::max (getTotalNumInputChannels(), getTotalNumOutputChannels());
    rateFactor = rateFactorFor (sampleRate);

    // Audio is stopped: the layout of the parameters is taken over at once.
    takeBandLayoutFromParameters();

    const int bands = getCheckedBandCount();
    sharedState.numBandsApplied = sharedState.numBands = bands;
    for (int b = 0; b < bands; ++b)
        sharedState.bandCentreApplied[(size_t) b] = getCentreSnapshot()[(size_t) b];
    sharedState.bandCentreBlock = sharedState.bandCentreApplied;

    updateParameters (true, false);

    sharedState.numChannels = numChannels;
    sharedState.setMeterSamplesPerEntry (256 * rateFactor);

    const float rate = (float) sampleRate;
    sharedState.inputGainRamp.step = sharedState.outputGainRamp.step = 200.0f * (1.0f / rate);
    sharedState.deltaRamp.step = sharedState.normalRamp.step = 100.0f * (1.0f / rate);

    // The manager's own fade step stays at its construction value: engine switches
    // fade over 480 samples at every rate.
    engines.getManager().prepareAll (rate);

    setLatencySamples (engines.getManager().getLatencySamples());
}

DisplayChannelMutableBase* PercivoProcessor::getDisplayChannel (int index)
{
    return sharedState.getDisplayChannel (index);
}

void PercivoProcessor::filterBankChanged()
{
    // The band check's snapshot is taken whole, never while the audio thread writes it.
    const auto layout = readBandSnapshot();
    if (layout.count < 1)
        return;

    // The engine that will run the new layout designs its kernels now, so that the
    // engine switch that follows never has to design on the audio thread.
    engines.designAhead (layout.count, layout.centres.data());

    sharedState.publishedLayout.publish (layout.count, layout.centres.data(), maxBands);
}
