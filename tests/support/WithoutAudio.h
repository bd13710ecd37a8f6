#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Completes a processor class for tests that exercise everything but audio:
    the audio callbacks do nothing and there is no editor. */
template <typename ProcessorBase> class WithoutAudio : public ProcessorBase
{
public:
    using ProcessorBase::ProcessorBase;

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
};
