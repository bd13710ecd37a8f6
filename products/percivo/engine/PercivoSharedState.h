#pragma once

#include "core/algorithm/BandLayoutHandOver.h"
#include "core/algorithm/LatchedValue.h"
#include "core/algorithm/NeighbourWindow.h"
#include "PercivoDisplayChannel.h"
#include "core/meters/DisplayChannel.h"
#include "dsp/filterbank/EngineSignalPool.h"
#include "dsp/filterbank/SlewedValue.h"

#include <array>
#include <vector>

class ModuleDSPBaseClass;

/** Everything the transient shaper's processor and its seven engines exchange: the
    meter display channels, the per-block parameter snapshot, the ramps, the band layout
    and the list of filter-bank modules the processor's timer polls.

    The processor's per-block update writes the snapshot on the audio thread and the
    running engine reads it in the same block, so the snapshot needs no lock. Only the
    band layout crosses threads: the message thread publishes it through
    publishedLayout and the update takes it into bandCentreBlock / numBands with
    takePublishedLayout, which never waits. */
class PercivoSharedState
{
public:
    static constexpr int maxBands = 26;
    static constexpr int paddedBands = 28;
    static constexpr int numLaneMeters = 2;

    using BandValues = std::array<float, (size_t) paddedBands>;

    PercivoSharedState();

    /** Slot of signalPool that every engine's filter bank uses. */
    static constexpr int bankSlot = 0;
    /** Slots of signalPool for every engine's two delay lines. */
    static constexpr int inputGainDelaySlot = 1;
    static constexpr int dryDelaySlot = 2;

    PercivoSharedState (const PercivoSharedState&) = delete;
    PercivoSharedState& operator= (const PercivoSharedState&) = delete;

    /** Registers a filter-bank module for the processor's polling; not owned. Called
        while the engines are being constructed. */
    void addFilterBankModule (ModuleDSPBaseClass* module);

    /** Meter channel by index: 0–7 lane meters (input peak, output peak, input RMS,
        output RMS, two lanes each), 8–33 the gain each band applies, 34–59 the held band
        gain; any other index gives inputPeakMeter[0]. Never null; any thread. */
    DisplayChannelMutableBase* getDisplayChannel (int index) noexcept;

    /** Raises metersResetPending and restarts the entry under way of every meter
        channel at its reset value; the rings are kept. Audio thread. */
    void resetMeterChannels() noexcept;

    /** Sets the storage period of every meter channel and clears it to its reset value.
        Preparing thread, while no audio runs. */
    void setMeterSamplesPerEntry (int samplesPerEntry) noexcept;

    /** Copies the last complete published layout into numBandsApplied and the applied
        centres; keeps the previous ones when a publication is under way. Audio thread;
        never blocks. */
    void takePublishedLayout() noexcept;

    /** Latches every held-back value. Audio thread. */
    void commitTargets() noexcept;

    /** Stages the window of bands whose detector ratios are averaged
        (NeighbourWindow::of (halfWidth, bandCount)), its size at most bandCount. Audio
        thread. */
    void stageNeighbourWindow (int halfWidth, int bandCount) noexcept;

    //==============================================================================
    // Meter display channels.
    std::array<DisplayChannelDB, numLaneMeters> inputPeakMeter =
        makeDisplayChannels<DisplayChannelDB, numLaneMeters> (512, 1024, 0.0f);
    std::array<DisplayChannelDB, numLaneMeters> inputRmsMeter =
        makeDisplayChannels<DisplayChannelDB, numLaneMeters> (512, 1024, 0.0f);
    std::array<DisplayChannelDB, numLaneMeters> outputPeakMeter =
        makeDisplayChannels<DisplayChannelDB, numLaneMeters> (512, 1024, 0.0f);
    std::array<DisplayChannelDB, numLaneMeters> outputRmsMeter =
        makeDisplayChannels<DisplayChannelDB, numLaneMeters> (512, 1024, 0.0f);
    std::array<DisplayChannelDB, maxBands> bandAppliedGainMeter =
        makeDisplayChannels<DisplayChannelDB, maxBands> (1024, 2048, 1.0f);
    std::array<DisplayChannelDB, maxBands> bandGainMeter = makeDisplayChannels<DisplayChannelDB, maxBands> (512, 2048, 0.0f);

    //==============================================================================
    // Ramps, stepped once per sample by the running engine in this order.
    SlewedValue inputGainRamp { 1.0f, 1.0f, 200.0f / 48000.0f };
    SlewedValue outputGainRamp { 1.0f, 1.0f, 200.0f / 48000.0f };
    SlewedValue deltaRamp { 0.0f, 0.0f, 1.0f };
    SlewedValue normalRamp { 1.0f, 1.0f, 1.0f };

    //==============================================================================
    // Switches and one-shot requests (the engine clears the requests).
    bool emphasisOn = true;
    bool processingActive = true;
    bool metersOn = true;
    bool metersResetPending = false;
    bool emphasisStateReset = false;

    //==============================================================================
    // Values held back while an engine swap fades out: the update stages them every
    // block and latches them only while no swap is fading out, so that an engine being
    // faded out finishes on the snapshot it started the fade with. Audio thread.
    template <typename T> using HeldBack = LatchedValue<T, StagedFrom::latchingThread>;

    HeldBack<float> emphasisLimit { 4.0f, 4.0f };
    HeldBack<float> emphasisScale { 1.0f, 1.0f };
    HeldBack<float> neighbourWindowSize { 1.0f, 1.0f };
    HeldBack<float> mix { 1.0f, 1.0f };
    HeldBack<int> neighbourFirstOffset { 0, 0 };
    HeldBack<int> neighbourLastOffset { 25, 25 };
    HeldBack<int> neighbourFullBegin { 0, 0 };
    HeldBack<int> neighbourFullEnd { 25, 25 };
    HeldBack<BandValues> bandEmphasisGain;
    HeldBack<BandValues> bandSoloGain;
    HeldBack<BandValues> bandAttackTime;
    HeldBack<BandValues> bandReleaseTime;
    HeldBack<BandValues> bandLengthTime;
    HeldBack<BandValues> bandHoldTime;

    //==============================================================================
    // Band layout: published by the processor's band hand-over, applied by the update,
    // copied into the block values the engines read. The engine that will run a new
    // layout designs its kernels before it is published, so that the engine switch that
    // follows never has to design on the audio thread.
    BandLayoutHandOver<maxBands, BandDesignAhead::always> publishedLayout;
    std::array<float, maxBands> bandCentreApplied {};
    std::array<float, maxBands> bandCentreBlock {};
    int numBandsApplied = 26;
    int numBands = 26;
    int numChannels = 2;

    /** The seven engines' filter-bank modules, in ascending band count. */
    std::vector<ModuleDSPBaseClass*> filterBankModules;

    /** The streaming signal of the engines' filter banks, held once for all of them
        (only one engine runs at a time; see EngineSignalPool). Declared before the
        engines that use it, so it outlives them. */
    EngineSignalPool signalPool;
};
