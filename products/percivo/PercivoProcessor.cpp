#include "PercivoProcessor.h"

#include "core/processor/OrvaneIdentifiers.h"
#include "core/processor/ProductIdentity.h"
#include "presets/OrvanePresetManager.h"

PercivoProcessor::PercivoProcessor()
    : FilterbankAudioProcessor (thisProduct(), BusesProperties()
                                                   .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                                   .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    createParameters();
    setLegacyRanges();
    createParameterTree();
    runEngines (algorithmManager);

    startTimer (50);
}

PercivoProcessor::~PercivoProcessor()
{
    stopTimer();
}

void PercivoProcessor::prepareToPlay (double sampleRate, int)
{
    numChannels = std::max (getTotalNumInputChannels(), getTotalNumOutputChannels());
    rateFactor = rateFactorFor (sampleRate);

    // Audio is stopped: the layout of the parameters is taken over at once.
    numBands = pendingNumBands = numFiltersParameter->getIndex() + 1;
    numBandsChanged = false;
    for (int b = 0; b < maxBands; ++b)
        centreSnapshot[(size_t) b] = centreParameters[(size_t) b]->getPlainValue();
    publishBandSnapshot();

    sharedState.numBandsApplied = sharedState.numBands = numBands;
    for (int b = 0; b < numBands; ++b)
        sharedState.bandCentreApplied[(size_t) b] = centreSnapshot[(size_t) b];
    sharedState.bandCentreBlock = sharedState.bandCentreApplied;

    updateParameters (true, false);

    sharedState.numChannels = numChannels;
    sharedState.setMeterSamplesPerEntry (256 * rateFactor);

    const float rate = (float) sampleRate;
    sharedState.inputGainRamp.step = sharedState.outputGainRamp.step = 200.0f * (1.0f / rate);
    sharedState.deltaRamp.step = sharedState.normalRamp.step = 100.0f * (1.0f / rate);

    // The manager's own fade step stays at its construction value: engine switches
    // fade over 480 samples at every rate.
    algorithmManager.prepareAll (rate);

    setLatencySamples (algorithmManager.getLatencySamples());
}

DisplayChannelMutableBase* PercivoProcessor::getDisplayChannel (int index)
{
    return sharedState.getDisplayChannel (index);
}

void PercivoProcessor::timerCallback()
{
    // While rendering offline the audio thread applies the changes itself.
    if (! isNonRealtime())
        applyFilterBankChanges();
}

void PercivoProcessor::filterBankChanged()
{
    // The band check's snapshot is taken whole, never while the audio thread writes it.
    const auto layout = readBandSnapshot();
    if (layout.count < 1)
        return;

    // The engine that will run the new layout designs its kernels now, so that the
    // engine switch that follows never has to design on the audio thread.
    engine4.designAhead (layout.count, layout.centres.data());
    engine8.designAhead (layout.count, layout.centres.data());
    engine12.designAhead (layout.count, layout.centres.data());
    engine16.designAhead (layout.count, layout.centres.data());
    engine20.designAhead (layout.count, layout.centres.data());
    engine24.designAhead (layout.count, layout.centres.data());
    engine28.designAhead (layout.count, layout.centres.data());

    sharedState.publishedLayout.publish (layout.count, layout.centres.data(), maxBands);
}

void PercivoProcessor::applyFilterBankChanges()
{
    for (auto* module : sharedState.filterBankModules)
        module->applyParameterChanges();
}
