#include "PercivoAlgorithm.h"

#include "dsp/filterbank/LaneCount.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

namespace
{
/** Detector excess below which a band counts as steady: the fast envelope must exceed
    the slow one by more than 2 dB before the ratio leaves 1. */
constexpr float ratioThreshold = 0.7943282f;

/** Floor of every per-band follower time, in seconds. */
constexpr float minimumTime = 1.0e-6f;

int fftSizeFor (float sampleRate) noexcept
{
    if (sampleRate < 50000.0f)
        return 2048;
    return sampleRate < 100000.0f ? 4096 : 8192;
}

template <int L> void clearFollower (BandBallistics<L>& b) noexcept
{
    std::fill (std::begin (b.smoothed), std::end (b.smoothed), 0.0f);
    std::fill (std::begin (b.peak), std::end (b.peak), 0.0f);
}

template <int L> void setTimes (BandBallistics<L>& b, float sampleRate, float attackSeconds, float releaseSeconds) noexcept
{
    for (int i = 0; i < L; ++i)
    {
        b.attackTime[i] = attackSeconds;
        b.releaseTime[i] = releaseSeconds;
    }
    b.setSampleRate (sampleRate);
}
} // namespace

template <int C, int N> PercivoAlgorithm<C, N>::PercivoAlgorithm (PercivoSharedState& state) : sharedState (state)
{
    for (auto& lanes : bandChannelMask)
        lanes.fill (1.0f);

    sizeDelayRings (filterBank.fftSize + filterBank.hopSize + filterBank.kernelCentre - 1);

    sharedState.addFilterBankModule (&filterBank);
}

template <int C, int N> void PercivoAlgorithm<C, N>::prepare (float sampleRate)
{
    // Signal buffers only for the lanes the bus layout can feed.
    const int channels = sharedState.numChannels;
    filterBank.prepare (fftSizeFor (sampleRate), sampleRate, channels >= 1 && channels <= C ? channels : C);
    latencySamples = filterBank.fftSize + filterBank.halfFftSize + filterBank.fftSize / 4 - 1;

    // The bank's own prepare left its default layout; take the shared one over as the
    // designed layout at once, since audio is stopped.
    requestedBands = 0;
    if (takeSharedBandCount())
    {
        filterBank.fadingOut.store (false);
        filterBank.fadingIn.store (false);
        filterBank.previousNumBands.store (numBands);
        for (int b = 0; b < numBands; ++b)
            filterBank.bandCentres[(size_t) b].previous.store (filterBank.bandCentres[(size_t) b].current.load());
        filterBank.updateFilters();
        filterBank.swapKernelBuffers();
    }

    if (sharedState.numChannels >= 1 && sharedState.numChannels <= C)
    {
        numChannels = sharedState.numChannels;
        filterBank.numLanes = numChannels;
        filterBank.numLanesInUse = numChannels;
        setChannelMask (true);

        // The sample loop no longer follows lanes past the prepared channels; should a wider
        // layout come back without a reset, its meters start from silence.
        for (auto* meter : { &inputMeter, &outputMeter })
            for (int c = numChannels; c < C; ++c)
                meter->peak[c] = meter->smoothed[c] = 0.0f;
    }

    // After the channels: the dry ring holds the lanes they feed.
    sizeDelayRings (latencySamples);

    setTimes (fastEnvelope, sampleRate, 0.001f, 0.01f);
    setTimes (slowEnvelope, sampleRate, 0.1f, 0.01f);
    setTimes (bandBoostMeter, sampleRate, 0.000001f, 0.4f);
    setTimes (bandCutMeter, sampleRate, 0.000001f, 0.4f);
    setTimes (inputMeter, sampleRate, 1.0f, 1.0f);
    setTimes (outputMeter, sampleRate, 1.0f, 1.0f);
}

template <int C, int N> void PercivoAlgorithm<C, N>::sizeDelayRings (int samples) noexcept
{
    const int ringLength = delayRingSize (samples);
    // Both lengths are powers of two, since the lane counts the sample loop runs are.
    int lanes = C;
    withLaneCount<C> (numChannels, [&lanes] (auto lanesInUse) { lanes = decltype (lanesInUse)::value; });
    dryDelay.resize (ringLength * lanes, 0.0f);
    inputGainDelay.resize (ringLength, 0.0f);
}

