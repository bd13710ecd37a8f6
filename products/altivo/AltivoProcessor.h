#pragma once

#include "engine/AltivoAlgorithm.h"
#include "engine/AltivoSharedState.h"

#include "core/algorithm/BandEngineSet.h"
#include "core/processor/FilterbankAudioProcessor.h"

#include <array>

/** The limiter's engine for banks of N bands, stereo. */
template <int N> using AltivoEngine = AltivoAlgorithm<2, N>;

/** The limiter plug-in's processor: 147 parameters, the seven limiter engines of its
    band-engine set, the shared state they read, the per-block parameter update and the
    band edits of the filter-bank page.

    Threads: construction, band edits, state and preset operations and the timer on
    the message thread; prepareToPlay on the host's thread with audio stopped;
    processBlock and processBlockBypassed (the filter-bank layer's block path) on the
    audio thread, which never allocates: its band-layout messages go through
    postMessageFromAudioThread, what it tells the editor through editorNotices. */
class AltivoProcessor : public FilterbankAudioProcessor
{
public:
    using Engines = BandEngineSet<AltivoEngine, AltivoSharedState, &AltivoSharedState::filterBankModules>;
    static constexpr int numEngines = Engines::numEngines;
    static constexpr int engineBandStep = Engines::bandsPerEngineStep;

    AltivoProcessor();

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;

    /** The limiter's own editor (editor/AltivoEditor.h), opened by the definition the
        build generates. Message thread. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    /** Meter channel by index; never null. Any thread. */
    DisplayChannelMutableBase* getDisplayChannel (int index) override;
    /** Channel or band offset of a named meter channel group; never null. Any thread. */
    DisplayChannelMutableBase* getDisplayChannel (AltivoDisplayChannel first, int offset = 0)
    {
        return getDisplayChannel (displayChannelIndex (first, offset));
    }

    //==============================================================================
    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override;
    void setStateFromVar (const juce::var& state, bool skipExcluded, bool legacyFormat) override;
    bool isParameterExcluded (const juce::String& identifier) override;
    void setParameterValue (juce::RangedAudioParameter& parameter, float plainValue, const juce::var& currentState,
                            const juce::var& incomingState) override;
    void applyLegacyParameter (const juce::String& identifier, float value) override;

    //==============================================================================
    /** Stages the pending band count and the centre snapshot for the engines; they
        take it over at the start of the next block. */
    void filterBankChanged() override;

    //==============================================================================
    /** Turns the parameters into the engines' per-block snapshot. Audio thread (and
        once, forced, from prepareToPlay). */
    void updateParameters (bool forced, bool bypassed) override;

    AltivoSharedState& getSharedState() noexcept { return sharedState; }
    int getRateFactor() const noexcept { return rateFactor; }
    int getMaxLookAheadSamples() const noexcept { return maxLookAheadSamples; }

    //==============================================================================
    // Parameters, owned by the processor's parameter list once the tree is built.
    OrvaneParameterBool* truePeakParameter = nullptr;
    OrvaneParameterBool* matchLevelParameter = nullptr;
    OrvaneParameterChoice* pageParameter = nullptr;
    OrvaneParameterChoice* meterSelectParameter = nullptr;
    OrvaneParameterBool* inputBandMeterParameter = nullptr;
    OrvaneParameterBool* outputBandMeterParameter = nullptr;
    OrvaneParameterBool* reductionBandMeterParameter = nullptr;
    OrvaneParameterChoice* reductionSpreadParameter = nullptr;
    OrvaneParameterBool* gainLockParameter = nullptr;
    OrvaneParameterBool* drawCurveParameter = nullptr;
    OrvaneParameterBool* gainActiveParameter = nullptr;
    OrvaneParameterFloat* gainParameter = nullptr;
    OrvaneParameterFloat* adaptiveGainParameter = nullptr;
    OrvaneParameterBool* adaptiveGainActiveParameter = nullptr;
    OrvaneParameterFloat* ceilingParameter = nullptr;
    OrvaneParameterChoice* ditherParameter = nullptr;
    OrvaneParameterBool* clipperDriveActiveParameter = nullptr;
    OrvaneParameterFloat* clipperDriveParameter = nullptr;
    OrvaneParameterBool* clipperShapeActiveParameter = nullptr;
    OrvaneParameterFloat* clipperShapeParameter = nullptr;
    OrvaneParameterFloat* speedParameter = nullptr;
    OrvaneParameterBool* adaptiveSpeedActiveParameter = nullptr;
    OrvaneParameterFloat* adaptiveSpeedParameter = nullptr;
    OrvaneParameterBool* transientEmphasisActiveParameter = nullptr;
    OrvaneParameterFloat* transientEmphasisParameter = nullptr;
    OrvaneParameterBool* adaptiveTransientActiveParameter = nullptr;
    OrvaneParameterFloat* adaptiveTransientParameter = nullptr;
    OrvaneParameterBool* bandTransientActiveParameter = nullptr;
    OrvaneParameterBool* eqActiveParameter = nullptr;
    OrvaneParameterBool* clipperDetailActiveParameter = nullptr;
    OrvaneParameterFloat* detailParameter = nullptr;
    OrvaneParameterBool* deltaParameter = nullptr;
    std::array<OrvaneParameterFloat*, maxBands> bandGainParameters {};
    std::array<OrvaneParameterFloat*, maxBands> bandTransientParameters {};

private:
    /** Creates every parameter in creation order; addParameters gives the host order. */
    void createParameters();
    void setLegacyRanges();

    void updateGainStage (bool forced, bool bypassed) noexcept;
    void updateTransientWindow (bool forced) noexcept;
    void updateBandTimes (bool forced, float sampleRate) noexcept;
    void clearMeters() noexcept;
    void resetProcessingMeters() noexcept;

    /** What the gain stage was last computed from; compared field by field. */
    struct GainStageInputs
    {
        LevelSnapshot levels;
        float gain = 0, ceiling = 0, clipperShape = 0, clipperDrive = 0;
        bool gainActive = false, matchLevel = false, clipperDriveActive = false, clipperShapeActive = false, truePeak = false,
             bypassed = false;
        bool operator== (const GainStageInputs& other) const noexcept;
    };

    // Gain lock: the preset load being applied and the values it holds back.
    bool restoringWithExclusions = false;
    bool deferredGainPresent = false;
    bool deferredClipperDrivePresent = false;
    float deferredGain = 0.0f;
    float deferredClipperDrive = 0.0f;

    int maxLookAheadSamples = 0;
    int rateFactor = 4;
    int numChannels = 0;
    bool showMetersSnapshot = true;
    int lastDitherChoice = -1;
    bool gainStageValid = false;
    GainStageInputs gainStageInputs;
    // The engine the previous update prepared a block for.
    const OrvaneAlgorithm* engineOfLastUpdate = nullptr;

    AltivoSharedState sharedState;
    Engines engines { sharedState, 24 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AltivoProcessor)
};
