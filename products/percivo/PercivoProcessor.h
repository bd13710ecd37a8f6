#pragma once

#include "engine/PercivoAlgorithm.h"
#include "engine/PercivoSharedState.h"

#include "core/algorithm/BandEngineSet.h"
#include "core/processor/FilterbankAudioProcessor.h"

#include <array>

/** The transient shaper's engine for banks of N bands, in four-lane groups. */
template <int N> using PercivoEngine = PercivoAlgorithm<4, N>;

/** The transient shaper plug-in's processor: 100 parameters, the seven transient
    engines of its band-engine set, the shared state they read, the per-block parameter
    update and the band edits of the filter-bank page.

    Threads: construction, band edits, state and preset operations and the timer on the
    message thread; prepareToPlay on the host's thread with audio stopped; processBlock
    and processBlockBypassed (the filter-bank layer's block path) on the audio thread,
    which never allocates: its band-layout messages go through postMessageFromAudioThread,
    what it tells the editor through editorNotices. */
class PercivoProcessor : public FilterbankAudioProcessor
{
public:
    using Engines = BandEngineSet<PercivoEngine, PercivoSharedState, &PercivoSharedState::filterBankModules>;
    static constexpr int numEngines = Engines::numEngines;

    PercivoProcessor();

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;

    /** Meter channel by index; never null. Any thread. */
    DisplayChannelMutableBase* getDisplayChannel (int index) override;
    /** Audio channel or band offset of a named meter channel group; never null. Any thread. */
    DisplayChannelMutableBase* getDisplayChannel (PercivoDisplayChannel first, int offset = 0)
    {
        return getDisplayChannel (displayChannelIndex (first, offset));
    }

    /** The transient shaper's own editor (editor/PercivoEditor.h), opened by the definition the
        build generates. Message thread. */
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override;
    bool isParameterExcluded (const juce::String& identifier) override;
    /** Message thread: maps a value stored under an older identifier onto its parameter. */
    void applyLegacyParameter (const juce::String& identifier, float value) override;

    //==============================================================================
    /** Designs the new layout ahead in the engine that will run it, then publishes the
        band count and centres that the band check last published, for the next block.
        Message thread, or the audio thread while rendering offline or preparing. */
    void filterBankChanged() override;
    int getNumBands() override { return sharedState.numBands; }

    //==============================================================================
    /** Turns the parameters into the engines' per-block snapshot. Audio thread (and
        once, forced, from prepareToPlay). */
    void updateParameters (bool forced, bool bypassed) override;

    PercivoSharedState& getSharedState() noexcept { return sharedState; }
    int getRateFactor() const noexcept { return rateFactor; }

    //==============================================================================
    // Parameters, owned by the parameter tree once it is built.
    OrvaneParameterFloat* mixParameter = nullptr;
    OrvaneParameterChoice* pageParameter = nullptr;
    OrvaneParameterChoice* spreadMetersParameter = nullptr;
    OrvaneParameterBool* drawCurveParameter = nullptr;
    OrvaneParameterBool* emphasisActiveParameter = nullptr;
    OrvaneParameterFloat* emphasisParameter = nullptr;
    OrvaneParameterBool* adaptiveTransientActiveParameter = nullptr;
    OrvaneParameterFloat* adaptiveTransientParameter = nullptr;
    OrvaneParameterFloat* transientLengthParameter = nullptr;
    OrvaneParameterBool* adaptiveLengthActiveParameter = nullptr;
    OrvaneParameterFloat* adaptiveLengthParameter = nullptr;
    OrvaneParameterBool* bandTransientActiveParameter = nullptr;
    std::array<OrvaneParameterFloat*, maxBands> bandTransientParameters {};
    OrvaneParameterBool* deltaParameter = nullptr;

private:
    /** Creates every parameter; addParameters hands them over in host order. The band
        transient values move with their bands on the filter-bank page's edits. */
    void createParameters();
    void setLegacyRanges();

    void updateNeighbourWindow() noexcept;
    void updateBandTimes() noexcept;
    void updateMeterSwitch (bool forced) noexcept;

    int numChannels = 0;
    float lastMix = 0.0f;
    float lastTransientLength = 0.0f;
    float lastAdaptiveLength = 0.0f;
    bool adaptiveLengthOn = false;
    LevelSnapshot lastLevels;
    int rateFactor = 1;
    bool lastShowMeters = true;

    PercivoSharedState sharedState;
    Engines engines { sharedState, 28 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PercivoProcessor)
};