template <int C, int N> void PercivoAlgorithm<C, N>::setChannelMask (bool clearFirst) noexcept
{
    for (int b = 0; b < N; ++b)
        for (int c = 0; c < C; ++c)
        {
            auto& m = bandChannelMask[(size_t) b][(size_t) c];
            if (b < numBands && c < numChannels)
                m = 1.0f;
            else if (clearFirst)
                m = 0.0f;
        }
}

template <int C, int N> void PercivoAlgorithm<C, N>::reset() noexcept
{
    if (filterBank.prepared.load())
    {
        // Kernels designed ahead for the coming layout are taken at once (the cleared bank
        // has nothing to cross-fade from). The bank's lock, tried and never waited for,
        // keeps a design from finishing between the swap and the clear, which drops
        // whatever is still pending; a design under way means a redesign here instead.
        std::unique_lock<std::mutex> designLock (filterBank.mutex, std::try_to_lock);
        filterBank.swapKernelBuffers();
        filterBank.clearState();

        const int shared = sharedState.numBands;
        const bool designed = designLock.owns_lock() && servesBandCount (shared)
                              && bankDesignedFor (shared, requestedLayout (shared, sharedState.bandCentreBlock.data()));
        designLock = {};
        if (! designed)
            filterBank.changeRequested.store (true);
    }

    for (auto* b : { &fastEnvelope, &slowEnvelope, &bandBoostMeter, &bandCutMeter })
        clearFollower (*b);
    clearFollower (inputMeter);
    clearFollower (outputMeter);

    dryDelay.restart();
    inputGainDelay.restart();
}

template <int C, int N> void PercivoAlgorithm<C, N>::designAhead (int count, const float* centres) noexcept
{
    if (! servesBandCount (count))
        return;

    const auto layout = requestedLayout (count, centres);
    for (int b = 0; b < count; ++b)
        filterBank.bandCentres[(size_t) b].current.store (layout[(size_t) b]);
    filterBank.numBands.store (count);
    filterBank.applyParameterChanges();
}

//==============================================================================
template <int C, int N>
typename PercivoAlgorithm<C, N>::BandArray PercivoAlgorithm<C, N>::requestedLayout (int count, const float* centres) noexcept
{
    // A NaN keeps the centre below it.
    BandArray layout {};
    float running = 0.0f;
    for (int b = 0; b < std::min (count, N); ++b)
    {
        running = std::max (running, centres[b]);
        layout[(size_t) b] = running;
    }
    return layout;
}

template <int C, int N> bool PercivoAlgorithm<C, N>::bankDesignedFor (int count, const BandArray& centres) const noexcept
{
    if (filterBank.previousNumBands.load() != count)
        return false;
    for (int b = 0; b < count; ++b)
        if (filterBank.bandCentres[(size_t) b].previous.load() != centres[(size_t) b])
            return false;
    return true;
}

template <int C, int N> void PercivoAlgorithm<C, N>::takeBandLayout() noexcept
{
    const auto centres = requestedLayout (numBands, sharedState.bandCentreBlock.data());

    // The bank's change check may read the layout on the message thread: write only
    // what changed, so an unchanged layout never looks half written to it.
    if (numBands == requestedBands && std::equal (centres.begin(), centres.begin() + numBands, requestedCentres.begin()))
        return;

    for (int b = 0; b < numBands; ++b)
        filterBank.bandCentres[(size_t) b].current.store (centres[(size_t) b]);
    filterBank.numBands.store (numBands);
    requestedBands = numBands;
    requestedCentres = centres;
}

