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
    const BandPreparation preparing { *this };

    numChannels = std::max (getTotalNumInputChannels(), getTotalNumOutputChannels());
    rateFactor = rateFactorFor (sampleRate);

    // Audio is stopped: the forced update publishes the layout of the parameters and
    // takes it into the block values at once.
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
    handOverBandLayout (sharedState.publishedLayout, engines);
}
