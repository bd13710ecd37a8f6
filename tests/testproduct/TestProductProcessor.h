#pragma once

#include "core/processor/FilterbankAudioProcessor.h"

/** A minimal product on the framework, to prove the processor layers load and run
    in real hosts: the base and band parameters, audio passed straight through. Hosts get
    it as a HostedProcessor (the generated createPluginFilter). */
class TestProductProcessor : public FilterbankAudioProcessor
{
public:
    TestProductProcessor();

    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    /** Audio thread: takes the band snapshot and passes the audio through. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** Audio thread: JUCE's own bypass, as the product has no engines to keep running. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using FilterbankAudioProcessor::processBlock;
    using FilterbankAudioProcessor::processBlockBypassed;

    void filterBankChanged() override {}
};
