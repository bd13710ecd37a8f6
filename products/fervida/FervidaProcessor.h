#pragma once

#include "engine/FervidaAlgorithm.h"
#include "engine/FervidaSharedState.h"

#include "core/processor/OrvaneAudioProcessor.h"

/** The saturator plug-in's processor: 26 parameters, one clipper engine and the shared
    state it reads, and the per-block update that turns parameter values into the engine's
    units.

    Threads: construction, state and preset operations on the message thread (nothing to
    poll: the engine's band splits redesign themselves);
    prepareToPlay on the host's thread with audio stopped; processBlock and
    processBlockBypassed on the audio thread, which allocates nothing, takes no lock and
    sends no message. */
class FervidaProcessor : public OrvaneAudioProcessor
{
public:
    FervidaProcessor();

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    /** Audio thread. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** Audio thread: the engine keeps running and fades to the latency-aligned dry input. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using OrvaneAudioProcessor::processBlock;
    using OrvaneAudioProcessor::processBlockBypassed;

    /** The saturator's own editor (editor/FervidaEditor.h), opened by the definition the
        build generates. Message thread. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    /** Meter channel by index (0 … 12; others give the curve-output channel); never null. */
    DisplayChannelMutableBase* getDisplayChannel (int index) override;
    /** Audio channel offset of a named meter channel; never null. Any thread. */
    DisplayChannelMutableBase* getDisplayChannel (FervidaDisplayChannel first, int offset = 0)
    {
        return getDisplayChannel (displayChannelIndex (first, offset));
    }

    //==============================================================================
    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override;
    bool isParameterExcluded (const juce::String& identifier) override;
    /** Leaves "Use OpenGL" alone: a restored state never resets the rendering choice. */
    void resetParameterToDefault (juce::RangedAudioParameter& parameter, const juce::var& currentState,
                                  const juce::var& incomingState, bool skipExcluded) override;
    /** Maps values stored under older identifiers ("clipperdrive", "meters"). */
    void applyLegacyParameter (const juce::String& identifier, float value) override;

    //==============================================================================
    /** Turns the parameters into the engine's snapshot. Audio thread (and once, forced,
        from prepareToPlay). */
    void updateParameters (bool forceReset, bool bypassed) noexcept;

    FervidaSharedState& getSharedState() noexcept { return sharedState; }
    FervidaAlgorithm& getEngine() noexcept { return engine; }

    //==============================================================================
    // Parameters, owned by the processor's parameter list once the tree is built.
    OrvaneParameterBool* gainLockParameter = nullptr;
    OrvaneParameterBool* drawCurveParameter = nullptr;
    OrvaneParameterBool* clipperDriveActiveParameter = nullptr;
    OrvaneParameterFloat* clipperDriveParameter = nullptr;
    OrvaneParameterBool* clipperShapeActiveParameter = nullptr;
    OrvaneParameterFloat* clipperShapeParameter = nullptr;
    OrvaneParameterBool* clipperDetailActiveParameter = nullptr;
    OrvaneParameterFloat* detailParameter = nullptr;
    OrvaneParameterFloat* symmetryParameter = nullptr;
    OrvaneParameterBool* symmetryActiveParameter = nullptr;
    OrvaneParameterFloat* ceilingParameter = nullptr;
    OrvaneParameterBool* ceilingActiveParameter = nullptr;
    OrvaneParameterBool* antiAliasingParameter = nullptr;
    OrvaneParameterBool* hardLimitParameter = nullptr;
    OrvaneParameterChoice* meterTypeParameter = nullptr;
    OrvaneParameterBool* deltaParameter = nullptr;

private:
    void createParameters();
    void setLegacyRanges();
    void processBlockInternal (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;
    void updateGainGroup (bool forceReset) noexcept;

    /** What the gain group was last computed from. */
    struct GainSettings
    {
        LevelSnapshot levels;
        float shape = 0, curveDrive = 0, extraDrive = 0, clipperDrive = 0;
        bool shapeOn = false, driveOn = false;
    };
    GainSettings appliedGainSettings;

    int numChannels = 0;
    FervidaSharedState sharedState;
    FervidaAlgorithm engine { sharedState };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FervidaProcessor)
};
