#pragma once

#include "AltivoDither.h"
#include "AltivoMeterStage.h"
#include "AltivoSharedState.h"
#include "BandGainDelay.h"
#include "DelayedBandLevels.h"
#include "KneeGain.h"
#include "LaneSums.h"
#include "NyquistNotch.h"
#include "dsp/filterbank/CpuTargetClones.h"
#include "SampleRing.h"
#include "TruePeakDetector.h"

#include "core/algorithm/OrvaneAlgorithm.h"
#include "dsp/filterbank/BandLookAheadEnvelope.h"
#include "dsp/filterbank/ClipperShapeTable.h"
#include "dsp/filterbank/FadeInDelayLine.h"
#include "dsp/filterbank/FilterBankModuleDSP.h"
#include "dsp/filterbank/LaneHelpers.h"

#include <array>
#include <memory>

/** The multiband look-ahead limiter engine for up to N bands and two channels.

    Per sample: the input, relative to the ceiling, is split into bands; every band
    gets a gain from the broadband soft knee, adaptive gain, band EQ and transient
    emphasis, is limited with its own look-ahead and summed; the sum is soft-clipped
    with detail preservation, held under the ceiling for inter-sample peaks by an
    oversampled detector, and leaves at the output level with optional delta and
    dither. The engine writes the meter channels of the shared state on the way.

    The processor writes the block's parameter snapshot into the shared state before
    every process call. prepare runs while audio is stopped and allocates; process
    and reset run on the audio thread and allocate nothing, except the immediate
    redesign of both filter banks in the first sample after a reset (each bank takes
    its own lock for it). The engine reports one latency, the same for every N and
    with true-peak limiting on or off.
*/
template <int C, int N> class AltivoAlgorithm final : public OrvaneAlgorithm
{
    static_assert (C == 2, "the engine holds two channel lanes");
    static_assert (N % 4 == 0 && N >= 4 && N <= 28, "four to 28 bands in steps of four");

public:
    using Frame = std::array<float, 2>;

    /** Builds the engine for the processor's shared state and registers its two filter
        banks there for the processor's polling. */
    explicit AltivoAlgorithm (AltivoSharedState& state);
    ~AltivoAlgorithm() override;

    void prepareToPlay (float rate) override { prepare (rate); }
    void prepare (float rate) override;
    void process (float** channels, int start, int numSamples, int numChannelsIn, float** sidechain,
                  int numSidechainChannels) noexcept override;
    int getLatencySamples() const override { return latencySamples; }
    void releaseResources() override {}
    void reset() noexcept override;

    /** Audio thread, when the manager is about to switch to this engine: hands the
        latched band layout to the main bank, whose kernels the processor's timer then
        designs on the message thread (or the update does, rendering offline). Writes
        the layout only; no design, lock or allocation. */
    void prepareToSwapIn() noexcept override;

    /** Audio thread: true once the main bank's kernels for the handed-over layout are
        designed, so that reset() starts on them without designing. */
    bool isReadyToSwapIn() const noexcept override;

    /** True when this engine runs count bands (N − 3 … N). */
    static constexpr bool servesBandCount (int count) noexcept { return count >= N - 3 && count <= N; }

    /** Designs the main bank's kernels for a layout of count bands (centres as staged,
        see AltivoSharedState::stagedCentre) before that layout is staged, so that the
        engine is ready the moment the audio thread switches to it: the switch then
        waits for no design. Does nothing when the engine does not serve count.
        Message thread (or the audio thread while rendering offline); takes the bank's
        lock, allocates nothing. */
    void designAhead (int count, const float* centres) noexcept;

    //==============================================================================
    // Read access for the processor's display and for tests.
    int getNumChannels() const noexcept { return numChannels; }
    int getNumBands() const noexcept { return numBands; }
    int getDetectorLatency() const noexcept { return detectorLatency; }
    int getLookAheadSamples() const noexcept { return lookAheadSamples; }
    int getMainBankLatency() const noexcept { return mainBankLatency; }
    int getDetailBankLatency() const noexcept { return detailBankLatency; }
    const osLookAheadEnvelopeDetectorBase& getActiveDetector() const noexcept { return *activeDetector; }
    int getTruePeakRingLength() const noexcept { return truePeakDelay.mask + 1; }
    int getChannelPeakRingLength() const noexcept { return channelPeakDelay.mask + 1; }
    int getDelayLineLength() const noexcept { return dryDelay.getLength(); }
    float getBandWeight (int channel, int band) const noexcept { return bandWeights[(size_t) channel][(size_t) band]; }
    FilterBankModuleDSP<2, N>& getFilterBank() noexcept { return filterBank; }

private:
    using BandArray = std::array<float, (size_t) N>;
    using BandSignals = std::array<float, (size_t) (2 * N)>;

    struct BlockValues
    {
        BandArray solo {};
        BandArray eq {};
        // Each band's gain delay, so that its window ends as far ahead as its look-ahead.
        std::array<int, (size_t) N> gainDelays {};
        // 1 - the window decay of each band, the divisor of the lag compensation.
        BandArray decayComplement {};
        // The transient emphasis's inverse threshold, and its neighbourhood's lane count
        // and inverse window length.
        float inverseTransientThreshold = 1.0f;
        int neighbourSpan = 1;
        float inverseNeighbourWindow = 1.0f;
    };

    /** Takes the latched band layout into the main bank when this engine holds its
        band count; with asDesigned (preparing) also as the layout already designed.
        Audio thread, or the preparing thread. False when the layout isn't this engine's. */
    bool takeBandLayout (bool asDesigned) noexcept;
    /** Reset of one bank: silent signal path, and a redesign on the first sample only
        when the kernels don't match the bank's layout. Audio thread. */
    template <typename Bank> void restartBank (Bank& bank) noexcept;
    /** Whether the bank's kernels (in use or waiting) are designed for its layout. */
    template <typename Bank> static bool isDesignedForLayout (const Bank& bank) noexcept;
    void setUpBlock() noexcept;
    /** Samples from .. end - 1 of the block, one by one. Built for AVX2 beside the
        baseline with every stage inlined, so the per-band lane loops run eight bands per
        instruction where the machine has AVX2. */
    ORVANE_AVX2_CLONES_FLATTENED void processSamples (float** channels, int numIo, int from, int end) noexcept;
    void processSample (float** channels, int numIo, int i) noexcept;

    // Per-sample stages, in signal order.
    Frame inputStage (float** channels, int numIo, int i, float& drive) noexcept;
    void bandStage (const Frame& bankInput, float drive, BandArray& gains) noexcept;
    Frame gainComputer (const BandArray& gains, float drive) noexcept;
    Frame clipperStage (const Frame& x) noexcept;
    void outputStage (const Frame& y, float ditherNoise, float** channels, int numIo, int i) noexcept;
    float detectTruePeak (const float* frame) noexcept;
    template <typename Detector> float detectTruePeakWith (Detector& detector, const float* frame) noexcept;

    AltivoSharedState& sharedState;
    int latencySamples = 0;
    int detectorLatency = 0;
    int lookAheadSamples = 0;
    int mainBankLatency = 0;
    int detailBankLatency = 0;
    int numChannels = 2;
    int numBands = N;
    float sampleRate = 48000.0f;

    FilterBankModuleDSP<2, N> filterBank { 2048, sharedState.signalPool, AltivoSharedState::mainBankSlot };
    FilterBankModuleDSP<2, 8> detailBank { 512, sharedState.signalPool, AltivoSharedState::detailBankSlot };

    std::array<BandArray, 2> bandWeights;
    std::array<float, 8> detailWeights { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f };

    BandLookAheadEnvelope<N> bandEnvelope;
    BandBallistics<N> adaptiveFastBallistics, adaptiveSlowBallistics;
    BandBallistics<N> bandPeakHold;

    ClipperShapeTable clipperShapes;
    // The knees on the drive's and the clipper's shapes, kept so a steady shape is
    // selected once.
    KneeCurve driveKnee, clipperKnee;
    AltivoDither dither;

    // One detector per channel count and oversampling; only the one prepare() picks
    // builds its envelopes (the stereo 8× one, active before any prepare, has them from
    // the start).
    osLookAheadEnvelopeDetectorMulti<1, 8> detectorMono8 { false };
    osLookAheadEnvelopeDetectorMulti<1, 4> detectorMono4 { false };
    osLookAheadEnvelopeDetectorMulti<1, 2> detectorMono2 { false };
    osLookAheadEnvelopeDetectorMulti<2, 8> detectorStereo8;
    osLookAheadEnvelopeDetectorMulti<2, 4> detectorStereo4 { false };
    osLookAheadEnvelopeDetectorMulti<2, 2> detectorStereo2 { false };
    osLookAheadEnvelopeDetectorBase* activeDetector = &detectorStereo8;
    // Which of the detectors above is active: the audio thread calls it by its own type,
    // not through the base, so its per-sample work builds into the engine's loop.
    enum class DetectorChoice
    {
        mono8,
        mono4,
        mono2,
        stereo8,
        stereo4,
        stereo2
    };
    DetectorChoice activeDetectorChoice = DetectorChoice::stereo8;
    int converterLatency = 0;

    NyquistNotch truePeakNotch;
    SampleRing truePeakDelay;
    SampleRing channelPeakDelay;
    // The delay lines run only while the engine runs, and reset() shuts their gates (and
    // refills the band gains): every engine's lines share one pool slot per line.
    FadeInDelayLine<Frame> inputDelay { sharedState.signalPool, AltivoSharedState::inputDelaySlot };
    FadeInDelayLine<Frame> dryDelay { sharedState.signalPool, AltivoSharedState::dryDelaySlot };
    BandGainDelay<N> bandGainDelays { sharedState.signalPool, AltivoSharedState::bandGainDelaySlot };
    DelayedBandLevels<N> delayedBandLevels { sharedState.signalPool, AltivoSharedState::inverseDriveDelaySlot };
    FadeInDelayLine<BandSignals> bandSignalDelay { sharedState.signalPool, AltivoSharedState::bandSignalDelaySlot };
    FadeInDelayLine<float> peakDelay { sharedState.signalPool, AltivoSharedState::peakDelaySlot };
    FadeInDelayLine<Frame> clipGainDelay { sharedState.signalPool, AltivoSharedState::clipGainDelaySlot };
    FadeInDelayLine<Frame> preClipDelay { sharedState.signalPool, AltivoSharedState::preClipDelaySlot };

    BlockValues block;
    // Whether any slewed value is still on its way to its target in this block.
    bool rampsMoving = true;
    // Set by prepareToSwapIn when the main bank's layout changed and a design of it
    // is awaited.
    bool awaitingDesign = false;

    // Values per sample into the meters' batches, handed to the shared state's
    // channels when a batch is full and at the end of a block.
    AltivoMeterStage<N> meters { sharedState };

    // Per-sample scratch shared between stages.
    BandArray bandLevels {};
};

extern template class AltivoAlgorithm<2, 4>;
extern template class AltivoAlgorithm<2, 8>;
extern template class AltivoAlgorithm<2, 12>;
extern template class AltivoAlgorithm<2, 16>;
extern template class AltivoAlgorithm<2, 20>;
extern template class AltivoAlgorithm<2, 24>;
extern template class AltivoAlgorithm<2, 28>;
