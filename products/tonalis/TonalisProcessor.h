#pragma once

#include "MatchTickClock.h"
#include "OrvaneParameterScaledFloat.h"
#include "engine/TonalisAlgorithm.h"
#include "engine/TonalisSharedState.h"

#include "core/algorithm/BandEngineSet.h"
#include "core/algorithm/BandLayoutHandOver.h"
#include "core/processor/FilterbankAudioProcessor.h"

#include <array>
#include <atomic>
#include <limits>

/** The equaliser plug-in's processor: 148 parameters, the seven engines of its
    band-engine set, the shared record they read, the per-block parameter update, the
    band edits of the filter-bank page and the Match EQ write-back that turns the engines'
    band ratios into band gains: on the message thread's timer in realtime playback, at
    fixed points of the audio (MatchTickClock) while the host renders offline.

    Buses: "Input" and "Output" (stereo) and "Sidechain", the match reference.

    Threads: construction, band edits, state and preset operations and the timer on the
    message thread; prepareToPlay on the host's thread with audio stopped; processBlock
    and processBlockBypassed (the filter-bank layer's block path) on the audio thread,
    which never allocates: its band-layout messages go through postMessageFromAudioThread,
    what it tells the editor through editorNotices. */
class LegacyBandGainView;

class TonalisProcessor : public FilterbankAudioProcessor
{
public:
    using Engines = BandEngineSet<TonalisAlgorithm, TonalisSharedState, &TonalisSharedState::modules>;
    static constexpr int numEngines = Engines::numEngines;
    static constexpr int numDisplayChannels = displayChannelIndex (TonalisDisplayChannel::count);

    TonalisProcessor();

    /** Audio thread: one host block. In realtime playback the framework's block path as
        it is; while the host renders offline the block is processed in pieces that end
        at the Match EQ's ticks, and each piece's update writes the match result when it
        starts at one, so a render does not depend on its speed or its block size. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** Audio thread: the same with processing switched off (the ticks go on). */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using FilterbankAudioProcessor::processBlock;
    using FilterbankAudioProcessor::processBlockBypassed;

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    /** The equaliser's own editor (editor/TonalisEditor.h), opened by the definition the
        build generates. Message thread. */
    juce::AudioProcessorEditor* createEditor() override;

    /** Meter channel by index: 0–7 the level pairs (input peak, output peak, input RMS,
        output RMS), 8–33 the band inputs, 34–59 the band outputs. Any other index gives
        band 1's output channel. Never null; any thread. */
    DisplayChannelMutableBase* getDisplayChannel (int index) override;
    /** Audio channel or band offset of a named meter channel group; never null. Any thread. */
    DisplayChannelMutableBase* getDisplayChannel (TonalisDisplayChannel first, int offset = 0)
    {
        return getDisplayChannel (displayChannelIndex (first, offset));
    }

    /** The older index-based set: a normalised value for an older band gain (dB) also
        moves that band's percentage, in hosts other than VST3. Any thread. */
    void setParameter (int parameterIndex, float newValue) override;

    //==============================================================================
    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override;
    bool isParameterExcluded (const juce::String& identifier) override;
    bool shouldSkipParameterInState (const juce::String& identifier) override;
    void setParameterValue (juce::RangedAudioParameter& parameter, float plainValue, const juce::var& currentState,
                            const juce::var& incomingState) override;
    void resetParameterToDefault (juce::RangedAudioParameter& parameter, const juce::var& currentState,
                                  const juce::var& incomingState, bool skipExcluded) override;
    void applyLegacyParameter (const juce::String& identifier, float value) override;

    //==============================================================================
    /** Publishes the band count and centres the band check last published, for the
        engines to take at the start of the next block. Message thread, or the audio
        thread while rendering offline or preparing. */
    void filterBankChanged() override;
    /** The band count the engines use. */
    int getNumBands() override { return sharedState.numBands; }

    /** Message thread, every 50 ms: in realtime playback writes the match result into the
        band gains while Match EQ is on (under stateLock) and tells the host of band gains
        an offline render moved; then lets the filter banks redesign (the filter-bank
        layer's tick). */
    void timerCallback() override;
    /** Switches Match EQ off before a restore, a preset load, an A/B switch or an undo
        sets the band gains: a restored or loaded state never leaves the match running.
        Under stateLock. */
    void parametersAboutToBeReplaced() override;

    /** Turns the parameters into the engines' per-block record and picks the engine for
        the band count. Audio thread (and once, forced, from prepareToPlay). */
    void updateParameters (bool forced, bool bypassed) override;