template <int C, int N> void PercivoAlgorithm<C, N>::refreshFollowerCoefficients() noexcept
{
    const auto& attack = sharedState.bandAttackTime.live;
    const auto& release = sharedState.bandReleaseTime.live;
    const auto& length = sharedState.bandLengthTime.live;
    const auto& hold = sharedState.bandHoldTime.live;

    for (int b = 0; b < numBands; ++b)
    {
        const auto i = (size_t) b;
        fastEnvelope.attackTime[b] = std::fmax (attack[i], minimumTime);
        fastEnvelope.releaseTime[b] = std::fmax (release[i], minimumTime);
        slowEnvelope.attackTime[b] = std::fmax (length[i], minimumTime);
        slowEnvelope.releaseTime[b] = std::fmax (hold[i], minimumTime);
    }

    for (auto* f : { &fastEnvelope, &slowEnvelope })
        for (int b = 0; b < numBands; ++b)
        {
            f->attackCoefficient[b] = BandBallistics<N>::coefficientFor (f->attackTime[b], f->sampleRate);
            f->releaseCoefficient[b] = BandBallistics<N>::coefficientFor (f->releaseTime[b], f->sampleRate);
        }
}

template <int C, int N> bool PercivoAlgorithm<C, N>::takeSharedBandCount() noexcept
{
    const int shared = sharedState.numBands;
    if (shared < N - 3 || shared > N)
        return false;
    if (shared != numBands)
    {
        numBands = shared;
        setChannelMask (false);
    }
    takeBandLayout();
    return true;
}

template <int C, int N> void PercivoAlgorithm<C, N>::controlStage (bool coversSamples) noexcept
{
    takeSharedBandCount();

    refreshFollowerCoefficients();

    if (sharedState.metersResetPending)
    {
        clearFollower (inputMeter);
        clearFollower (outputMeter);
        sharedState.metersResetPending = false;
    }

    if (sharedState.emphasisStateReset)
    {
        clearFollower (fastEnvelope);
        clearFollower (slowEnvelope);
        sharedState.emphasisStateReset = false;
    }

    if (coversSamples)
        for (size_t b = 0; b < (size_t) N; ++b)
        {
            solo[b] = sharedState.bandSoloGain.live[b];
            soloComplement[b] = 1.0f - solo[b];
        }
}

template <int C, int N>
void PercivoAlgorithm<C, N>::process (float** channels, int start, int numSamples, int numChannelsIn, float**, int) noexcept
{
    controlStage (numSamples > 0);

    // Never touch a channel the caller did not hand over.
    const int lanes = std::clamp (std::min (numChannels, numChannelsIn), 0, C);

    // Lanes past the prepared channels only ever carry silence: the sample loop leaves them
    // out, with a lane count the compiler knows.
    withLaneCount<C> (numChannels, [&] (auto lanesInUse) {
        constexpr int L = decltype (lanesInUse)::value;
        for (int i = start; i < start + numSamples; ++i)
            processSample<L> (channels, lanes, i);
    });
}

//==============================================================================
template <int C, int N>
template <int L>
void PercivoAlgorithm<C, N>::processSample (float** channels, int lanes, int position) noexcept
{
    auto& s = sharedState;
    s.inputGainRamp.advance();
    s.outputGainRamp.advance();
    s.deltaRamp.advance();
    s.normalRamp.advance();

    Frame input {};
    for (int c = 0; c < lanes; ++c)
        input[(size_t) c] = channels[c][position];

    pushDry<L> (input);

    const float inputGain = s.inputGainRamp.current;
    Frame gained {};
    for (size_t c = 0; c < (size_t) L; ++c)
        gained[c] = input[c] * inputGain;
    inputGainDelay.push (inputGain);

    filterBank.processSampleLaneMajor (gained.data(), bandSignals.data());

    if (s.emphasisOn)
        transientGains<L>();
    else
        bandGain.fill (1.0f);

    bandMeters();

    // The input one latency back, read once for the output and the input meter; the
    // output's dry path takes it through the line's gate. The line counts L entries a
    // sample, so it holds the sample latencySamples back once it has more than
    // latencySamples × L + L − 1 entries.
    const Frame delayedInput = delayedDry<L> (latencySamples);
    const float dryGate = dryDelay.advanceGate (latencySamples * L + L - 1);
    Frame dry {};
    for (size_t c = 0; c < (size_t) L; ++c)
        dry[c] = delayedInput[c] * dryGate;

    Frame wet {};
    for (int k = 0; k < N; ++k)
    {
        const float g = bandGain[(size_t) k] * solo[(size_t) k];
        for (int c = 0; c < L; ++c)
            wet[(size_t) c] += bandSignals[(size_t) (c * N + k)] * g;
    }

    const float m = s.mix.live;
    const float o = s.outputGainRamp.current;
    const float dryWeight = m * o * inputGain + 1.0f - m;
    const float deltaWeight = s.deltaRamp.current;
    const float normalWeight = s.normalRamp.current;

    Frame output {};
    for (size_t c = 0; c < (size_t) L; ++c)
    {
        const float mixed = (1.0f - m) * dry[c] + m * o * wet[c];
        const float delta = dryWeight * dry[c] - mixed;
        output[c] = s.processingActive ? deltaWeight * delta + normalWeight * mixed : dry[c];
    }

    for (int c = 0; c < lanes; ++c)
        channels[c][position] = output[(size_t) c];

    channelMeters<L> (output, delayedInput, lanes);
}

