#pragma once

#include "BandGainRamps.h"
#include "MatchAccumulator.h"
#include "MovingBandHold.h"
#include "TonalisSharedState.h"

#include "core/algorithm/OrvaneAlgorithm.h"
#include "dsp/filterbank/BandBallistics.h"
#include "dsp/filterbank/CpuTargetClones.h"
#include "dsp/filterbank/FilterBankModuleDSP.h"
#include "dsp/filterbank/PooledSignal.h"

#include <array>
#include <cstdint>
#include <vector>

/** The equaliser's engine for at most N bands (N = 4 … 28, step 4) over up to four lanes.

    Splits the main lanes into bands with a linear-phase filter bank, scales each band by its
    slewed gain and sums them; keeps the raw input in a ring of exactly the bank's latency for
    the delta output, the bypassed output and the input meters; splits the summed sidechain
    into the same bands and measures long-term band levels of both signals, from which it
    writes one reference-to-main ratio per band for the match function.

    The band signals themselves are needed only by band meters someone sees and by the
    match analysis. Without those, and while no band gain ramps, the main bank sums the
    gained bands in the spectrum (one inverse transform per lane rather than one per band);
    a band gain that starts to move has that band split off the summed frames still being
    read at once, so the output is the band-by-band sum on every sample either way. A band
    that moved stays out of the sums for a while after its ramp lands (MovingBandHold), so
    automation in host blocks costs that band's own transforms, not a split at every step.

    Threads: construction, prepare() and destruction on the processor's thread while no audio
    runs (they allocate); process() and reset() on the audio thread (no allocation, no lock
    beyond a bank redesign's own mutex). */
