/*
 * Runs a multiband look-ahead limiter one sample at a time. process takes the settings once a
 * block, then sends each frame through input scaling, the band split, band gains, look-ahead
 * smoothing, the clipper and the true-peak output stage. The stages meet through delay lines that
 * are read back at latencies worked out in prepare, so prepare has to come first and a changed
 * latency has to change in every read that relies on it. Band layouts reach the main filter bank
 * as current and previous values; where these differ, new kernels are still to be designed, which
 * is what the swap-in and reset methods look at.
 */
#include "ScalarAltivoAlgorithm.h"

#include "KneeGain.h"

#include <algorithm>
#include <cmath>

namespace
{
/** One-pole coefficient of a follower time: about exp(-2.2 / (t × rate)), never
    faster than one sample. */
float ballisticCoefficient (float seconds, float sampleRate) noexcept
{
    return BandBallistics<4>::coefficientFor (seconds, sampleRate);
}

/** The input sample as the engine takes it in: non-finite values and magnitudes
    beyond 2^10 (about +60 dBFS) become silence. */
float sanitisedInput (float x) noexcept
{
    // The bound is inclusive: 1024 passes, while anything above it becomes 0 and is not clamped to
    // the bound.
    constexpr float bound = 1024.0f;
    return std::isfinite (x) && std::abs (x) <= bound ? x : 0.0f;
}

// Squares and multiplies, so the cost grows with the bits of the exponent. Exponent 5 (binary 101)
// takes base, skips base², then takes base⁴, giving base⁵. Zero or negative exponents give 1.
float integerPower (float base, int exponent) noexcept
{
    float result = 1.0f;
    for (unsigned e = (unsigned) std::max (exponent, 0); e != 0; e >>= 1)
    {
        if ((e & 1u) != 0)
            result *= base;
        base *= base;
    }
    return result;
}

// Samples from a frame entering a bank to its bands leaving it. The sizes it adds are read from
// the bank, so prepare calls it after preparing the banks.
template <typename Bank> int bankLatency (const Bank& bank) noexcept
{
    return bank.fftSize + bank.hopSize + bank.kernelCentre - 1;
}

template <typename Ballistics>
void setBallistics (Ballistics& b, float sampleRate, float attackSeconds, float releaseSeconds) noexcept
{
    b.setSampleRate (sampleRate);
    b.setAttackTime (attackSeconds);
    b.setReleaseTime (releaseSeconds);
}

// Clears the running state only; the coefficients and times stay, so the followers can go on
// without being set up again.
template <typename Ballistics> void clearBallistics (Ballistics& b) noexcept
{
    std::fill (std::begin (b.smoothed), std::end (b.smoothed), 0.0f);
    std::fill (std::begin (b.peak), std::end (b.peak), 0.0f);
}
} // namespace

// Gives both directions of the follower their coefficients, the same for each channel. Held and
// smoothed levels are left alone.
template <int C, int N>
void ScalarAltivoAlgorithm<C, N>::ChannelBallistics::set (float attackSeconds, float releaseSeconds, float rate) noexcept
{
    attackCoefficient.fill (ballisticCoefficient (attackSeconds, rate));
    releaseCoefficient.fill (ballisticCoefficient (releaseSeconds, rate));
}

//==============================================================================
template <int C, int N> ScalarAltivoAlgorithm<C, N>::ScalarAltivoAlgorithm (AltivoSharedState& state) : sharedState (state)
{
    // The windows are allocated here at full capacity, so later changes of look-ahead only set a
    // length, also from setUpBlock at the head of a block.
    for (auto& window : bandWindows)
        window =
            std::make_unique<LookAheadWindow> (BandLookAheadEnvelope<N>::windowCapacity, BandLookAheadEnvelope<N>::windowEntries);
    for (auto& row : bandWeights)
        row.fill (1.0f);

    // Provisional values for the rate the object starts with; prepare sets the meters and
    // followers again for the real rate.
    for (auto* meter : { &inputPeakMeter, &outputPeakMeter, &inputRmsMeter, &outputRmsMeter })
        meter->set (0.001f, 0.01f, sampleRate);
    for (auto* follower : { &inputLevelFollower, &outputLevelFollower })
    {
        follower->attackCoefficient = ballisticCoefficient (follower->attackTime, sampleRate);
        follower->releaseCoefficient = ballisticCoefficient (follower->releaseTime, sampleRate);
    }

    // The curves selected in bandStage and clipperStage come from these shapes, so they are built
    // before the first sample.
    clipperShapes.build();

    for (auto& line : bandGainDelays)
        line.resize (1, 1.0f);
    truePeakDelay.resizeAndClear (2048);
    channelPeakDelay.resizeAndClear (2048);

    // These are addresses of members, so they hold only as long as this engine lives at the same
    // place in memory.
    sharedState.addFilterBankModule (&filterBank);
    sharedState.addFilterBankModule (&detailBank);
}

template <int C, int N> ScalarAltivoAlgorithm<C, N>::~ScalarAltivoAlgorithm() = default;