    TonalisSharedState& getSharedState() noexcept { return sharedState; }
    /** Match EQ ticks (50 ms of the timer, or of audio offline) since the switch changed
        or the processor prepared: the match correction fades in over the first 100. */
    int getMatchTicks() const noexcept { return matchTicks.load (std::memory_order_relaxed); }

    //==============================================================================
    // Parameters, owned by the parameter tree once it is built.
    OrvaneParameterFloat* gainRangeParameter = nullptr;
    OrvaneParameterBool* inputMeterEnableParameter = nullptr;
    OrvaneParameterBool* outputMeterEnableParameter = nullptr;
    OrvaneParameterBool* drawCurveParameter = nullptr;
    OrvaneParameterBool* matchActiveParameter = nullptr;
    OrvaneParameterFloat* matchAmountParameter = nullptr;
    OrvaneParameterBool* deltaParameter = nullptr;
    std::array<OrvaneParameterFloat*, maxBands> legacyBandGainParameters {};
    std::array<LegacyBandGainView*, maxBands> legacyBandGainViews {};
    std::array<OrvaneParameterBool*, maxBands> enableBandParameters {};
    std::array<OrvaneParameterFloat*, maxBands> bandGainParameters {};

private:
    /** Creates every parameter; addParameters hands them over in host order. The band
        gains move with their bands on the filter-bank page's edits. */
    void createParameters();
    void setLegacyRanges();

    void updateBandGainTargets (bool forced) noexcept;
    void updateOutputGain (bool forced, const LevelSnapshot& levels) noexcept;
    void updateMatchSwitch (bool forced) noexcept;
    void takeBandLayout() noexcept;
    void resetMeterChannels() noexcept;
    /** One tick of the write-back. Message thread in realtime (the host is told of each
        band); the audio thread offline (the values change without telling anyone, and
        the next realtime timer tick tells the host). */
    void writeMatchResult (bool onAudioThread);
    /** The block update has taken the switch on and it is still on. Any thread. */
    bool isMatchWriting() const noexcept;
    void processInTickPieces (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed);
    /** Sets a band's percentage and tells the host and the parameter's listeners, without
        a gesture, as the program does it. Never the audio thread (setBandGainFromAudioThread). */
    void setBandGainNotifyingHost (int band, float percentage);
    /** Sets a band's percentage with no notification at all, which takes no lock: the
        audio thread's write-back. Marks the band for publishBandGainsMovedOffline. */
    void setBandGainFromAudioThread (int band, float percentage) noexcept;
    /** Tells the host and listeners the band gains the audio thread moved. Message thread. */
    void publishBandGainsMovedOffline();

    int preparedChannels = 2;
    float lastInputLevel = 0.0f;
    LevelSnapshot lastLevels;
    float lastBandGainSum = 0.0f;
    float bandGainSum = 0.0f;
    /** A band's decibels and gain as the gain law gave them for its percentage and the
        range: a band the host leaves alone costs no exponential in each block. */
    struct BandGainLawValue
    {
        float percentage = std::numeric_limits<float>::quiet_NaN();
        double range = 0.0, decibels = 0.0;
        float gain = 1.0f;
    };
    std::array<BandGainLawValue, maxBands> bandGainLawValues {};
    // Kept by the block update, read (and the ticks advanced) by the timer.
    std::atomic<bool> matchEnabled { false };
    std::atomic<float> matchAmount { 100.0f };
    std::atomic<int> matchTicks { 0 };
    MatchTickClock matchClock;
    // Audio since the match switch changed or the processor prepared: offline the fade
    // is read from it, so a tick that a host's first block skips (JUCE's LV2 host hands
    // the render setting over only after that block) costs no step of the fade.
    int64_t samplesSinceMatchSwitch = 0;
    // Set by the offline block path for the update of a piece that starts at a tick.
    bool matchTickDue = false;
    std::array<std::atomic<bool>, maxBands> bandGainsMovedOffline {};
    static_assert (std::atomic<bool>::is_always_lock_free);
    bool legacyForwarding = false;

    /** The band layout accepted on the message thread, waiting for the next block. The
        engines design nothing ahead: the running engine's banks take the layout in its
        block and the timer (offline, the next block) redesigns them. */
    BandLayoutHandOver<maxBands, BandDesignAhead::never> pendingLayout;

    TonalisSharedState sharedState;
    Engines engines { sharedState, 28 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonalisProcessor)
};
