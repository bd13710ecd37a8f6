/*
 * Builds the processor's parameters, prepares the engine for a sample rate and runs each audio
 * block through it. Parameter values reach the engine only through the shared state, which
 * updateParameters fills: once, forced, in prepareToPlay and then at the start of every block.
 * Normal and bypassed blocks take the same path and differ in one flag.
 */
#include "FervidaProcessor.h"

#include "core/processor/OrvaneIdentifiers.h"
#include "core/processor/OrvaneProcessingEntry.h"
#include "core/processor/ProductIdentity.h"
#include "presets/OrvanePresetManager.h"

FervidaProcessor::FervidaProcessor() : OrvaneAudioProcessor (thisProduct(), stereoEffectBuses())
{
    // The legacy ranges are copied from the parameters, so those come first. The tree comes last
    // because it takes them over.
    createParameters();
    setLegacyRanges();
    createParameterTree();
}

void FervidaProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    juce::ignoreUnused (maximumExpectedSamplesPerBlock);

    const auto* input = getBus (true, 0);
    const auto* output = getBus (false, 0);
    // A missing bus counts as 0 channels and the larger side wins: mono in and stereo out gives 2.
    numChannels =
        std::max (input != nullptr ? input->getNumberOfChannels() : 0, output != nullptr ? output->getNumberOfChannels() : 0);
    engine.setNumChannels (numChannels); // other counts keep the engine's previous one

    sharedState.meterEntryLength = FervidaSharedState::meterEntryLengthFor (sampleRate);
    // Forcing recomputes the gains even when no setting changed, clears the meters and snaps the
    // ramps, so playback starts at the set values instead of gliding to them.
    updateParameters (true, false);
    engine.prepareToPlay ((float) sampleRate);
    sharedState.setRampRate (sampleRate);

    const auto rate = (float) sampleRate;
    sharedState.inputPeakBallistics.setTimes (rate, { 1e-6f, 1e-6f, 0.3f, 0.3f });
    sharedState.outputPeakBallistics.setTimes (rate, { 1e-6f, 1e-6f, 0.3f, 0.3f });
    sharedState.gainReductionBallistics.setTimes (rate, { 0.0f, 0.0f, 0.3f, 0.3f });
    sharedState.inputRmsBallistics.setTimes (rate, { 1.0f, 1.0f, 1.0f, 1.0f });
    sharedState.outputRmsBallistics.setTimes (rate, { 1.0f, 1.0f, 1.0f, 1.0f });

    sharedState.setMeterEntryLength (sharedState.meterEntryLength);

    const int latency = engine.getLatencySamples();
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void FervidaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBlockInternal (buffer, false);
}

void FervidaProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBlockInternal (buffer, true);
}

void FervidaProcessor::processBlockInternal (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    const ScopedFlushDenormalsToZero floatingPointMode;

    const int numSamples = buffer.getNumSamples();
    // Output channels without an input can hold leftover data. With mono in and stereo out,
    // channel 1 is cleared.
    for (int c = getTotalNumInputChannels(); c < getTotalNumOutputChannels() && c < buffer.getNumChannels(); ++c)
        buffer.clear (c, 0, numSamples);

    // Runs before the engine so that this block already uses the current values and bypass state.
    updateParameters (false, bypassed);

    // Never more channels than the buffer holds; the engine processes at most two.
    float* channels[2] {};
    const int usedChannels = std::min (buffer.getNumChannels(), 2);
    for (int c = 0; c < usedChannels; ++c)
        channels[c] = buffer.getWritePointer (c);
    InputSampleGuard::sanitise (channels, usedChannels, numSamples);
    engine.process (channels, 0, numSamples, usedChannels, nullptr, 0);
}

DisplayChannelMutableBase* FervidaProcessor::getDisplayChannel (int index)
{
    return sharedState.getDisplayChannel (index);
}