//==============================================================================
template <int C, int N> void ScalarAltivoAlgorithm<C, N>::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    // Lane counts outside what the engine holds fall back to the nearest it has.
    const int liveChannels = std::clamp ((int) sharedState.channelCount.live, 1, 2);

    // 44100 and 48000 take factor 1, 88200 and 96000 take 2, 176400 and 192000 take 4. The bank
    // sizes grow with the rate and so span about the same time: 2048 samples at 48 kHz and 4096 at
    // 96 kHz are both 42.7 ms.
    int rateFactor = 1;
    if (newSampleRate >= 100000.0f)
    {
        rateFactor = 4;
        // The two detectors are of different types, so one branch is cast to the base for the
        // conditional to have a common pointer type.
        activeDetector = liveChannels == 2 ? static_cast<osLookAheadEnvelopeDetectorBase*> (&detectorStereo2) : &detectorMono2;
    }
    else if (newSampleRate >= 50000.0f)
    {
        rateFactor = 2;
        activeDetector = liveChannels == 2 ? static_cast<osLookAheadEnvelopeDetectorBase*> (&detectorStereo4) : &detectorMono4;
    }
    else
    {
        activeDetector = liveChannels == 2 ? static_cast<osLookAheadEnvelopeDetectorBase*> (&detectorStereo8) : &detectorMono8;
    }

    activeDetector->prepare (newSampleRate);
    activeDetector->setRelease (0.01f);
    activeDetector->setLookAheadSamples ((int) (0.01f * newSampleRate));

    // Cleared, not only resized: a re-prepared engine must never replay what these
    // rings held before the stop.
    const int detectorLength = activeDetector->getLatencySamples();
    // Both channels share one ring, a frame being two entries, hence the factor 2. The channel
    // peaks are read back by the detector latency less its converter latency, so their ring is
    // sized for that shorter distance.
    truePeakDelay.resizeAndClear (delayRingSize (2 * detectorLength));
    truePeakNotch.reset();
    channelPeakDelay.resizeAndClear (delayRingSize (2 * (detectorLength - activeDetector->getConverterLatency())));

    filterBank.prepare (2048 * rateFactor, newSampleRate);
    detailBank.prepare (512 * rateFactor, newSampleRate);

    {
        // The detail bank has a fixed layout of five bands. Current and previous values are stored
        // equal, so isDesignedForLayout finds no difference in them, and the kernels are designed
        // right here.
        static constexpr float detailCentres[] = { 0.0f, 932.35376f, 3106.5828f, 8176.699f, 20000.1f };
        detailBank.numBands.store (5);
        detailBank.previousNumBands.store (5);
        for (int b = 0; b < 5; ++b)
        {
            detailBank.bandCentres[(size_t) b].current.store (detailCentres[b]);
            detailBank.bandCentres[(size_t) b].previous.store (detailCentres[b]);
        }
        detailBank.fadingOut.store (false);
        detailBank.fadingIn.store (false);
        detailBank.updateFilters();
    }

    mainBankLatency = bankLatency (filterBank);
    detailBankLatency = bankLatency (detailBank);
    lookAheadSamples = (int) std::ceil (0.01f * newSampleRate);
    detectorLatency = detectorLength;
    // The sum of the delays on the wet path, which outputStage uses to line up the dry signal. The
    // 1 comes off because gainComputer reads the band signals at lookAheadSamples - 1: 480 samples
    // of look-ahead at 48 kHz delay them by 479.
    latencySamples = detectorLatency + detailBankLatency + mainBankLatency + lookAheadSamples - 1;

    for (auto* follower : { &inputLevelFollower, &outputLevelFollower })
    {
        follower->attackTime = 0.0f;
        follower->releaseTime = 0.1f;
        follower->sampleRate = newSampleRate;
        follower->attackCoefficient = 2.0667781e-31f;
        // 3.1739292 is 2.2 / ln 2, so this is the base-two form of exp(-2.2 / (0.1 × rate)). The
        // lower bound keeps the divisor above zero.
        follower->releaseCoefficient = fastExp2 (-3.1739292f / std::max (0.1f * newSampleRate, 0.001f));
    }

    // Peak meters rise at once in outputStage, which reads only their release coefficient, so the
    // tiny attack time does not shape the reading. The RMS meters average squares over a second
    // both ways.
    inputPeakMeter.set (1e-6f, 0.3f, newSampleRate);
    outputPeakMeter.set (1e-6f, 0.3f, newSampleRate);
    inputRmsMeter.set (1.0f, 1.0f, newSampleRate);
    outputRmsMeter.set (1.0f, 1.0f, newSampleRate);

    // One length serves all these lines, sized for the longest read, that of the dry signal.
    // gainComputer limits its reads of bandGainDelays by the length of dryDelay, so these two must
    // keep the same length.
    const int lineLength = delayRingSize (latencySamples);
    dryDelay.resize (lineLength, Frame {});
    inputDelay.resize (lineLength, Frame {});
    bandLevelDelay.resize (lineLength, BandArray {});
    bandSignalDelay.resize (lineLength, BandSignals {});
    peakDelay.resize (lineLength, 0.0f);
    clipGainDelay.resize (lineLength, Frame {});
    preClipDelay.resize (lineLength, Frame {});
    for (auto& line : bandGainDelays)
        line.resize (lineLength, 1.0f);

    bandEnvelope.sampleRate = newSampleRate;
    // At 48 kHz this is exp(-2.2 / 480), about 0.9954, so the smoother covers about 0.0046 of the
    // remaining distance each sample.
    const float c = std::exp (-2.2f / (0.01f * newSampleRate));
    for (int b = 0; b < N; ++b)
    {
        const int lookAhead = sharedState.bandLookAhead[(size_t) b];
        // A look-ahead of 480 gives a window of 481 entries, 0 gives 1, and any negative value
        // gives 0.
        bandEnvelope.windowLength[(size_t) b] = std::max (lookAhead, -1) + 1;
        bandWindows[(size_t) b]->setWindowLength ((uint32_t) bandEnvelope.windowLength[(size_t) b]);
        bandEnvelope.releaseTime[(size_t) b] = 0.01f;
        bandEnvelope.releaseCoefficient[(size_t) b] = 1.0f - c;
        // The share of its starting distance the smoother still has left after windowLength + 1
        // steps. With 481 entries at 48 kHz that is exp(-2.2 × 482 / 480), about 0.11;
        // gainComputer makes up for it in advance.
        bandEnvelope.windowDecay[(size_t) b] = integerPower (c, bandEnvelope.windowLength[(size_t) b] + 1);
    }

    // The two adaptive followers release alike and differ in attack, 0.5 ms against 200 ms, so an
    // onset lifts the fast one first. That gap is what bandStage measures as a transient.
    setBallistics (adaptiveFastBallistics, newSampleRate, 0.0005f, 0.2f);
    setBallistics (adaptiveSlowBallistics, newSampleRate, 0.2f, 0.2f);
    setBallistics (bandInputHold, newSampleRate, 1e-6f, 0.3f);
    setBallistics (bandOutputHold, newSampleRate, 1e-6f, 0.3f);
    setBallistics (bandReductionHold, newSampleRate, 1e-6f, 0.3f);
    setBallistics (bandPeakHold, newSampleRate, 1e-6f, 0.4f);

    // The layout is taken as already designed, which obliges this call to design it: updateFilters
    // has to follow. A band count outside this engine's range leaves the bank's layout as it was.
    if (takeBandLayout (true))
    {
        filterBank.fadingOut.store (false);
        filterBank.fadingIn.store (false);
        filterBank.updateFilters();
    }

    numChannels = liveChannels;
    filterBank.numLanesInUse = numChannels;
    detailBank.numLanesInUse = numChannels;
    // Written after the layout has set numBands. Lanes past the band count and the unused channel
    // get weight 0 and so add nothing to the peak estimate in bandStage.
    for (int ch = 0; ch < 2; ++ch)
        bandWeights[(size_t) ch].fill (0.0f);
    for (int ch = 0; ch < numChannels; ++ch)
        std::fill (bandWeights[(size_t) ch].begin(), bandWeights[(size_t) ch].begin() + numBands, 1.0f);
}

