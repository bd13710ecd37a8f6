#pragma once

#include "AltivoDisplayChannel.h"
#include "core/algorithm/BandLayoutHandOver.h"
#include "core/algorithm/LatchedValue.h"
#include "core/meters/DisplayChannel.h"
#include "dsp/filterbank/EngineSignalPool.h"
#include "dsp/filterbank/SlewedValue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class ModuleDSPBaseClass;

/** Everything the limiter processor and its seven engines exchange at run time: the
    meter display channels, the per-block parameter snapshot, the slewed values and
    the list of filter-bank modules the processor polls.

    The processor writes the snapshot at the start of every block on the audio thread
    and the running engine reads it in the same block, so the snapshot needs no lock.
    Only the band layout crosses threads: the processor's band hand-over (or
    stageBandLayout) stages it in bandLayout and the update latches it with
    latchBandLayout, which never blocks the audio thread.
*/
class AltivoSharedState
{
public:
    static constexpr int maxBands = 28;
    static constexpr int metredBands = 26;

    AltivoSharedState();

    /** Slots of signalPool: every engine's main bank, and its detail bank. */
    static constexpr int mainBankSlot = 0;
    static constexpr int detailBankSlot = 1;
    /** Slots of signalPool for every engine's delay lines, one per line. */
    enum DelayLineSlot
    {
        dryDelaySlot = 2,
        inputDelaySlot,
        bandGainDelaySlot,
        inverseDriveDelaySlot,
        bandSignalDelaySlot,
        peakDelaySlot,
        clipGainDelaySlot,
        preClipDelaySlot
    };

    AltivoSharedState (const AltivoSharedState&) = delete;
    AltivoSharedState& operator= (const AltivoSharedState&) = delete;

    /** Registers a filter-bank module for the processor's polling. Not owned.
        Called only while the processor is being constructed. */
    void addFilterBankModule (ModuleDSPBaseClass* module);

    /** Moves each of the eleven slewed values one step toward its target, in
        declaration order. Audio thread, once per sample. */
    void stepParameterRamps() noexcept;

    /** Whether stepParameterRamps would leave all eleven slewed values as they are, so
        that a block whose ramps are all steady can skip stepping them. Audio thread. */
    bool parameterRampsAreSteady() const noexcept;

    /** The display channel for a meter index; indices without a channel give
        inputOverCeilingHistory, never null. Any thread. */
    DisplayChannelMutableBase* getDisplayChannel (int meterIndex) noexcept;

    /** A band centre as the engines take it from a staged layout (latchBandLayout,
        and the engines' design ahead): clamped to 0 ... 20000 Hz, NaN landing on 0. */
    static float stagedCentre (float hz) noexcept { return hz > 0.0f ? std::min (hz, 20000.0f) : 0.0f; }

    /** Stages a new band layout (count and the first count centres) for the next
        latch, with no design ahead. Returns false without writing when another stage
        is in progress; never blocks. */
    bool tryStageBandLayout (int count, const float* centres, int numCentres) noexcept;

    /** As tryStageBandLayout, retrying until the layout is staged. Message thread. */
    void stageBandLayout (int count, const float* centres, int numCentres) noexcept;

    /** Copies the staged band count, centres (clamped by stagedCentre) and channel
        count into their live halves, unless a stage is in progress; then the live
        halves keep the last complete layout and the next call picks the new one up.
        Returns whether it latched. Audio thread (the processor's per-block update);
        never blocks. */
    bool latchBandLayout() noexcept;

    /** The band count of the last stage, latched or not. Any thread. */
    int getStagedBandCount() const noexcept { return bandLayout.peekCount(); }

    //==============================================================================
    // Meter display channels.
    DisplayChannelDB inputOverCeilingHistory { 1024, 1024, 0.0f };
    DisplayChannelDB inputPeakHistory { 1024, 1024, 0.0f };
    DisplayChannelDB outputPeakHistory { 1024, 1024, 0.0f };
    DisplayChannelDB gainReductionMeter { 512, 512, 1.0f };
    std::array<DisplayChannelDB, maxBands> inputPeakMeters;
    std::array<DisplayChannelDB, maxBands> inputRmsMeters;
    std::array<DisplayChannelDB, maxBands> outputPeakMeters;
    std::array<DisplayChannelDB, maxBands> outputRmsMeters;
    std::array<DisplayChannelDB, maxBands> bandGainMeters = makeDisplayChannels<DisplayChannelDB, maxBands> (1024, 2048, 1.0f);
    std::array<DisplayChannelDB, maxBands> bandTransientMeters =
        makeDisplayChannels<DisplayChannelDB, maxBands> (512, 2048, 0.0f);
    std::array<DisplayChannelDB, maxBands> bandInputMeters = makeDisplayChannels<DisplayChannelDB, maxBands> (512, 2048, 0.0f);
    std::array<DisplayChannelDB, maxBands> bandOutputMeters = makeDisplayChannels<DisplayChannelDB, maxBands> (512, 2048, 0.0f);
    std::array<DisplayChannelDB, maxBands> bandReductionMeters =
        makeDisplayChannels<DisplayChannelDB, maxBands> (512, 2048, 0.0f);
    DisplayChannel curveInputMeter { 2048, 32, 0.0f };
    DisplayChannel curveOutputMeter { 2048, 32, 0.0f };

