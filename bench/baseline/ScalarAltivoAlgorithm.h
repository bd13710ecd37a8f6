#pragma once

#include "AltivoDither.h"
#include "AltivoSharedState.h"
#include "dsp/filterbank/FadeInDelayLine.h"
#include "NyquistNotch.h"
#include "PeakFollower.h"
#include "SampleRing.h"
#include "TruePeakDetector.h"

#include "core/algorithm/OrvaneAlgorithm.h"
#include "dsp/filterbank/BandLookAheadEnvelope.h"
#include "dsp/filterbank/ClipperShapeTable.h"
#include "dsp/filterbank/FilterBankModuleDSP.h"
#include "dsp/filterbank/LaneHelpers.h"
#include "dsp/filterbank/LookAheadWindow.h"

#include <array>
#include <memory>

/** The limiter engine as it was before its per-band stages were vectorised, kept
    unchanged as the speed baseline the whole-engine benchmark runs beside the engine.
    Not used by the product, and no test's reference: the engine's tests check it
    against what it must compute. */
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
template <int C, int N> class ScalarAltivoAlgorithm final : public OrvaneAlgorithm
{
    static_assert (C == 2, "the engine holds two channel lanes");
    static_assert (N % 4 == 0 && N >= 4 && N <= 28, "four to 28 bands in steps of four");

public:
    using Frame = std::array<float, 2>;

    /** Builds the engine for the processor's shared state and registers its two filter
        banks there for the processor's polling. */
    explicit ScalarAltivoAlgorithm (AltivoSharedState& state);
    ~ScalarAltivoAlgorithm() override;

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

    // Two-lane followers for the level meters.
    struct ChannelBallistics
    {
        Frame smoothed {};
        Frame held {};
        Frame attackCoefficient {};
        Frame releaseCoefficient {};
        void set (float attackSeconds, float releaseSeconds, float sampleRate) noexcept;
        void clear() noexcept { smoothed = held = Frame {}; }
    };

    struct BlockValues
    {
        BandArray solo {};
        BandArray eq {};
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
    void processSample (float** channels, int numIo, int i) noexcept;

    // Per-sample stages, in signal order.
    Frame inputStage (float** channels, int numIo, int i, float& drive) noexcept;
    void bandStage (const Frame& bankInput, float drive, BandArray& gains) noexcept;
    Frame gainComputer (const BandArray& gains, float drive) noexcept;
    Frame clipperStage (const Frame& x) noexcept;
    void outputStage (const Frame& y, float ditherNoise, float** channels, int numIo, int i) noexcept;

    void bandInputMeter (BandArray& levels, BandArray& inputMeter) noexcept;

    AltivoSharedState& sharedState;
    int latencySamples = 0;
    int detectorLatency = 0;
    int lookAheadSamples = 0;
    int mainBankLatency = 0;
    int detailBankLatency = 0;
    int numChannels = 2;
    int numBands = N;
    float sampleRate = 48000.0f;

    FilterBankModuleDSP<2, N> filterBank { 2048 };
    FilterBankModuleDSP<2, 8> detailBank { 512 };

    std::array<BandArray, 2> bandWeights;
    std::array<float, 8> detailWeights { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f };

    ChannelBallistics inputPeakMeter, outputPeakMeter, inputRmsMeter, outputRmsMeter;
    PeakFollower inputLevelFollower, outputLevelFollower;

    BandLookAheadEnvelope<N> bandEnvelope;
    // One deque object per band, pushed band by band: the form the engine's
    // side-by-side windows must match.
    std::array<std::unique_ptr<LookAheadWindow>, (size_t) N> bandWindows;
    BandBallistics<N> adaptiveFastBallistics, adaptiveSlowBallistics;
    BandBallistics<N> bandInputHold, bandOutputHold, bandReductionHold, bandPeakHold;

    ClipperShapeTable clipperShapes;
    AltivoDither dither;

    osLookAheadEnvelopeDetectorMulti<1, 8> detectorMono8;
    osLookAheadEnvelopeDetectorMulti<1, 4> detectorMono4;
    osLookAheadEnvelopeDetectorMulti<1, 2> detectorMono2;
    osLookAheadEnvelopeDetectorMulti<2, 8> detectorStereo8;
    osLookAheadEnvelopeDetectorMulti<2, 4> detectorStereo4;
    osLookAheadEnvelopeDetectorMulti<2, 2> detectorStereo2;
    osLookAheadEnvelopeDetectorBase* activeDetector = &detectorStereo8;

    NyquistNotch truePeakNotch;
    SampleRing truePeakDelay;
    SampleRing channelPeakDelay;
    FadeInDelayLine<Frame> inputDelay;
    FadeInDelayLine<Frame> dryDelay;
    std::array<FadeInDelayLine<float>, (size_t) N> bandGainDelays;
    FadeInDelayLine<BandArray> bandLevelDelay;
    FadeInDelayLine<BandSignals> bandSignalDelay;
    FadeInDelayLine<float> peakDelay;
    FadeInDelayLine<Frame> clipGainDelay;
    FadeInDelayLine<Frame> preClipDelay;

    BlockValues block;
    // Set by prepareToSwapIn when the main bank's layout changed and a design of it
    // is awaited.
    bool awaitingDesign = false;

    // Per-sample scratch shared between stages.
    BandSignals bands {};
    BandArray bandLevels {};
};

extern template class ScalarAltivoAlgorithm<2, 4>;
extern template class ScalarAltivoAlgorithm<2, 8>;
extern template class ScalarAltivoAlgorithm<2, 12>;
extern template class ScalarAltivoAlgorithm<2, 16>;
extern template class ScalarAltivoAlgorithm<2, 20>;
extern template class ScalarAltivoAlgorithm<2, 24>;
extern template class ScalarAltivoAlgorithm<2, 28>;