//==============================================================================
template <int C, int N> void ScalarAltivoAlgorithm<C, N>::prepareToSwapIn() noexcept
{
    // Hands the bank the live layout as current values only. If it differs from the last designed
    // one, awaitingDesign stays set until isReadyToSwapIn sees the design done and its kernels
    // pending. With an unprepared bank or a band count this engine does not take, there is nothing
    // to wait for.
    awaitingDesign = false;
    if (! filterBank.prepared.load() || ! takeBandLayout (false))
        return;
    awaitingDesign = ! isDesignedForLayout (filterBank);
}

template <int C, int N> bool ScalarAltivoAlgorithm<C, N>::isReadyToSwapIn() const noexcept
{
    // A design of a changed layout leaves its kernels waiting; they stay waiting until
    // this engine runs again, since nothing else installs them.
    return ! awaitingDesign || (isDesignedForLayout (filterBank) && filterBank.kernelsPending());
}

template <int C, int N> void ScalarAltivoAlgorithm<C, N>::reset() noexcept
{
    restartBank (filterBank);
    restartBank (detailBank);

    for (auto* meter : { &inputPeakMeter, &outputPeakMeter, &inputRmsMeter, &outputRmsMeter })
        meter->clear();

    // The lines restart without a new allocation; their lengths stay as prepare set them.
    inputDelay.restart();
    dryDelay.restart();
    bandLevelDelay.restart();
    bandSignalDelay.restart();
    peakDelay.restart();
    clipGainDelay.restart();
    preClipDelay.restart();

    for (auto* b :
         { &adaptiveFastBallistics, &adaptiveSlowBallistics, &bandInputHold, &bandOutputHold, &bandReductionHold, &bandPeakHold })
        clearBallistics (*b);

    for (auto& line : bandGainDelays)
    {
        line.restart();
        // The resting value is unity gain. A zero here would read as an attenuation of 1 / 1e-5 =
        // 100000 in gainComputer and hold the output down until it had left the window.
        line.fillWith (1.0f);
    }
}

template <int C, int N> template <typename Bank> void ScalarAltivoAlgorithm<C, N>::restartBank (Bank& bank) noexcept
{
    // A bank that has not been prepared is left untouched.
    if (! bank.prepared.load())
        return;

    // Kernels already designed for the bank's layout (by prepare, or by the timer
    // after prepareToSwapIn) are taken as they are: the bank starts on them at once,
    // with nothing to design on the audio thread and no cross-fade.
    const bool designed = isDesignedForLayout (bank);
    if (designed)
        bank.swapKernelBuffers();
    bank.clearState();
    // Without a matching design the bank is only asked for one; nothing is designed in this call.
    if (! designed)
        bank.changeRequested.store (true);
}

template <int C, int N> template <typename Bank> bool ScalarAltivoAlgorithm<C, N>::isDesignedForLayout (const Bank& bank) noexcept
{
    // A forced update or a changed count settles it before the centres are compared. The count is
    // clamped to the size of the centre array.
    bool designed = ! bank.forceUpdate.load() && bank.numBands.load() == bank.previousNumBands.load();
    for (int b = 0; designed && b < std::clamp (bank.numBands.load(), 0, Bank::numBandsMax); ++b)
        designed = bank.bandCentres[(size_t) b].current.load() == bank.bandCentres[(size_t) b].previous.load();
    // Exact comparison of floats works here because a design is recorded by storing the very same
    // value as current and previous, not a recomputed one.
    return designed;
}

//==============================================================================
template <int C, int N> bool ScalarAltivoAlgorithm<C, N>::takeBandLayout (bool asDesigned) noexcept
{
    // Each engine size takes four counts: N = 28 serves 25 to 28 bands, N = 4 serves 1 to 4. Any
    // other count returns false before anything is changed, and the previous layout stays in
    // force.
    const int n = sharedState.bandCount.live;
    if (n < N - 3 || n > N)
        return false;

    if (n != numBands)
    {
        numBands = n;
        for (int ch = 0; ch < numChannels; ++ch)
            std::fill (bandWeights[(size_t) ch].begin(), bandWeights[(size_t) ch].begin() + n, 1.0f);
        bandEnvelope.activeBands = n;
    }

    // The designed values first: the timer, reading them on the message thread, then
    // never sees a layout to design that this call is about to design itself.
    if (asDesigned)
        filterBank.previousNumBands.store (n);
    filterBank.numBands.store (n);

    // Centres are handed over as a running maximum, so the bank always sees them ascending.
    float running = 0.0f;
    for (int b = 0; b < n; ++b)
    {
        // Centres of 100, 90 and 200 are handed over as 100, 100 and 200.
        running = std::max (running, sharedState.bandCentre[(size_t) b].live);
        if (asDesigned)
            filterBank.bandCentres[(size_t) b].previous.store (running);
        filterBank.bandCentres[(size_t) b].current.store (running);
    }

    return true;
}

