#include "PercivoProcessor.h"

#include "core/processor/OrvaneIdentifiers.h"
#include "core/processor/OrvaneProcessingEntry.h"
#include "presets/OrvanePresetManager.h"

PercivoProcessor::PercivoProcessor()
    : FilterbankAudioProcessor (ProductInfo::percivo(),
                                BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterTree (*this, &undoManager, "PARAMETERS", createParameterLayout())
{
    setLegacyRanges();

    // A user's default preset replaces the table defaults, and both A/B slots start
    // from it. Excluded parameters are applied too: this is the instance's start.
    if (presetManager != nullptr && presetManager->defaultPreset != nullptr)
    {
        presetManager->setCurrentPreset (presetManager->defaultPreset, false, false);
        presetManager->resetSlots();
    }

    startTimer (50);
}

PercivoProcessor::~PercivoProcessor()
{
    stopTimer();
}

int PercivoProcessor::rateFactorFor (double sampleRate) noexcept
{
    if (sampleRate < 50000.0)
        return 1;
    return sampleRate < 100000.0 ? 2 : 4;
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

void PercivoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBlockInternal (buffer, false);
}

void PercivoProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBlockInternal (buffer, true);
}

void PercivoProcessor::processBlockInternal (juce::AudioBuffer<float>& buffer, bool bypassed)
{
    OrvaneProcessingEntry::processBlock (
        *this, buffer, bypassed, [this] (bool force, bool isBypassed) { updateParameters (force, isBypassed); },
        algorithmManager);
}

juce::AudioProcessorEditor* PercivoProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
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

void PercivoProcessor::applyFilterBankChanges()
{
    for (auto* module : sharedState.filterBankModules)
        module->applyParameterChanges();
}

void PercivoProcessor::assistantVisibilityChanged()
{
    sendActionMessage (OrvaneIds::assistantVisibilityChanged);
}

std::string PercivoProcessor::getDatasetPresets()
{
    return presetManager->getPresetListJson().toStdString();
}

void PercivoProcessor::loadDatasetPreset (const std::string& presetId)
{
    presetManager->loadPresetById (juce::String::fromUTF8 (presetId.c_str()));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PercivoProcessor();
}
