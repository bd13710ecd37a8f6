#pragma once

#include "TonalisDisplayChannel.h"
#include "core/meters/DisplayChannel.h"
#include "dsp/filterbank/ModuleDSPBaseClass.h"
#include "dsp/filterbank/EngineSignalPool.h"
#include "dsp/filterbank/SlewedValue.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/** What the equaliser processor and its seven band engines exchange at run time.

    The processor writes targets and flags at the start of every block on the audio thread;
    the running engine reads them in the same block, so those fields need no lock. The
    slewed values live here rather than in an engine, so a ramp carries on without a jump
    when the engines are swapped. Fields read on another thread (band weights, match
    ratios, display channels) are atomic or lock-free by construction. */
/** A value the processor aims ({target}) and the engine moves ({current}) by {step}
    per sample, stopping at the target. */
using Ramp = SlewedValue;

class TonalisSharedState
{
public:
    static constexpr int maxBands = 28;
    static constexpr int usedBands = 26;
    static constexpr int numLanes = 2;

    TonalisSharedState();

    TonalisSharedState (const TonalisSharedState&) = delete;
    TonalisSharedState& operator= (const TonalisSharedState&) = delete;

    /** Moves the input, output, delta and wet values and the 28 band gains one step toward
        their targets. Audio thread, once per sample. */
    void stepParameterRamps() noexcept;

    /** The four level and mix values' share of stepParameterRamps(), and whether those
        four already sit on their targets (a step then changes none of them until a target
        moves). The engine steps the band gains in rows of its own. Audio thread. */
    void stepLevelRamps() noexcept;
    bool areLevelRampsSettled() const noexcept;

    /** Sets every band gain's step (linear gain per sample). Audio thread or before play. */
    void setBandGainStep (float step) noexcept;

    Ramp inputGain { 1.0f, 1.0f, 0.0f };
    Ramp outputGain { 1.0f, 1.0f, 0.0f };
    Ramp deltaMix { 0.0f, 0.0f, 0.0f };
    Ramp directMix { 1.0f, 1.0f, 0.0f };
    std::array<Ramp, maxBands> bandGain;

    bool matchActive = false;
    bool active = true;
    bool inputMetersOn = true;
    bool outputMetersOn = true;
    bool showMeters = true;
    /** Editor views that show the band meters: while none does (and Match EQ is off), the
        engine needs no band signals and sums the gained bands in the spectrum instead.
        Message thread writes, audio thread reads. */
    std::atomic<int> bandMeterViews { 0 };
    bool resetRequested = false;
    /** The Match EQ switch as the engines see it: an engine starts a new analysis when it
        finds this on after having seen it off, and stops measuring when it goes off. */
    bool matchChanged = false;

    /** Band centres in Hz and the band count (1 … 26), written by the processor per block. */
    std::array<float, usedBands> bandCentre {};
    int numBands = usedBands;
    /** Main-bus channel count, read by the engines' prepare only. */
    int numChannels = 2;
    /** The host's largest block, read by the engines' prepare only. */
    int maxBlockSize = 64;

    /** Mel-width share of each band, for the automatic output level (1/26 each until an
        engine has run). Audio thread writes. */
    std::array<std::atomic<float>, usedBands> bandWeights;
    /** The bands, active kernels and centres bandWeights were last worked out from, so an
        engine whose layout is the same leaves them be. Audio thread. */
    struct BandWeightSource
    {
        int bands = -1, activeBands = -1;
        std::array<float, maxBands> centres {};
    } bandWeightSource;
    /** Reference-to-main band ratio, written by the audio thread, read by the match timer. */
    std::array<std::atomic<float>, maxBands> matchRatios;

    std::array<std::unique_ptr<DisplayChannelDB>, numLanes> inputPeakChannel, inputRmsChannel, outputPeakChannel,
        outputRmsChannel;
    std::array<std::unique_ptr<DisplayChannelDB>, usedBands> bandInputChannel, bandOutputChannel;

    /** Every engine's filter banks, main then sidechain, in the order the engines were
        built: whoever applies pending band redesigns walks this list. Filled while the
        engines are constructed; the banks belong to the engines. */
    std::vector<ModuleDSPBaseClass*> modules;

    /** Slots of signalPool: every engine's main bank, and its sidechain bank. */
    static constexpr int mainBankSlot = 0;
    static constexpr int sidechainBankSlot = 1;
    /** Slots of signalPool: every engine's dry ring, and its sidechain ring. */
    static constexpr int dryRingSlot = 2;
    static constexpr int sidechainRingSlot = 3;
    /** Slot of signalPool: every engine's summed-output store of its main bank. */
    static constexpr int summedStoreSlot = 4;
    /** The streaming signal of the engines' filter banks, held once for all of them
        (only one engine runs at a time; see EngineSignalPool). Declared before the
        engines that use it, so it outlives them. */
    EngineSignalPool signalPool;
};