//==============================================================================
template <int C, int N> void ScalarAltivoAlgorithm<C, N>::setUpBlock() noexcept
{
    auto& s = sharedState;

    // Runs each block; an unchanged layout stores the same values again, so no difference arises
    // and no design is called for.
    takeBandLayout (false);

    dither.setWordLength ((uint8_t) s.ditherBits);

    // The flag is cleared once the lengths are in the windows. This comes before the release loop
    // below, whose windowDecay is computed from the new lengths.
    if (s.lookAheadChanged)
    {
        for (int b = 0; b < N; ++b)
        {
            const int lookAhead = s.bandLookAhead[(size_t) b];
            bandEnvelope.windowLength[(size_t) b] = lookAhead < 0 ? 0 : lookAhead + 1;
            bandWindows[(size_t) b]->setWindowLength ((uint32_t) bandEnvelope.windowLength[(size_t) b]);
        }
        s.lookAheadChanged = false;
    }

    if (s.transientResetPending)
    {
        clearBallistics (adaptiveFastBallistics);
        clearBallistics (adaptiveSlowBallistics);
        s.transientResetPending = false;
    }

    // Worked out anew each block, since either the band time or the window length may have
    // changed. Both coefficients come from one exponential, so the smoother and its lag
    // compensation agree.
    for (int b = 0; b < N; ++b)
    {
        const float t = s.bandTime[(size_t) b];
        const float e = std::exp (-2.2f / (t * bandEnvelope.sampleRate));
        bandEnvelope.releaseTime[(size_t) b] = t;
        bandEnvelope.releaseCoefficient[(size_t) b] = 1.0f - e;
        bandEnvelope.windowDecay[(size_t) b] = integerPower (e, bandEnvelope.windowLength[(size_t) b] + 1);
    }

    // A copy for the whole block: bandStage multiplies by these EQ gains and gainComputer divides
    // the meters by them, so both have to use the same values.
    std::copy_n (s.bandSoloGain.begin(), N, block.solo.begin());
    std::copy_n (s.bandGainLinear.begin(), N, block.eq.begin());
}

template <int C, int N>
void ScalarAltivoAlgorithm<C, N>::process (float** channels, int start, int numSamples, int numChannelsIn, float**, int) noexcept
{
    // Comes before the null test, so a call without buffers still takes over the layout and
    // settings.
    setUpBlock();

    if (channels == nullptr)
        return;

    // Never touch more channel buffers than the host handed over.
    const int numIo = std::clamp (numChannelsIn, 0, numChannels);
    // numSamples is the end index, not a length counted from start: start 64 with numSamples 512
    // processes samples 64 to 511.
    for (int i = std::max (start, 0); i < numSamples; ++i)
        processSample (channels, numIo, i);
}

template <int C, int N> void ScalarAltivoAlgorithm<C, N>::processSample (float** channels, int numIo, int i) noexcept
{
    // Set by inputStage and passed on, so the band and gain stages undo exactly the drive this
    // sample was given.
    float drive = 1.0f;
    const Frame bankInput = inputStage (channels, numIo, i, drive);

    BandArray gains;
    bandStage (bankInput, drive, gains);

    const Frame sum = gainComputer (gains, drive);
    const float noise = sharedState.ditherActive ? dither.next() : 0.0f;
    const Frame clipped = clipperStage (sum);
    outputStage (clipped, noise, channels, numIo, i);
}

//==============================================================================
template <int C, int N>
typename ScalarAltivoAlgorithm<C, N>::Frame ScalarAltivoAlgorithm<C, N>::inputStage (float** channels, int numIo, int i,
                                                                                     float& drive) noexcept
{
    auto& s = sharedState;
    // Ramps step once per sample and before anything else, so every later stage sees the same
    // current values for this sample.
    s.stepParameterRamps();

    // A NaN, an infinity or a corrupt huge value is silence here, before it can reach
    // any delay line, filter, envelope or window.
    Frame x {};
    // Channels the host did not hand over stay at the zero x starts with.
    for (int c = 0; c < numIo; ++c)
        x[(size_t) c] = sanitisedInput (channels[c][i]);
    // The dry line is filled before any gain; outputStage applies the gains itself when it forms
    // the delta signal.
    dryDelay.push (x);

    const float inputGain = s.inputGain.current;
    const Frame g { x[0] * inputGain, x[1] * inputGain };
    inputDelay.push (g);

    // From here on 1.0 means the ceiling: with a ceiling of 0.5, a sample of 0.25 becomes 0.5.
    // outputStage multiplies the ceiling back in. The small term keeps the division finite at a
    // ceiling of 0.
    const float r = 1.0f / (s.ceiling.current + 1e-7f);
    const Frame v { g[0] * r, g[1] * r };
    // The peak is stored without the drive, while the bank receives the driven signal; bandStage
    // allows for the difference.
    peakDelay.push (std::max (std::abs (v[0]), std::abs (v[1])));

    drive = s.limiterGain.current;
    return { v[0] * drive, v[1] * drive };
}