template <int C, int N> template <int L> void PercivoAlgorithm<C, N>::transientGains() noexcept
{
    const float limit = sharedState.emphasisLimit.live;
    const float scale = sharedState.emphasisScale.live;
    const auto& emphasis = sharedState.bandEmphasisGain.live;

    for (int k = 0; k < N; ++k)
    {
        const auto i = (size_t) k;
        float level = 0.0f;
        for (int c = 0; c < L; ++c)
            level = std::max (level, std::abs (bandChannelMask[i][(size_t) c] * bandSignals[(size_t) (c * N + k)]));

        // Peak-hold followers: the peak holds every rise and decays with the release;
        // the smoothed value follows the peak with the attack.
        float& fastPeak = fastEnvelope.peak[k];
        fastPeak = std::max (fastPeak * fastEnvelope.releaseCoefficient[k], level);
        fastEnvelope.smoothed[k] = fastPeak + (fastEnvelope.smoothed[k] - fastPeak) * fastEnvelope.attackCoefficient[k];

        float& slowPeak = slowEnvelope.peak[k];
        slowPeak = std::max (slowPeak * slowEnvelope.releaseCoefficient[k], level);
        slowEnvelope.smoothed[k] = slowPeak + (slowEnvelope.smoothed[k] - slowPeak) * slowEnvelope.attackCoefficient[k];

        const float ratio = ratioThreshold * fastEnvelope.smoothed[k] / (slowEnvelope.smoothed[k] + 1.0e-6f);
        transientRatio[i] = std::clamp (ratio, 1.0f, 1.0f + limit);
    }

    windowRatios();

    const float minimumGain = 1.0f / limit;
    for (size_t k = 0; k < (size_t) N; ++k)
        bandGain[k] = std::clamp (1.0f + (scale * windowedRatio[k] - scale) * emphasis[k], minimumGain, limit);
}

template <int C, int N> void PercivoAlgorithm<C, N>::windowRatios() noexcept
{
    const auto& s = sharedState;
    const int n = numBands;
    const int first = s.neighbourFirstOffset.live;
    const int last = s.neighbourLastOffset.live;
    const float size = s.neighbourWindowSize.live;
    const int fullBegin = std::clamp (s.neighbourFullBegin.live, 0, n - 1);
    const int fullEnd = std::clamp (s.neighbourFullEnd.live, fullBegin + 1, n);

    ratioPrefix[0] = 0.0f;
    for (int k = 0; k < N; ++k)
        ratioPrefix[(size_t) k + 1] = ratioPrefix[(size_t) k] + transientRatio[(size_t) k];

    windowedRatio.fill (0.0f);
    const float inverseSize = 1.0f / size;
    for (int j = fullBegin; j < fullEnd; ++j)
    {
        // The window fields keep every window inside the bands in use; the clamp only
        // guards the arrays.
        const int lo = std::clamp (j + first, 0, N);
        const int hi = std::clamp (j + last + 1, lo, N);
        windowedRatio[(size_t) j] = (ratioPrefix[(size_t) hi] - ratioPrefix[(size_t) lo]) * inverseSize;
    }

    for (int j = 0; j < fullBegin; ++j)
        windowedRatio[(size_t) j] = windowedRatio[(size_t) fullBegin];
    for (int j = fullEnd; j < n; ++j)
        windowedRatio[(size_t) j] = windowedRatio[(size_t) fullEnd - 1];
}

