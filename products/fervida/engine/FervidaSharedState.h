#pragma once

#include "FervidaDisplayChannel.h"
#include "core/meters/DisplayChannel.h"
#include "dsp/filterbank/SlewedValue.h"

#include <array>

/** Follower state of one meter: per-channel state and one coefficient per time
    (attack left, attack right, release left, release right). */
struct MeterBallistics
{
    /** coefficient = e^(−2.2 / max(t × sampleRate, 1)) for each time t in seconds, through the
        fast base-2 exponential. Host's preparation thread. */
    void setTimes (float newSampleRate, const std::array<float, 4>& newTimes) noexcept;

    /** Forgets the followed levels. Audio thread. */
    void clear() noexcept { state = {}; }

    float sampleRate = 48000.0f;
    std::array<float, 2> state {};
    std::array<float, 4> times { 0.3f, 0.3f, 0.3f, 0.3f };
    std::array<float, 4> coefficients {};
};

/** What the saturator's processor and its engine exchange at run time: the per-block
    parameter snapshot (slewed values, oversampling request, switches), the thirteen meter
    display channels and the meter followers.

    The processor writes the snapshot on the audio thread before each engine call, so the
    snapshot needs no lock; the display channels are read lock-free by the editor. */
struct FervidaSharedState
{
    static constexpr int numDisplayChannels = displayChannelIndex (FervidaDisplayChannel::count);

    FervidaSharedState();

    FervidaSharedState (const FervidaSharedState&) = delete;
    FervidaSharedState& operator= (const FervidaSharedState&) = delete;

    /** Moves each slewed value one step toward its target, in declaration order. Audio
        thread, once per sample. */
    void stepParameterRamps() noexcept;

    /** Makes every slewed value jump to its target. */
    void snapParameterRamps() noexcept;

    /** Step of every slewed value: a change of 1.0 takes 10 ms at sampleRate (Hz). */
    void setRampRate (double sampleRate) noexcept;

    /** The channel for a display index: 0–1 input peak, 2–3 output peak, 4–5 input RMS,
        6–7 output RMS, 8 curve input, 10 gain reduction, 11 and 12 the clipper's input
        and output peaks; 9 and every other index give the curve-output channel. Never null.
        Any thread. */
    DisplayChannelMutableBase* getDisplayChannel (int index) noexcept;

    /** Sets the samples per entry of the level channels (0–7, 11, 12) and clears them.
        Host's preparation thread. */
    void setMeterEntryLength (int samplesPerEntry) noexcept;

    /** Restarts the running minimum and maximum of channels 0–7 and 10 and zeroes every
        follower; the rings stay. Audio thread (the per-block update). */
    void resetMetersInPlace() noexcept;

    /** Samples per display entry of the level channels at a sample rate (Hz): 256 below
        50 kHz, 512 from 50 kHz, 1024 from 100 kHz. */
    static int meterEntryLengthFor (double sampleRate) noexcept;

    // Slewed values (target, current, step), in the order they advance.
    SlewedValue inputGain { 1.0f, 1.0f, 0.0f };
    SlewedValue outputGain { 1.0f, 1.0f, 0.0f };
    SlewedValue curveDrive;
    SlewedValue shape { 1.0f, 1.0f, 0.0f };
    SlewedValue extraDrive { 1.0f, 1.0f, 0.0f };
    SlewedValue detail;
    SlewedValue detailKnee;
    SlewedValue symmetry;
    SlewedValue ceiling { 1.0f, 1.0f, 0.0f };
    SlewedValue deltaMix;
    SlewedValue wetMix { 1.0f, 1.0f, 0.0f };

    int requestedOversampling = 1;
    int appliedOversampling = 1;

    bool processingActive = true;
    bool metersOn = true;
    bool detailOn = true;
    bool symmetryOn = true;
    bool antiAliasing = false;
    bool hardLimit = true;

    int meterEntryLength = 256;

    std::array<DisplayChannelDB, 2> inputPeak { DisplayChannelDB (512, 256, 0.0f), DisplayChannelDB (512, 256, 0.0f) };
    std::array<DisplayChannelDB, 2> inputRms { DisplayChannelDB (512, 256, 0.0f), DisplayChannelDB (512, 256, 0.0f) };
    std::array<DisplayChannelDB, 2> outputPeak { DisplayChannelDB (512, 256, 0.0f), DisplayChannelDB (512, 256, 0.0f) };
    std::array<DisplayChannelDB, 2> outputRms { DisplayChannelDB (512, 256, 0.0f), DisplayChannelDB (512, 256, 0.0f) };
    DisplayChannelDB gainReduction { 512, 256, 1.0f };
    DisplayChannel curveInput { 1024, 32, 0.0f };
    DisplayChannel curveOutput { 1024, 32, 0.0f };
    DisplayChannelDB inputPeakWave { 1024, 256, 0.0f };
    DisplayChannelDB outputPeakWave { 1024, 256, 0.0f };

    MeterBallistics inputPeakBallistics, outputPeakBallistics, gainReductionBallistics;
    MeterBallistics inputRmsBallistics, outputRmsBallistics;
};