template <int C, int N> void ScalarAltivoAlgorithm<C, N>::bandStage (const Frame& bankInput, float drive, BandArray& g) noexcept
{
    auto& s = sharedState;

    float interleaved[2 * N];
    filterBank.processSample (bankInput.data(), interleaved);
    // The bank delivers the two channels alternating per band. They are stored as N lanes of the
    // first channel followed by N of the second, the layout gainComputer reads back.
    for (int b = 0; b < N; ++b)
    {
        bands[(size_t) b] = interleaved[2 * b];
        bands[(size_t) (N + b)] = interleaved[2 * b + 1];
    }
    bandSignalDelay.push (bands);

    // Broadband knee on the input peak that lines up with the bands leaving the bank.
    const float xd = peakDelay.read (mainBankLatency);
    // The bands already carry the drive, so the knee gain is divided by it before it is applied to
    // them.
    const float inverseDrive = 1.0f / drive;
    KneeCurve curve;
    curve.select (clipperShapes, drive);
    const float broadband = (float) curve.gain (xd) * inverseDrive;

    BandArray levels;
    for (int b = 0; b < N; ++b)
    {
        const float p = std::max (std::abs (bands[(size_t) b]), std::abs (bands[(size_t) (N + b)]));
        bandLevels[(size_t) b] = p;
        // Kept without the drive for the band meters; the output meter multiplies it in again.
        levels[(size_t) b] = p * inverseDrive;
    }
    bandLevelDelay.push (levels);

    g.fill (broadband);

    if (s.adaptiveSpectrumActive || s.eqActive)
    {
        const float driveTarget = s.limiterGain.target;
        // Band gains may leave the broadband gain only within these factors: with limits of 0.5
        // and 2 and a broadband gain of 0.4, they stay between 0.2 and 0.8.
        const float lower = s.adaptiveGainMin * broadband;
        const float upper = s.adaptiveGainMax * broadband;
        for (int b = 0; b < N; ++b)
        {
            const float k = b < numBands ? (float) curve.gain (bandLevels[(size_t) b] / driveTarget) : broadband;
            g[(size_t) b] = std::min (std::max (k * inverseDrive, lower), upper);
        }

        // Applied after the limits, so the EQ is not held inside the adaptive range.
        if (s.eqActive)
            for (int b = 0; b < N; ++b)
                g[(size_t) b] *= block.eq[(size_t) b];

        // Estimates the peak the weighted bands would sum to with these gains. Above 1, all gains
        // shrink by one factor, so the balance between bands is kept: an estimate of 1.25 scales
        // each gain by 0.8.
        float sum0 = 0.0f, sum1 = 0.0f;
        for (int b = 0; b < N; ++b)
        {
            sum0 += bands[(size_t) b] * g[(size_t) b] * bandWeights[0][(size_t) b];
            sum1 += bands[(size_t) (N + b)] * g[(size_t) b] * bandWeights[1][(size_t) b];
        }
        const float m = std::max (std::abs (sum0), std::abs (sum1));
        if (m > 1.0f)
        {
            const float scale = 1.0f / m;
            for (auto& v : g)
                v *= scale;
        }
    }

    if (! s.transientEmphasisActive)
    {
        // Zeros are pushed so these meter channels keep receiving a value per sample while the
        // emphasis is off. The gains are final at this point.
        for (int b = 0; b < numBands; ++b)
            s.bandTransientMeters[(size_t) b].pushValue (0.0f);
        return;
    }

    const float threshold = 1.0f / s.transientThreshold.live;
    const float limit = s.transientFactorLimit.live;
    BandArray ratio;
    for (int b = 0; b < N; ++b)
    {
        const float p = bandLevels[(size_t) b];
        for (auto* env : { &adaptiveFastBallistics, &adaptiveSlowBallistics })
        {
            float& held = env->peak[b];
            // The held peak jumps up to a louder level at once and falls towards a quieter one by
            // the release coefficient; the smoothed value then trails the held peak by the attack
            // coefficient.
            held = std::max (p + (held - p) * env->releaseCoefficient[b], p);
            env->smoothed[b] = held + (env->smoothed[b] - held) * env->attackCoefficient[b];
        }
        // Positive only where the fast follower exceeds the slow one by more than the threshold.
        // With threshold 2, fast 0.6 and slow 0.2 it is 0.6 × 0.5 / 0.2 - 1 = 0.5. In silence the
        // small term keeps the division finite, and the result of -1 is clamped to 0.
        const float r = (adaptiveFastBallistics.smoothed[b] * threshold) / (adaptiveSlowBallistics.smoothed[b] + 1e-6f) - 1.0f;
        ratio[(size_t) b] = std::clamp (r, 0.0f, limit);
    }

    // Mean of the ratios over each band's neighbourhood; indices are clamped so values
    // meant for another band count never read outside the lanes.
    const int first = s.neighbourFirstBand.live;
    const int end = s.neighbourEndBand.live;
    const int low = s.neighbourOffsetLow.live;
    const int high = s.neighbourOffsetHigh.live;
    const float inverseWindow = 1.0f / s.neighbourWindowLength.live;
    // Offsets of -1 and 1 span three bands, so band 5 averages bands 4, 5 and 6. The sum is cut
    // short at the top lane but still divided by the full window length.
    const int span = std::max (high - low, 0) + 1;
    BandArray average {};
    for (int b = std::max (first, 0); b < std::min (end, numBands); ++b)
    {
        const int from = std::clamp (b + low, 0, N - 1);
        const int count = std::min (N - from, span);
        float total = 0.0f;
        for (int k = 0; k < count; ++k)
            total += ratio[(size_t) (from + k)];
        average[(size_t) b] = total * inverseWindow;
    }
    // Bands outside the averaged range copy the nearest averaged one: with first = 2, bands 0 and
    // 1 take the value of band 2, and with end = 24 of 26, bands 24 and 25 take that of band 23.
    for (int k = 0; k < std::min (first, numBands); ++k)
        average[(size_t) k] = average[(size_t) std::clamp (first, 0, N - 1)];
    if (end < numBands)
        for (int k = std::max (end, 0); k < numBands; ++k)
            average[(size_t) k] = average[(size_t) (std::clamp (end, 1, N) - 1)];

    const float emphasis = s.transientEmphasisGain.live;
    const float meterGate = s.showMeters ? 1.0f : 0.0f;
    for (int b = 0; b < N; ++b)
    {
        // Comes after the rescaling above, which therefore does not take the boost away again. An
        // average of 0 gives factor 1 and leaves the gain unchanged.
        const float factor = 1.0f + s.bandTransientEmphasis[(size_t) b] * average[(size_t) b] * emphasis;
        g[(size_t) b] *= factor;
        float& held = bandPeakHold.peak[b];
        held = std::max (factor, held * bandPeakHold.releaseCoefficient[b]);
    }
    for (int b = 0; b < numBands; ++b)
        s.bandTransientMeters[(size_t) b].pushValue (bandPeakHold.peak[b] * block.solo[(size_t) b] * meterGate);
}