template <int N> class TonalisAlgorithm : public OrvaneAlgorithm
{
    static_assert (N >= 4 && N <= 28 && N % 4 == 0, "4 to 28 bands in steps of 4");

public:
    static constexpr int lanes = 4;

    explicit TonalisAlgorithm (TonalisSharedState& state);

    /** Sizes the banks (FFT 2048, 4096 from 50 kHz, 8192 from 100 kHz), the rings and the
        followers for the rate (Hz) and takes over the record's band layout when its band
        count is in this engine's window (N − 3 … N). Allocates. */
    void prepare (float sampleRate) override;

    /** Inverse transforms the main bank has run since it was built, so that tests can see
        what a way of moving the gains costs in the bank's own unit of work. */
    std::uint64_t mainBankTransformCount() const noexcept { return mainFilterBank.inverseTransformCount(); }

    /** Audio thread: equalises the engine's channels in place; see the class comment. The
        channel count argument scales only the lane means; the sidechain may be null. */
    void process (float** channels, int startSample, int numSamples, int numChannels, float** sidechain,
                  int numSidechainChannels) noexcept override;

    /** Samples between input and output: the bank's latency less one (3583, 7167, 14335). */
    int getLatencySamples() const override { return latencySamples; }

    /** Audio thread: clears both banks (they redesign on the next sample), the match levels,
        the level followers and both rings, so a newly swapped-in engine never plays audio it
        heard before it was idle. */
    void reset() noexcept override;

    /** Bands in use (N − 3 … N). */
    int getNumBands() const noexcept { return numBands; }

    /** Entries in each ring (a power of two). */
    int getRingSize() const noexcept { return (int) sidechainRing.getSize(); }

private:
    bool takeBandLayout (bool designNow) noexcept;
    void rebuildMask() noexcept;
    void startOrStopAnalysis() noexcept;
    void writeBandWeights() noexcept;
    float runSidechain (float** sidechain, int numSidechainChannels, int sample) noexcept;
    void writeMatchRatios (const float* laneMean, const float* bandMeans, float s) noexcept;
    /** The samples of one block, for the first L lanes (the lanes the prepared channels feed). */
    template <int L>
    void processSamples (float** channels, int numSamples, int channelsInUse, float laneScale, bool rampsSettled,
                         bool bandsNeeded, float** sidechain, int numSidechainChannels) noexcept;

    /** Each of the first L lanes' sum of every band's gained value of this sample
        (bandOutputs, masked), the others 0. The sums come back by value, so that the
        sample loop keeps its own in registers. Built for AVX2 too, where its passes over
        the bands take eight at a time. Audio thread. */
    template <int L> ORVANE_AVX2_CLONES std::array<float, lanes> addEveryBand() const noexcept;
    /** Every band's mean over the first L lanes of this sample's masked values, scaled by
        laneScale. Audio thread. */
    template <int L> ORVANE_AVX2_CLONES void writeBandMeans (float* bandMean, float laneScale) const noexcept;

    TonalisSharedState& sharedState;
    FilterBankModuleDSP<lanes, N> mainFilterBank { 2048, sharedState.signalPool, TonalisSharedState::mainBankSlot };
    FilterBankModuleDSP<1, N> sidechainFilterBank { 2048, sharedState.signalPool, TonalisSharedState::sidechainBankSlot };

    // 1 for the bands in use of each lane in use, 0 elsewhere: a row of N per lane, as the
    // band outputs are laid out (lane 0's row is what the offers scale the gains by).
    std::array<float, (std::size_t) (N* lanes)> bandLaneMask {};
    std::array<float, (std::size_t) N> currentSidechainBandLevels {};
    std::array<float, (std::size_t) N> currentMainBandLevels {};

    BandBallistics<lanes> inputPeakFollower, outputPeakFollower, inputPowerFollower, outputPowerFollower;
    BandBallistics<N> bandPeakFollowers;
    std::array<float, lanes> inputPeak {}, outputPeak {}, inputPower {}, outputPower {};
    std::array<float, (std::size_t) N> bandPeak {};

    MatchAccumulator<1> mainLevel, sidechainLevel;
    MatchAccumulator<N> mainBandLevels, sidechainBandLevels;

    int numChannels = 4;
    int numBands = N;
    // The layout the banks were last handed (see takeBandLayout()).
    std::array<float, TonalisSharedState::usedBands> handedOverCentres {};
    int handedOverBands = -1;
    int latencySamples = 0;
    bool analysisIdle = true;

    // Both rings run only while the engine runs and are cleared on reset: held once for
    // all engines. The dry ring holds `lanes` floats per entry.
    PooledSignal dryRing { sharedState.signalPool, TonalisSharedState::dryRingSlot };
    PooledSignal sidechainRing { sharedState.signalPool, TonalisSharedState::sidechainRingSlot };
    // What the main bank keeps for its summed output (see FilterBankModuleDSP), held once too.
    PooledSignal summedStore { sharedState.signalPool, TonalisSharedState::summedStoreSlot };
    int dryWriteIndex = 0, sidechainWriteIndex = 0, ringMask = 0;

    /** Hands the bank the band gains of this sample, whether it may sum with them and the
        bands it is to keep out of its sums (movingHold's); rampsStepped when the ramps
        took a step for this sample. */
    void offerSummedGains (bool bandsUnneeded, bool rampsStepped) noexcept;
    /** Steps the parameter ramps, all but those of the band gains the main bank cannot take
        off its summed frames yet; false (and nothing stepped) when nothing but held gains
        would move and the held ones are those of the last call. */
    bool stepRampsOfBandsFreeToMove() noexcept;
    // Band gains the last step held (see stepRampsOfBandsFreeToMove()).
    std::uint32_t heldBands = 0;
    // The block's band gains (see BandGainRamps) and the bits of those away from their
    // targets.
    BandGainRamps<TonalisSharedState::maxBands> gainRamps;
    std::uint32_t bandsOffTarget = 0;
    static constexpr std::uint32_t engineBands = N >= 32 ? ~0u : (1u << N) - 1u;
    /** Hands the meter values collected since the last flush to the display channels, in
        one run per channel (the same entries as pushing them one by one). */
    void flushLaneMeters() noexcept;
    void flushBandMeters() noexcept;
    /** Pushes the zeros the band meters got while their values were not read (count
        samples), before any later value. */
    void pushHeldBandMeters() noexcept;

    std::array<float, (std::size_t) (N* lanes)> bandOutputs {}; // lane-major
    std::array<float, (std::size_t) N> summedGains {};
    MovingBandHold<N> movingHold;
    // Samples processed since the engine was built: the hold's clock.
    std::int64_t sampleClock = 0;
    int heldBandMeterSamples = 0;
    static constexpr int heldBandMeterRun = 256;

    // Meter values of up to meterChunk samples, per channel in a row of their own: four
    // per lane (input peak and RMS, output peak and RMS), two per band (input, output).
    static constexpr int meterChunk = 32;
    std::array<float, (std::size_t) (TonalisSharedState::numLanes * 4 * meterChunk)> laneMeterValues {};
    std::array<float, (std::size_t) (TonalisSharedState::usedBands * 2 * meterChunk)> bandMeterValues {};
    int laneMeterCount = 0, bandMeterCount = 0;
    std::array<float, (std::size_t) N> sidechainBands {};
};

extern template class TonalisAlgorithm<4>;
extern template class TonalisAlgorithm<8>;
extern template class TonalisAlgorithm<12>;
extern template class TonalisAlgorithm<16>;
extern template class TonalisAlgorithm<20>;
extern template class TonalisAlgorithm<24>;
extern template class TonalisAlgorithm<28>;
