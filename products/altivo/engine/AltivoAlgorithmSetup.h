#pragma once

// AltivoAlgorithm's definitions of its construction, preparation, reset and band layout.
// Included by AltivoAlgorithmDefinitions.h only, after the helpers both parts share.

//==============================================================================
template <int C, int N> AltivoAlgorithm<C, N>::AltivoAlgorithm (AltivoSharedState& state) : sharedState (state)
{
    for (auto& row : bandWeights)
        row.fill (1.0f);

    clipperShapes.build();

    bandGainDelays.resize (1, 1.0f);
    truePeakDelay.resizeAndClear (2048);
    channelPeakDelay.resizeAndClear (2048);

    sharedState.addFilterBankModule (&filterBank);
    sharedState.addFilterBankModule (&detailBank);
}

template <int C, int N> AltivoAlgorithm<C, N>::~AltivoAlgorithm() = default;

//==============================================================================
template <int C, int N> void AltivoAlgorithm<C, N>::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    // Lane counts outside what the engine holds fall back to the nearest it has.
    const int liveChannels = std::clamp ((int) sharedState.channelCount.live, 1, 2);

    const bool stereo = liveChannels == 2;
    int rateFactor = 1;
    if (newSampleRate >= 100000.0f)
    {
        rateFactor = 4;
        activeDetectorChoice = stereo ? DetectorChoice::stereo2 : DetectorChoice::mono2;
        activeDetector = stereo ? static_cast<osLookAheadEnvelopeDetectorBase*> (&detectorStereo2) : &detectorMono2;
    }
    else if (newSampleRate >= 50000.0f)
    {
        rateFactor = 2;
        activeDetectorChoice = stereo ? DetectorChoice::stereo4 : DetectorChoice::mono4;
        activeDetector = stereo ? static_cast<osLookAheadEnvelopeDetectorBase*> (&detectorStereo4) : &detectorMono4;
    }
    else
    {
        activeDetectorChoice = stereo ? DetectorChoice::stereo8 : DetectorChoice::mono8;
        activeDetector = stereo ? static_cast<osLookAheadEnvelopeDetectorBase*> (&detectorStereo8) : &detectorMono8;
    }

    activeDetector->prepare (newSampleRate);
    activeDetector->setRelease (0.01f);
    activeDetector->setLookAheadSamples ((int) (0.01f * newSampleRate));

    // Cleared, not only resized: a re-prepared engine must never replay what these
    // rings held before the stop.
    const int detectorLength = activeDetector->getLatencySamples();
    truePeakDelay.resizeAndClear (delayRingSize (2 * detectorLength));
    truePeakNotch.reset();
    converterLatency = activeDetector->getConverterLatency();
    channelPeakDelay.resizeAndClear (delayRingSize (2 * (detectorLength - converterLatency)));

    filterBank.prepare (2048 * rateFactor, newSampleRate);
    detailBank.prepare (512 * rateFactor, newSampleRate);

    {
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

    // A preparation starts a run of audio: the dither sequence starts anew, so the same
    // settings give the same noise whatever the instance played before. A host that keeps
    // its instance across preparations (VST3) and one that builds a new one for each
    // (JUCE's LV2 host) then render the same bits.
    dither.restart();

    mainBankLatency = filterBank.getLatencySamples();
    detailBankLatency = detailBank.getLatencySamples();
    lookAheadSamples = (int) std::ceil (0.01f * newSampleRate);
    detectorLatency = detectorLength;
    latencySamples = detectorLatency + detailBankLatency + mainBankLatency + lookAheadSamples - 1;

    meters.prepare (newSampleRate);

    const int lineLength = delayRingSize (latencySamples);
    dryDelay.resize (lineLength, Frame {});
    inputDelay.resize (lineLength, Frame {});
    // The band lines are read at most one look-ahead back: rings of that length, not of
    // the whole latency. At N or 2 × N floats an entry the latency's length would be most
    // of the engine's memory, and every sample reads them at N places, which a short
    // ring keeps in the nearest cache.
    bandSignalDelay.resize (delayRingSize (lookAheadSamples), BandSignals {});
    delayedBandLevels.resize (bandSignalDelay.getLength());
    peakDelay.resize (lineLength, 0.0f);
    clipGainDelay.resize (lineLength, Frame {});
    preClipDelay.resize (lineLength, Frame {});
    bandGainDelays.resize (delayRingSize (lookAheadSamples), 1.0f);

    bandEnvelope.sampleRate = newSampleRate;
    bandEnvelope.windows.setLongestWindow ((uint32_t) lookAheadSamples + 1);
    const float c = std::exp (-2.2f / (0.01f * newSampleRate));
    for (int b = 0; b < N; ++b)
    {
        const int lookAhead = sharedState.bandLookAhead[(size_t) b];
        bandEnvelope.windowLength[(size_t) b] = std::max (lookAhead, -1) + 1;
        bandEnvelope.windows.setWindowLength (b, (uint32_t) bandEnvelope.windowLength[(size_t) b]);
        bandEnvelope.releaseTime[(size_t) b] = 0.01f;
        bandEnvelope.releaseCoefficient[(size_t) b] = 1.0f - c;
        bandEnvelope.windowDecay[(size_t) b] = integerPower (c, bandEnvelope.windowLength[(size_t) b] + 1);
    }

    setBallistics (adaptiveFastBallistics, newSampleRate, 0.0005f, 0.2f);
    setBallistics (adaptiveSlowBallistics, newSampleRate, 0.2f, 0.2f);
    setBallistics (bandPeakHold, newSampleRate, 1e-6f, 0.4f);

    if (takeBandLayout (true))
    {
        filterBank.fadingOut.store (false);
        filterBank.fadingIn.store (false);
        filterBank.updateFilters();
    }

    numChannels = liveChannels;
    filterBank.numLanesInUse = numChannels;
    detailBank.numLanesInUse = numChannels;
    for (int ch = 0; ch < 2; ++ch)
        bandWeights[(size_t) ch].fill (0.0f);
    for (int ch = 0; ch < numChannels; ++ch)
        std::fill (bandWeights[(size_t) ch].begin(), bandWeights[(size_t) ch].begin() + numBands, 1.0f);
}