template <int C, int N>
void ScalarAltivoAlgorithm<C, N>::bandInputMeter (BandArray& delayedLevels, BandArray& inputMeter) noexcept
{
    auto& s = sharedState;
    for (int b = 0; b < N; ++b)
    {
        // With 480 samples of look-ahead and a meter delay of 100, the level is read 380 samples
        // back. A meter delay longer than the look-ahead reads the newest level.
        const int d = std::max (lookAheadSamples - s.bandMeterDelay[(size_t) b], 0);
        const float gate = bandLevelDelay.advanceGate (d);
        delayedLevels[(size_t) b] = gate * bandLevelDelay.at (d)[(size_t) b];
    }
    for (int b = 0; b < N; ++b)
    {
        float& held = bandInputHold.peak[b];
        held = std::max (delayedLevels[(size_t) b], held * bandInputHold.releaseCoefficient[b]);
        // Solo and gate act on the reading, not on the held peak, so switching them does not
        // disturb the hold. delayedLevels stays ungated for the output meter in gainComputer.
        inputMeter[(size_t) b] = held * block.solo[(size_t) b] * s.inputBandMeterGate;
    }
}

template <int C, int N>
typename ScalarAltivoAlgorithm<C, N>::Frame ScalarAltivoAlgorithm<C, N>::gainComputer (const BandArray& g, float drive) noexcept
{
    auto& s = sharedState;
    auto& env = bandEnvelope;
    const int lineMask = dryDelay.getLength() - 1;

    // Band-stage gains, each delayed so that every band's window ends as far ahead
    // as its own look-ahead.
    BandArray delayedGain;
    for (int b = 0; b < N; ++b)
    {
        auto& line = bandGainDelays[(size_t) b];
        line.push (g[(size_t) b]);
        // Of 480 samples, a band with the full look-ahead reads the gain just pushed, and one with
        // 120 reads it 360 samples later. The clamp keeps any setting inside the line.
        const int d = std::clamp (lookAheadSamples - s.bandLookAhead[(size_t) b], 0, lineMask);
        delayedGain[(size_t) b] = line.read (d);
    }

    // Attenuation, pre-compensated for the smoother's lag over the window. The lane
    // loops are kept free of calls so they run four or more lanes at a time.
    BandArray attenuation, compensated;
    for (size_t b = 0; b < (size_t) N; ++b)
    {
        // The small term caps the attenuation at 100000 for a gain of 0.
        const float a = 1.0f / (delayedGain[b] + 1e-5f);
        attenuation[b] = a;
        const float magnitude = std::abs (a);
        const float decay = env.windowDecay[b];
        // Solves for the target that brings the smoother to the wanted value when the window ends.
        // With decay 0.11, smoothed 1 and magnitude 2 the target is (2 - 0.11) / 0.89, about
        // 2.124, and the distance still left then brings it to 2. When the attenuation falls, the
        // formula gives less than the magnitude and the magnitude is used.
        compensated[b] = std::max ((magnitude - decay * env.smoothed[b]) / (1.0f - decay), magnitude);
    }

    BandArray windowMax;
    // Lanes past the active bands keep a target of 1, as their windows are not fed.
    windowMax.fill (1.0f);
    const int active = std::clamp (env.activeBands, 0, N);
    for (int b = 0; b < active; ++b)
    {
        auto& window = *bandWindows[(size_t) b];
        window.pushWindowMax ((double) compensated[(size_t) b]);
        windowMax[(size_t) b] = (float) window.getWindowMax();
    }

    BandArray lookAheadGain;
    for (size_t b = 0; b < (size_t) N; ++b)
    {
        // One coefficient serves rising and falling attenuation alike, which is why a rise needs
        // the compensated target above.
        const float y = env.smoothed[b] + env.releaseCoefficient[b] * (windowMax[b] - env.smoothed[b]);
        env.smoothed[b] = y;
        lookAheadGain[b] = 1.0f / y;
    }

    // The values the band meters receive while their page is not shown: no reduction and no level.
    BandArray reduction, output, input;
    reduction.fill (1.0f);
    output.fill (0.0f);
    input.fill (0.0f);
    if ((s.meterSelect == 2 || s.parameterPage == 2) && s.showMeters)
    {
        BandArray delayedLevels;
        bandInputMeter (delayedLevels, input);

        const float grEnable = s.reductionBandMeterGate;
        const float outEnable = s.outputBandMeterGate;
        for (int b = 0; b < numBands; ++b)
        {
            float& h = bandReductionHold.peak[b];
            h = std::max (h * bandReductionHold.releaseCoefficient[b], attenuation[(size_t) b]);
            // The attenuation includes the EQ gain, which the product takes out again: gain 0.5
            // with EQ 2 gives h = 1 and a reading of 0.5. A closed gate or a muted band adds 1 to
            // the reading, lifting it above the range of a reduction.
            reduction[(size_t) b] = (2.0f - grEnable) - block.solo[(size_t) b] + 1.0f / (h * block.eq[(size_t) b]);

            float& q = bandOutputHold.peak[b];
            q = std::max (q * bandOutputHold.releaseCoefficient[b],
                          delayedLevels[(size_t) b] * lookAheadGain[(size_t) b] * drive);
            output[(size_t) b] = outEnable * block.solo[(size_t) b] * q;
        }
    }

    const float showGate = s.showMeters ? 1.0f : 0.0f;
    float smallest = 1.0f;
    for (int b = 0; b < numBands; ++b)
    {
        const float solo = block.solo[(size_t) b];
        const float eq = block.eq[(size_t) b];
        // The EQ gain is divided out, so the meter shows what the limiter does and not the EQ
        // setting.
        s.bandGainMeters[(size_t) b].pushValue (std::min (lookAheadGain[(size_t) b], 16.0f) * showGate * solo / eq);
        // Bands muted by solo do not count towards the overall reduction. Starting from 1, the
        // reading cannot show a gain above unity.
        if (solo > 0.5f)
            smallest = std::min (smallest, lookAheadGain[(size_t) b] / eq);
        s.bandReductionMeters[(size_t) b].pushValue (reduction[(size_t) b]);
        s.bandInputMeters[(size_t) b].pushValue (input[(size_t) b]);
        s.bandOutputMeters[(size_t) b].pushValue (output[(size_t) b]);
    }
    s.gainReductionMeter.pushValue (smallest);

    const int d = std::max (lookAheadSamples - 1, 0);
    const float fade = bandSignalDelay.advanceGate (d);
    const auto& delayed = bandSignalDelay.at (d);
    Frame out {};
    for (int b = 0; b < N; ++b)
    {
        // Solo is applied only to the sum, so muting a band leaves its gain and window running and
        // it comes back already settled.
        const float gain = lookAheadGain[(size_t) b] * block.solo[(size_t) b];
        out[0] += delayed[(size_t) b] * gain;
        out[1] += delayed[(size_t) (N + b)] * gain;
    }
    return { out[0] * fade, out[1] * fade };
}