template <int C, int N> void PercivoAlgorithm<C, N>::bandMeters() noexcept
{
    auto& s = sharedState;
    const int metred = std::min (numBands, PercivoSharedState::maxBands);

    if (s.emphasisOn)
    {
        for (int b = 0; b < N; ++b)
        {
            const auto i = (size_t) b;
            float& boost = bandBoostMeter.peak[b];
            float& cut = bandCutMeter.peak[b];
            boost = std::max (boost * bandBoostMeter.releaseCoefficient[b], bandGain[i]);
            cut = std::max (cut * bandCutMeter.releaseCoefficient[b], 1.0f - bandGain[i]);
        }
        for (int b = 0; b < metred; ++b)
        {
            const auto i = (size_t) b;
            s.bandGainMeter[i].pushValue ((1.0f - bandCutMeter.peak[b]) * bandBoostMeter.peak[b] * solo[i] + soloComplement[i]);
        }
    }
    else
    {
        for (int b = 0; b < metred; ++b)
            s.bandGainMeter[(size_t) b].pushValue (1.0f);
    }

    for (int b = 0; b < metred; ++b)
        s.bandAppliedGainMeter[(size_t) b].pushValue (s.metersOn ? bandGain[(size_t) b] * solo[(size_t) b] : 0.0f);
}

template <int C, int N>
template <int L>
void PercivoAlgorithm<C, N>::channelMeters (const Frame& output, const Frame& delayedInput, int lanes) noexcept
{
    auto& s = sharedState;
    // The gained input one latency late, with the gate of its own line: the product is the
    // one the gained input was made of, so it is the value a line of gained input would give.
    const float gate = inputGainDelay.advanceGate (latencySamples);
    const float gain = inputGainDelay.at (latencySamples);
    Frame gainedInput {};
    for (int c = 0; c < L; ++c)
        gainedInput[(size_t) c] = delayedInput[(size_t) c] * gain * gate;

    // Both meters take magnitudes: a negative sample is as loud as a positive one.
    const auto follow = [] (BandBallistics<C>& meter, int c, float magnitude) noexcept {
        meter.peak[c] = std::max (meter.peak[c] * meter.releaseCoefficient[c], magnitude);
        const float square = magnitude * magnitude;
        const float m = meter.smoothed[c];
        const float k = m < square ? meter.attackCoefficient[c] : meter.releaseCoefficient[c];
        meter.smoothed[c] = square + (m - square) * k;
    };
    const auto rms = [] (float meanSquare) noexcept { return meanSquare < FLT_MIN ? 0.0f : std::sqrt (meanSquare); };

    for (int c = 0; c < L; ++c)
    {
        follow (inputMeter, c, std::abs (gainedInput[(size_t) c]));
        follow (outputMeter, c, std::abs (output[(size_t) c]));
    }

    const int metred = std::min (lanes, PercivoSharedState::numLaneMeters);
    for (int c = 0; c < metred; ++c)
    {
        const auto i = (size_t) c;
        s.inputPeakMeter[i].pushValue (inputMeter.peak[c]);
        s.inputRmsMeter[i].pushValue (rms (inputMeter.smoothed[c]));
        s.outputPeakMeter[i].pushValue (outputMeter.peak[c]);
        s.outputRmsMeter[i].pushValue (rms (outputMeter.smoothed[c]));
    }
}

template <int C, int N> template <int L> void PercivoAlgorithm<C, N>::pushDry (const Frame& input) noexcept
{
    // Last lane first, so that lane 0 of the newest sample is the newest entry.
    for (int c = L - 1; c >= 0; --c)
        dryDelay.pushInPlace() = input[(size_t) c];
}

template <int C, int N>
template <int L>
typename PercivoAlgorithm<C, N>::Frame PercivoAlgorithm<C, N>::delayedDry (int delay) const noexcept
{
    Frame input {};
    for (int c = 0; c < L; ++c)
        input[(size_t) c] = dryDelay.at (delay * L + c);
    return input;
}

template class PercivoAlgorithm<4, 4>;
template class PercivoAlgorithm<4, 8>;
template class PercivoAlgorithm<4, 12>;
template class PercivoAlgorithm<4, 16>;
template class PercivoAlgorithm<4, 20>;
template class PercivoAlgorithm<4, 24>;
template class PercivoAlgorithm<4, 28>;