//==============================================================================
template <int C, int N> void AltivoAlgorithm<C, N>::prepareToSwapIn() noexcept
{
    awaitingDesign = false;
    if (! filterBank.prepared.load() || ! takeBandLayout (false))
        return;
    awaitingDesign = ! isDesignedForLayout (filterBank);
}

template <int C, int N> bool AltivoAlgorithm<C, N>::isReadyToSwapIn() const noexcept
{
    // A design of a changed layout leaves its kernels waiting; they stay waiting until
    // this engine runs again, since nothing else installs them.
    return ! awaitingDesign || (isDesignedForLayout (filterBank) && filterBank.kernelsPending());
}

template <int C, int N> void AltivoAlgorithm<C, N>::designAhead (int count, const float* centres) noexcept
{
    if (! servesBandCount (count))
        return;

    // The same running maximum that takeBandLayout hands over, so that the layout the
    // audio thread takes later finds these kernels designed for it.
    float running = 0.0f;
    for (int b = 0; b < count; ++b)
    {
        running = std::max (running, AltivoSharedState::stagedCentre (centres[b]));
        filterBank.bandCentres[(size_t) b].current.store (running);
    }
    filterBank.numBands.store (count);
    filterBank.applyParameterChanges();
}

template <int C, int N> void AltivoAlgorithm<C, N>::reset() noexcept
{
    restartBank (filterBank);
    restartBank (detailBank);

    meters.reset();

    inputDelay.restart();
    dryDelay.restart();
    delayedBandLevels.restart();
    bandSignalDelay.restart();
    peakDelay.restart();
    clipGainDelay.restart();
    preClipDelay.restart();

    for (auto* b : { &adaptiveFastBallistics, &adaptiveSlowBallistics, &bandPeakHold })
        clearBallistics (*b);

    bandGainDelays.restart();
    bandGainDelays.fillWith (1.0f);
}

template <int C, int N> template <typename Bank> void AltivoAlgorithm<C, N>::restartBank (Bank& bank) noexcept
{
    if (! bank.prepared.load())
        return;

    // Kernels already designed for the bank's layout (by prepare, or by the timer
    // after prepareToSwapIn) are taken as they are: the bank starts on them at once,
    // with nothing to design on the audio thread and no cross-fade.
    const bool designed = isDesignedForLayout (bank);
    if (designed)
        bank.swapKernelBuffers();
    bank.clearState();
    if (! designed)
        bank.changeRequested.store (true);
}

template <int C, int N> template <typename Bank> bool AltivoAlgorithm<C, N>::isDesignedForLayout (const Bank& bank) noexcept
{
    bool designed = ! bank.forceUpdate.load() && bank.numBands.load() == bank.previousNumBands.load();
    for (int b = 0; designed && b < std::clamp (bank.numBands.load(), 0, Bank::numBandsMax); ++b)
        designed = bank.bandCentres[(size_t) b].current.load() == bank.bandCentres[(size_t) b].previous.load();
    return designed;
}

//==============================================================================
template <int C, int N> bool AltivoAlgorithm<C, N>::takeBandLayout (bool asDesigned) noexcept
{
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
        running = std::max (running, sharedState.bandCentre[(size_t) b].live);
        if (asDesigned)
            filterBank.bandCentres[(size_t) b].previous.store (running);
        filterBank.bandCentres[(size_t) b].current.store (running);
    }

    return true;
}