    //==============================================================================
    // Switches.
    bool gainActive = true;
    bool clipperEnabled = true;
    bool adaptiveSpectrumActive = true;
    bool eqActive = true;
    bool transientEmphasisActive = true;
    bool processingActive = true;
    bool clipperDetailActive = true;
    bool showMeters = true;
    bool truePeakActive = true;
    bool ditherActive = false;
    bool transientResetPending = false;
    bool lookAheadChanged = false;

    //==============================================================================
    // Meter selections.
    float inputBandMeterGate = 1.0f;
    float outputBandMeterGate = 1.0f;
    float reductionBandMeterGate = 1.0f;
    int32_t meterSelect = 0;
    int32_t parameterPage = 0;

    //==============================================================================
    // Per-band arrays.
    std::array<int32_t, maxBands> bandLookAhead {};
    std::array<int32_t, maxBands> publishedBandLookAhead {};
    std::array<int32_t, maxBands> bandMeterDelay {};
    std::array<float, maxBands> bandGainLinear {};
    std::array<float, maxBands> bandTransientEmphasis {};
    std::array<float, maxBands> bandSoloGain {};
    std::array<float, maxBands> bandTime {};

    //==============================================================================
    // Block values.
    float matchGain = 1.0f;
    float adaptiveGainMin = 0.5011872f;
    float adaptiveGainMax = 1.9952624f;
    int32_t ditherBits = 32;

    //==============================================================================
    // Slewed values, in the order stepParameterRamps moves them.
    SlewedValue inputGain { 1.0f, 1.0f, 0.004166667f };
    SlewedValue outputGain { 1.0f, 1.0f, 0.004166667f };
    SlewedValue clipperDrive { 1.0f, 1.0f, 0.004166667f };
    SlewedValue clipperShape { 1.0f, 1.0f, 1.0f };
    SlewedValue limiterGain { 1.0f, 1.0f, 0.004166667f };
    SlewedValue ceiling { 0.0f, 0.0f, 1.0f };
    SlewedValue clipperCurveSlope { 1.0f, 1.0f, 0.004166667f };
    SlewedValue clipperDetail { 1.0f, 1.0f, 1.0f };
    SlewedValue clipperShapeComplement { 0.001f, 0.001f, 1.0f };
    SlewedValue deltaMix { 0.0f, 0.0f, 1.0f };
    SlewedValue wetMix { 1.0f, 1.0f, 1.0f };

    //==============================================================================
    // Latched values. The band layout's live halves are what latchBandLayout took from
    // bandLayout.
    std::array<LatchedValue<float, StagedFrom::elsewhere>, maxBands> bandCentre {};
    LatchedValue<int32_t, StagedFrom::elsewhere> bandCount { 28 };
    LatchedValue<int32_t> channelCount { 2, 2 };
    LatchedValue<float> transientFactorLimit { 4.0f, 4.0f };
    LatchedValue<float> transientEmphasisGain { 1.0f, 1.0f };
    LatchedValue<float> transientThreshold { 1.2589254f, 1.2589254f };
    LatchedValue<float> neighbourWindowLength { 1.0f, 1.0f };
    LatchedValue<int32_t> neighbourOffsetLow { 0, 0 };
    LatchedValue<int32_t> neighbourOffsetHigh { 27, 27 };
    LatchedValue<int32_t> neighbourFirstBand { 0, 0 };
    LatchedValue<int32_t> neighbourEndBand { 27, 27 };

    /** Modules the processor polls for pending redesigns; owned by the engines. */
    std::vector<ModuleDSPBaseClass*> filterBankModules;

    /** The streaming signal of the engines' filter banks, held once for all of them
        (only one engine runs at a time; see EngineSignalPool). Declared before the
        engines that use it, so it outlives them. */
    EngineSignalPool signalPool;

    /** The staged band layout. An engine whose bank serves another band count than
        the last staged layout's designs its kernels before a layout is staged, so the
        audio thread finds it ready when it switches and never waits for a design;
        within one engine the timer redesigns, with the bank's own cross-fade. */
    BandLayoutHandOver<maxBands, BandDesignAhead::whenEngineChanges> bandLayout;
};