template <int C, int N>
typename ScalarAltivoAlgorithm<C, N>::Frame ScalarAltivoAlgorithm<C, N>::clipperStage (const Frame& x) noexcept
{
    auto& s = sharedState;
    const double a = s.clipperDrive.current;
    // A slope of zero or below falls back to 1, which also keeps the division below valid.
    const double slope = s.clipperCurveSlope.current > 0.0f ? (double) s.clipperCurveSlope.current : 1.0;

    // Slopes below 1 skip the curve; the pre-gain alone then keeps |y| <= 1.
    const bool curved = slope >= 1.0;
    KneeCurve curve;
    if (curved)
        curve.select (clipperShapes, slope);

    Frame g { 1.0f, 1.0f };
    const double v = std::max (a, slope) / slope;
    for (int c = 0; c < numChannels; ++c)
    {
        const double m = std::abs ((double) x[(size_t) c]);
        // The pre-gain stops where the sample reaches 1. With v = 2, a magnitude of 0.4 keeps 2,
        // while 0.8 takes 1 / 0.8 = 1.25, so the curve gets no input beyond 1. The division is
        // reached only when v × m exceeds 1, so m is not 0 there.
        const double pre = v * m <= 1.0 ? v : 1.0 / m;
        g[(size_t) c] = (float) (curved ? pre * curve.gain (m * pre) : pre);
    }

    clipGainDelay.push (g);
    // The gain waits for the detail bank even when detail is off, so switching it does not change
    // the latency.
    Frame gain = clipGainDelay.read (detailBankLatency);

    if (s.clipperDetailActive)
    {
        const float drive = (float) a;
        // The bank sees only how far the clip gain departs from the plain drive; the loop below
        // adds the weighted bands of that difference back to the drive.
        const Frame in { g[0] - drive, g[1] - drive };
        float detail[16];
        detailBank.processSample (in.data(), detail);
        for (int c = 0; c < 2; ++c)
        {
            float restored = drive;
            for (int k = 0; k < 8; ++k)
            {
                // Keeps only the reducing part of each band, with a smooth corner at 0.
                const float q = std::min (detail[2 * k + c], 0.0f);
                // Close to q for larger reductions, -0.1 giving about -0.1, and -0.001 at q = 0.
                // As q is at most 0, the divisor cannot reach 0.
                restored += detailWeights[(size_t) k] * (q * q / (q - 0.001f) - 0.001f);
            }
            // The detail path can only lower the clipper's own gain, so it cannot undo the
            // clipper's limit, and the gain does not go below 0.
            gain[(size_t) c] = std::min (gain[(size_t) c], std::max (restored, 0.0f));
        }
    }

    preClipDelay.push (x);
    const Frame delayed = preClipDelay.read (detailBankLatency);

    Frame y;
    for (int c = 0; c < 2; ++c)
    {
        y[(size_t) c] = delayed[(size_t) c] * gain[(size_t) c];
        s.curveInputMeter.pushValue (std::abs (delayed[(size_t) c]));
        s.curveOutputMeter.pushValue (std::abs (y[(size_t) c]));
    }
    return y;
}

