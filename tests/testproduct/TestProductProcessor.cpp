/*
 * Puts a mono or stereo pass-through processor on the filterbank base. The constructor creates the
 * band parameters and then the parameter tree; prepareToPlay() takes the band layout from those
 * parameters before it updates the filter bank, and processBlock() updates it again ahead of the
 * audio.
 */
#include "TestProductProcessor.h"

#include "core/processor/InputSampleGuard.h"
#include "core/processor/ProductIdentity.h"

TestProductProcessor::TestProductProcessor()
    : FilterbankAudioProcessor (thisProduct(), BusesProperties()
                                                   .withInput ("Input", juce::AudioChannelSet::stereo())
                                                   .withOutput ("Output", juce::AudioChannelSet::stereo()))
{
    // The last two texts are prefixes whose trailing space matters: hosts are expected to show
    // "Band Center 1".
    createBandParameters (8, "Number of Bands", "Band Center ", "Band Solo ");
    createParameterTree();
}

void TestProductProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    OrvaneAudioProcessor::addParameters (layout);
    FilterbankAudioProcessor::addParameters (layout);
}

bool TestProductProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    // Input and output must match, so mono in with stereo out is refused.
    return in == layouts.getMainOutputChannelSet()
           && (in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo());
}

void TestProductProcessor::prepareToPlay (double, int)
{
    takeBandLayoutFromParameters();
    updateFilterBank (true);
}

void TestProductProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    updateFilterBank (false);

    // Channels beyond the inputs may hold leftover data and would otherwise be heard; with equal
    // channel counts the loop does nothing.
    for (auto ch = getTotalNumInputChannels(); ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    // It passes its input through, so it takes the products' guard against bad samples.
    InputSampleGuard::sanitise (buffer.getArrayOfWritePointers(),
                                juce::jmin (getTotalNumInputChannels(), buffer.getNumChannels()), buffer.getNumSamples());
}

void TestProductProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::AudioProcessor::processBlockBypassed (buffer, midi);
}
