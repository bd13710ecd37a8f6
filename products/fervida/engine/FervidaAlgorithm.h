#pragma once

#include "FervidaClipCurve.h"
#include "FervidaDetailSplit.h"
#include "FervidaSharedState.h"

#include "core/algorithm/OrvaneAlgorithm.h"
#include "dsp/filterbank/CpuTargetClones.h"
#include "dsp/filterbank/FadeInDelayLine.h"
#include "dsp/filterbank/StreamingFFTSRC.h"

#include <array>

/** The saturator's engine: input gain, up-conversion by the oversampling factor (1, 2, 4 or
    8), a polynomial soft clipper with drive, hardness and half-wave symmetry, an optional
    anti-aliased clip gain, the five-band detail split of the gain, alignment of gain and
    signal, down-conversion, hard limit at the ceiling, output gain, delta listening, the
    on/off cross-fade against the latency-aligned dry input, and the meters.

    Levels inside the clipper are relative to the ceiling. The oversampling factor follows
    the shared state's request behind a 10 ms fade; every set is built up front so that a
    switch allocates nothing. Latency: 96 + 896 × r + 96 samples at every factor, with r = 1
    below 50 kHz, 2 from 50 kHz and 4 from 100 kHz.

    Construction and prepare() run on the host's thread while no audio runs; process() on
    the audio thread, which it never blocks and never allocates on. */
class FervidaAlgorithm : public OrvaneAlgorithm
{
public:
    using Frame = std::array<float, 2>;

    /** state must outlive the engine; its snapshot is read and its meters written. */
    explicit FervidaAlgorithm (FervidaSharedState& state);

    void prepare (float sampleRate) override;
    /** Processes samples 0 … numSamples − 1 of min (numChannels, the engine's channel count)
        channels in place; startSample and the sidechain are not used. */
    void process (float** channels, int startSample, int numSamples, int numChannels, float** sidechain,
                  int numSidechainChannels) noexcept override;
    /** Base-rate samples, the same at every oversampling factor. */
    int getLatencySamples() const override;
    /** Signal state is cleared only by prepare() and an oversampling switch. */
    void reset() noexcept override {}

    /** Channels the engine processes (1 or 2; other counts are ignored). Host's thread. */
    void setNumChannels (int numChannels) noexcept;
    int getNumChannels() const noexcept { return channelCount; }

    /** Rate factor for a sample rate (Hz): 1 below 50 kHz, 2 from 50 kHz, 4 from 100 kHz. */
    static int rateFactorFor (float sampleRate) noexcept;

    /** Switches to the requested oversampling set: at once with force, otherwise after the
        switch fade has reached silence; a request withdrawn during the fade raises the fade
        again. Audio thread (and construction, prepare). */
    void configureOversampling (bool force) noexcept;

    /** The fade applied to input and output while the oversampling set changes. */
    const SlewedValue& getSwitchGate() const noexcept { return switchGate; }

private:
    struct OversamplingSet
    {
        FervidaDetailSplit* split;
        StreamingFFTSRCBase* up;
        StreamingFFTSRCBase* down;
    };

    /** Samples 0 … numSamples − 1 of the block, one by one, in usedChannels channels. Built
        for AVX2 beside the baseline with every stage inlined, where the machine has AVX2. */
    ORVANE_AVX2_CLONES_FLATTENED void processSamples (float** channels, int numSamples, int usedChannels) noexcept;
    static constexpr int maximumFactor = 8;
    using Inputs = std::array<std::array<double, 2>, maximumFactor>;
    using Gains = std::array<Frame, maximumFactor>;

    /** The clip gains of both channels' clipper inputs x[0 … count − 1] (the oversampled
        samples of one input sample, oldest first), all evaluated together. */
    void clipGains (const Inputs& x, int count, bool symmetric, bool antiAliased, Gains& gains) noexcept;
    /** The anti-aliased gains of split half-waves: values magnitudes of each half in, each
        half's gains out. */
    void splitHalfAntiAliasedGains (const double* positive, const double* negative, int values, double* positiveGains,
                                    double* negativeGains) noexcept;
    void runMeters (const Frame& meterIn, const Frame& out, float peakIn, float clipOutPeak, float minGain) noexcept;
    static int setIndexFor (int factor) noexcept;

    FervidaSharedState& shared;
    SlewedValue switchGate { 0.0f, 0.0f, 1.0f };
    SlewedValue activeGate { 0.0f, 0.0f, 1.0f };

    // Only the current set's split runs, and a switch clears the split it switches to, so
    // the four splits stream through one block the size of the largest instead of four:
    // each set's bands would otherwise be held for as long as the engine lives. Declared
    // before the splits, which leave it when they are destroyed.
    EngineSignalPool splitSignalPool;
    static constexpr int splitSignalSlot = 0;
    std::array<FervidaDetailSplit, 4> splits { FervidaDetailSplit (512, splitSignalPool, splitSignalSlot),
                                               FervidaDetailSplit (1024, splitSignalPool, splitSignalSlot),
                                               FervidaDetailSplit (2048, splitSignalPool, splitSignalSlot),
                                               FervidaDetailSplit (4096, splitSignalPool, splitSignalSlot) };

    FadeInDelayLine<Frame> inputRing, dryRing, signalRing, gainRing;

    // 0: anti-aliasing off, whole wave or positive half; 1: off, negative half; 2 and 3 the same
    // with anti-aliasing on.
    std::array<FervidaClipCurve, 4> clipCurves;

    int channelCount = 2;
    int bankDelay = 0;
    int antiAliasingOffset = 0;
    int gainDelay = 1;
    int bankLatency = 0;

    StreamingFFTSRC<64, 64, 2> up1, down1;
    StreamingFFTSRC<64, 128, 2> up2;
    StreamingFFTSRC<128, 64, 2> down2;
    StreamingFFTSRC<64, 256, 2> up4;
    StreamingFFTSRC<256, 64, 2> down4;
    StreamingFFTSRC<64, 512, 2> up8;
    StreamingFFTSRC<512, 64, 2> down8;

    std::array<OversamplingSet, 4> sets;
    OversamplingSet current;

    std::array<std::array<float, 8>, 2> upOutput {};
    std::array<std::array<float, 8>, 2> downInput {};
};
