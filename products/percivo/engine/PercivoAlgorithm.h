#pragma once

#include "PercivoSharedState.h"

#include "core/algorithm/OrvaneAlgorithm.h"
#include "dsp/filterbank/BandBallistics.h"
#include "dsp/filterbank/FadeInDelayLine.h"
#include "dsp/filterbank/FilterBankModuleDSP.h"

#include <array>

/** The multiband transient shaper engine for up to N bands and C = 4 channel lanes.

    Per sample: the input, times the input gain, is split into N bands; in every band a
    fast and a slow envelope follower detect transients, their ratio (averaged over a
    window of neighbouring bands) drives one gain per band of at most ±12 dB that
    emphasises or suppresses the transient by the band's emphasis amount; the weighted
    bands are summed and mixed with the latency-aligned dry input, at the output gain,
    with an optional difference (delta) output. Detection is linked across channels: one
    detector and one gain per band for all lanes.

    The processor writes the block's parameter snapshot into the shared state before
    every process call. prepare runs while audio is stopped and allocates; process and
    reset run on the audio thread and allocate nothing, except the filter bank's
    redesign in the first sample after a reset (the bank takes its own lock for it).

    The latency is 1.75 × the bank's FFT size − 1: 3583 samples below 50 kHz, 7167 below
    100 kHz, 14335 from there. */
template <int C, int N> class PercivoAlgorithm final : public OrvaneAlgorithm
{
    static_assert (C == 4, "the engine holds four channel lanes");
    static_assert (N % 4 == 0 && N >= 4 && N <= 28, "four to 28 bands in steps of four");

public:
    using Frame = std::array<float, (size_t) C>;

    /** Builds the engine for the processor's shared state (48 kHz, FFT size 2048) and
        registers its filter bank there for the processor's polling. */
    explicit PercivoAlgorithm (PercivoSharedState& state);

    /** Sizes the bank and both delay rings for the rate (Hz), takes the shared band
        layout and channel count when this engine serves them and sets the follower
        times. Preparing thread; allocates. */
    void prepare (float sampleRate) override;

    /** Audio thread: processes samples [start, start + numSamples) of the channels in
        place, over min (prepared channel count, numChannelsIn) channels. */
    void process (float** channels, int start, int numSamples, int numChannelsIn, float** sidechain,
                  int numSidechainChannels) noexcept override;

    int getLatencySamples() const override { return latencySamples; }
    void releaseResources() override {}

    /** Audio thread: clears the bank's signal state, every follower and meter state, and
        restarts both delay gates. The bank keeps kernels that were designed ahead for the
        layout this engine is about to run (see designAhead); otherwise it redesigns them
        in the next sample, on the audio thread. */
    void reset() noexcept override;

    /** True when this engine runs count bands (N − 3 … N). */
    static constexpr bool servesBandCount (int count) noexcept { return count >= N - 3 && count <= N; }

    /** Designs the bank's kernels for a layout of count bands ahead of a switch to this
        engine, so that the switch does not stall the audio thread. Does nothing when the
        engine does not serve count. Message thread (or the audio thread while rendering
        offline); takes the bank's lock, allocates nothing. */
    void designAhead (int count, const float* centres) noexcept;

    //==============================================================================
    // Read access for tests.
    int getNumBands() const noexcept { return numBands; }
    int getNumChannels() const noexcept { return numChannels; }
    /** Samples the delay rings hold (the gain ring holds one value a sample). */
    int getRingLength() const noexcept { return inputGainDelay.getLength(); }
    float getDryGate() const noexcept { return dryDelay.getFade(); }
    float getChannelMask (int band, int lane) const noexcept { return bandChannelMask[(size_t) band][(size_t) lane]; }
    const BandBallistics<N>& getFastEnvelope() const noexcept { return fastEnvelope; }
    const BandBallistics<N>& getSlowEnvelope() const noexcept { return slowEnvelope; }
    FilterBankModuleDSP<C, N>& getFilterBank() noexcept { return filterBank; }

private:
    using BandArray = std::array<float, (size_t) N>;

    void controlStage (bool coversSamples) noexcept;
    void takeBandLayout() noexcept;
    /** Takes the shared band count when this engine holds it (N - 3 ... N), and the band
        layout with it; false when the count belongs to another engine. */
    bool takeSharedBandCount() noexcept;
    /** The requested centres of the first count bands: never falling, never below 0 Hz. */
    static BandArray requestedLayout (int count, const float* centres) noexcept;
    bool bankDesignedFor (int count, const BandArray& centres) const noexcept;
    void refreshFollowerCoefficients() noexcept;
    void setChannelMask (bool clearFirst) noexcept;

    /** One sample through the first L lanes (the lanes the prepared channels feed; the
        others stay silent); lanes of them are the caller's channels. */
    template <int L> void processSample (float** channels, int lanes, int position) noexcept;
    template <int L> void transientGains() noexcept;
    void windowRatios() noexcept;
    void bandMeters() noexcept;
    template <int L> void channelMeters (const Frame& output, const Frame& delayedInput, int lanes) noexcept;
    void sizeDelayRings (int samples) noexcept;
    template <int L> void pushDry (const Frame& input) noexcept;
    /** The dry input delay samples back, ungated. */
    template <int L> Frame delayedDry (int delay) const noexcept;

    PercivoSharedState& sharedState;
    int latencySamples = 0;
    int numChannels = C;
    int numBands = N;

    BandBallistics<N> fastEnvelope, slowEnvelope;
    BandBallistics<N> bandBoostMeter, bandCutMeter;
    BandBallistics<C> inputMeter, outputMeter;

    FilterBankModuleDSP<C, N> filterBank { 2048, sharedState.signalPool, PercivoSharedState::bankSlot };
    // Gated on reset, so every engine's lines share the pool. The dry input keeps only the
    // lanes the sample loop runs (L values a sample, newest first: lane c of the sample d
    // back at d × L + c), so that a stereo block streams half of what four
    // lanes would. The input meter reads the gained input one latency late, which is the
    // dry input there times that sample's input gain: the gain is all it needs to keep.
    FadeInDelayLine<float> dryDelay { sharedState.signalPool, PercivoSharedState::dryDelaySlot };
    FadeInDelayLine<float> inputGainDelay { sharedState.signalPool, PercivoSharedState::inputGainDelaySlot };

    std::array<Frame, (size_t) N> bandChannelMask;

    // The layout last handed to the bank, so an unchanged layout is not written again.
    int requestedBands = 0;
    BandArray requestedCentres {};

    // Solo weights of the call and their complements.
    BandArray solo {};
    BandArray soloComplement {};

    // Per-sample scratch; the band values lane-major (lane c, band k at c × N + k).
    alignas (16) std::array<float, (size_t) (N* C)> bandSignals {};
    BandArray transientRatio {};
    BandArray windowedRatio {};
    BandArray bandGain {};
    std::array<float, (size_t) N + 1> ratioPrefix {};
};

extern template class PercivoAlgorithm<4, 4>;
extern template class PercivoAlgorithm<4, 8>;
extern template class PercivoAlgorithm<4, 12>;
extern template class PercivoAlgorithm<4, 16>;
extern template class PercivoAlgorithm<4, 20>;
extern template class PercivoAlgorithm<4, 24>;
extern template class PercivoAlgorithm<4, 28>;