template <int C, int N>
void ScalarAltivoAlgorithm<C, N>::outputStage (const Frame& y, float noise, float** channels, int numIo, int i) noexcept
{
    auto& s = sharedState;

    // The notch runs even when true-peak limiting is off, so its state is current when that is
    // switched on.
    const Frame notched = truePeakNotch.process (y);
    const Frame& limited = s.truePeakActive ? notched : y;
    truePeakDelay.push (limited[0]);
    truePeakDelay.push (limited[1]);

    float truePeakGain = 1.0f;
    if (s.truePeakActive)
    {
        // The write index points at the newest entry, the second channel, and the first channel
        // lies one further back.
        const float frame[2] = { truePeakDelay.at (truePeakDelay.writeIndex + 1), truePeakDelay.at (truePeakDelay.writeIndex) };
        truePeakGain = activeDetector->processFrameGain (frame, 0.01f);
        channelPeakDelay.push (activeDetector->getChannelPeak (0));
        channelPeakDelay.push (activeDetector->getChannelPeak (1));
    }

    // The read distance is the same whether or not the detector runs, so true-peak switching keeps
    // the latency. For d = 3 the frame lies at offsets 7 and 6 from the write index.
    const int d = detectorLatency;
    const int converterLatency = activeDetector->getConverterLatency();
    const int r = truePeakDelay.writeIndex + 2 * d + 1;
    const Frame xD { truePeakDelay.at (r), truePeakDelay.at (r - 1) };
    const int rp = channelPeakDelay.writeIndex + 2 * (d - converterLatency) + 1;
    const Frame peaks { channelPeakDelay.at (rp), channelPeakDelay.at (rp - 1) };

    const Frame dry = dryDelay.read (latencySamples);

    Frame out, meter;
    const float outputGain = s.outputGain.current;
    // The ceiling divided out in inputStage returns here, together with the detector's gain and
    // the output gain.
    const float a = (s.ceiling.current * truePeakGain) * outputGain;
    if (s.processingActive)
    {
        const float deltaGain = ((outputGain * s.inputGain.current) * s.limiterGain.current)
                                * ((s.clipperShapeComplement.current * -5.0f) * s.clipperDetail.current + s.clipperDrive.current);
        for (int c = 0; c < 2; ++c)
        {
            const float wet = noise + a * xD[(size_t) c];
            // The delta is the dry signal with the same linear gains, less the wet one, that is
            // what the processing took away. Delta mix 0 with wet mix 1 gives the plain wet
            // signal.
            out[(size_t) c] = s.deltaMix.current * (deltaGain * dry[(size_t) c] - wet) + s.wetMix.current * wet;
            meter[(size_t) c] = s.truePeakActive ? noise + a * peaks[(size_t) c] : out[(size_t) c];
        }
    }
    else
    {
        for (int c = 0; c < 2; ++c)
        {
            // The bypassed path still uses the delayed dry signal, so switching does not shift the
            // audio in time. No dither noise is added here.
            out[(size_t) c] = s.matchGain * dry[(size_t) c];
            meter[(size_t) c] = s.truePeakActive ? s.matchGain * peaks[(size_t) c] : out[(size_t) c];
        }
    }

    const Frame in = inputDelay.read (mainBankLatency + detailBankLatency + lookAheadSamples);

    Frame inputRms, outputRms;
    for (int c = 0; c < 2; ++c)
    {
        const auto k = (size_t) c;
        inputPeakMeter.held[k] = std::max (inputPeakMeter.held[k] * inputPeakMeter.releaseCoefficient[k], std::abs (in[k]));
        const float si = in[k] * in[k];
        // A one-pole average of the squared sample, with its coefficient chosen by whether the
        // square lies above or below the average; the root is taken only for the reading.
        inputRmsMeter.smoothed[k] =
            si
            + (inputRmsMeter.smoothed[k] < si ? inputRmsMeter.attackCoefficient[k] : inputRmsMeter.releaseCoefficient[k])
                  * (inputRmsMeter.smoothed[k] - si);
        inputRms[k] = std::sqrt (inputRmsMeter.smoothed[k]);

        // Output levels are magnitudes, whatever the sign of the sample.
        const float level = std::abs (meter[k]);
        outputPeakMeter.held[k] = std::max (outputPeakMeter.held[k] * outputPeakMeter.releaseCoefficient[k], level);
        const float so = level * level;
        outputRmsMeter.smoothed[k] =
            so
            + (outputRmsMeter.smoothed[k] < so ? outputRmsMeter.attackCoefficient[k] : outputRmsMeter.releaseCoefficient[k])
                  * (outputRmsMeter.smoothed[k] - so);
        outputRms[k] = std::sqrt (outputRmsMeter.smoothed[k]);
    }

    // Writes only the buffers the host handed over, while the meters below cover all channels the
    // engine runs.
    for (int c = 0; c < numIo; ++c)
        channels[c][i] = out[(size_t) c];
    for (int c = 0; c < numChannels; ++c)
    {
        const auto k = (size_t) c;
        s.inputPeakMeters[k].pushValue (inputPeakMeter.held[k]);
        s.inputRmsMeters[k].pushValue (inputRms[k]);
        s.outputPeakMeters[k].pushValue (outputPeakMeter.held[k]);
        s.outputRmsMeters[k].pushValue (outputRms[k]);
    }

    if (s.meterSelect == 0 && s.showMeters)
    {
        const float e = std::max (std::abs (meter[0]), std::abs (meter[1]));
        // The input is raised by the output gain, so that it compares directly with the output
        // level.
        const float f = std::max (outputGain * std::abs (in[0]), outputGain * std::abs (in[1]));
        const float so = outputLevelFollower.follow (e);
        const float si = inputLevelFollower.follow (f);
        // The smaller of the two levels, written without a branch: 0.5 and 0.8 give (1.3 - 0.3) ×
        // 0.5 = 0.5. The next history holds the input level only where it exceeds the output.
        s.inputPeakHistory.pushValue ((so + si - std::abs (si - so)) * 0.5f);
        s.inputOverCeilingHistory.pushValue (so < si ? si : 1e-4f);
        s.outputPeakHistory.pushValue (so);
    }
    else
    {
        // The histories receive a value per sample here too, so all three advance alike in either
        // case.
        s.inputPeakHistory.pushValue (0.0f);
        s.inputOverCeilingHistory.pushValue (0.0f);
        s.outputPeakHistory.pushValue (0.0f);
    }
}

// The member definitions live in this source file, so only the sizes named here can be linked.
// With four counts to a size they cover 1 to 28 bands without a gap.
template class ScalarAltivoAlgorithm<2, 4>;
template class ScalarAltivoAlgorithm<2, 8>;
template class ScalarAltivoAlgorithm<2, 12>;
template class ScalarAltivoAlgorithm<2, 16>;
template class ScalarAltivoAlgorithm<2, 20>;
template class ScalarAltivoAlgorithm<2, 24>;
template class ScalarAltivoAlgorithm<2, 28>;
