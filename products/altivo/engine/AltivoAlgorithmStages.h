#pragma once

// AltivoAlgorithm's definitions of a block's set-up and its per-sample stages: input, bands,
// gain computer, clipper, true peak and output. Included by AltivoAlgorithmDefinitions.h
// only, after the helpers both parts share.

//==============================================================================
template <int C, int N> void AltivoAlgorithm<C, N>::setUpBlock() noexcept
{
    auto& s = sharedState;

    takeBandLayout (false);

    dither.setWordLength ((uint8_t) s.ditherBits);

    if (s.lookAheadChanged)
    {
        for (int b = 0; b < N; ++b)
        {
            const int lookAhead = s.bandLookAhead[(size_t) b];
            bandEnvelope.windowLength[(size_t) b] = lookAhead < 0 ? 0 : lookAhead + 1;
            bandEnvelope.windows.setWindowLength (b, (uint32_t) bandEnvelope.windowLength[(size_t) b]);
        }
        s.lookAheadChanged = false;
    }

    if (s.transientResetPending)
    {
        clearBallistics (adaptiveFastBallistics);
        clearBallistics (adaptiveSlowBallistics);
        s.transientResetPending = false;
    }

    for (int b = 0; b < N; ++b)
    {
        const float t = s.bandTime[(size_t) b];
        const float e = std::exp (-2.2f / (t * bandEnvelope.sampleRate));
        bandEnvelope.releaseTime[(size_t) b] = t;
        bandEnvelope.releaseCoefficient[(size_t) b] = 1.0f - e;
        bandEnvelope.windowDecay[(size_t) b] = integerPower (e, bandEnvelope.windowLength[(size_t) b] + 1);
    }

    // Neither the look-ahead nor the delay lines' length moves within a block.
    const int lineMask = bandGainDelays.getLength() - 1;
    for (size_t b = 0; b < (size_t) N; ++b)
    {
        block.gainDelays[b] = std::clamp (lookAheadSamples - s.bandLookAhead[b], 0, lineMask);
        block.decayComplement[b] = 1.0f - bandEnvelope.windowDecay[b];
    }

    block.inverseTransientThreshold = 1.0f / s.transientThreshold.live;
    block.neighbourSpan = std::max (s.neighbourOffsetHigh.live - s.neighbourOffsetLow.live, 0) + 1;
    block.inverseNeighbourWindow = 1.0f / s.neighbourWindowLength.live;

    std::copy_n (s.bandSoloGain.begin(), N, block.solo.begin());
    std::copy_n (s.bandGainLinear.begin(), N, block.eq.begin());
}

template <int C, int N>
void AltivoAlgorithm<C, N>::process (float** channels, int start, int numSamples, int numChannelsIn, float**, int) noexcept
{
    setUpBlock();

    if (channels == nullptr)
        return;

    // Never touch more channel buffers than the host handed over.
    const int numIo = std::clamp (numChannelsIn, 0, numChannels);
    processSamples (channels, numIo, std::max (start, 0), numSamples);
    meters.handOver (numBands, numChannels);
}

template <int C, int N> void AltivoAlgorithm<C, N>::processSamples (float** channels, int numIo, int from, int end) noexcept
{
    // Nothing moves a ramp between the block's snapshot and its end, so ramps that all
    // sit on their targets at the start stay there for the whole block.
    rampsMoving = ! sharedState.parameterRampsAreSteady();
    for (int i = from; i < end; ++i)
        processSample (channels, numIo, i);
}

template <int C, int N> void AltivoAlgorithm<C, N>::processSample (float** channels, int numIo, int i) noexcept
{
    float drive = 1.0f;
    const Frame bankInput = inputStage (channels, numIo, i, drive);

    BandArray gains;
    bandStage (bankInput, drive, gains);

    const Frame sum = gainComputer (gains, drive);
    const float noise = sharedState.ditherActive ? dither.next() : 0.0f;
    const Frame clipped = clipperStage (sum);
    outputStage (clipped, noise, channels, numIo, i);
    meters.endSample (numBands, numChannels);
}

//==============================================================================
template <int C, int N>
typename AltivoAlgorithm<C, N>::Frame AltivoAlgorithm<C, N>::inputStage (float** channels, int numIo, int i,
                                                                         float& drive) noexcept
{
    auto& s = sharedState;
    if (rampsMoving)
        s.stepParameterRamps();

    // A host that hands over one NaN, infinity or corrupt huge value must not silence
    // the rest of the stream nor pass on as a burst: such a sample is silence here,
    // before it can reach any delay line, filter, envelope or window.
    Frame x {};
    for (int c = 0; c < numIo; ++c)
        x[(size_t) c] = InputSampleGuard::sanitised (channels[c][i]);
    dryDelay.push (x);

    const float inputGain = s.inputGain.current;
    const Frame g { x[0] * inputGain, x[1] * inputGain };
    inputDelay.push (g);

    const float r = 1.0f / (s.ceiling.current + 1e-7f);
    const Frame v { g[0] * r, g[1] * r };
    peakDelay.push (std::max (std::abs (v[0]), std::abs (v[1])));

    drive = s.limiterGain.current;
    return { v[0] * drive, v[1] * drive };
}

template <int C, int N> void AltivoAlgorithm<C, N>::bandStage (const Frame& bankInput, float drive, BandArray& g) noexcept
{
    auto& s = sharedState;

    // The bank writes the bands straight into the delay line's newest entry.
    BandSignals& bands = bandSignalDelay.pushInPlace();
    filterBank.processSampleLaneMajor (bankInput.data(), bands.data());

    // Broadband knee on the input peak that lines up with the bands leaving the bank.
    const float xd = peakDelay.read (mainBankLatency);
    const float inverseDrive = 1.0f / drive;
    auto& curve = driveKnee;
    curve.select (clipperShapes, drive);
    const float broadband = (float) curve.gain (xd) * inverseDrive;

    delayedBandLevels.push (inverseDrive);
    for (int b = 0; b < N; ++b)
        bandLevels[(size_t) b] = std::max (std::abs (bands[(size_t) b]), std::abs (bands[(size_t) (N + b)]));

    // Without adaptive gain or EQ every band takes the broadband gain; with them, the
    // lane loop below writes every lane itself.
    if (! (s.adaptiveSpectrumActive || s.eqActive))
    {
        g.fill (broadband);
    }
    else
    {
        const float driveTarget = s.limiterGain.target;
        const float lower = s.adaptiveGainMin * broadband;
        const float upper = s.adaptiveGainMax * broadband;
        float peaks[N];
        float knee[N];
        for (int b = 0; b < N; ++b)
            peaks[b] = bandLevels[(size_t) b] / driveTarget;
        curve.gains<N> (peaks, knee);
        // Lanes past the band count take the broadband gain, selected in the lane loop.
        const int bandsInUse = numBands;
        for (int b = 0; b < N; ++b)
        {
            const float k = b < bandsInUse ? knee[b] : broadband;
            g[(size_t) b] = std::min (std::max (k * inverseDrive, lower), upper);
        }

        if (s.eqActive)
            for (int b = 0; b < N; ++b)
                g[(size_t) b] *= block.eq[(size_t) b];

        float sum0, sum1;
        sumsOfProducts<N> (bands.data(), bands.data() + N, g.data(), bandWeights[0].data(), bandWeights[1].data(), sum0, sum1);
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
        meters.transients (bandPeakHold.peak, block.solo);
        return;
    }

    const float threshold = block.inverseTransientThreshold;
    const float limit = s.transientFactorLimit.live;
    // Each envelope in a lane loop of its own, so every loop runs several bands at once;
    // called once per envelope, not from a loop over them, so both unroll completely.
    const auto follow = [this] (BandBallistics<N>& env) noexcept {
        for (int b = 0; b < N; ++b)
        {
            const float p = bandLevels[(size_t) b];
            const float held = std::max (p + (env.peak[b] - p) * env.releaseCoefficient[b], p);
            env.peak[b] = held;
            env.smoothed[b] = held + (env.smoothed[b] - held) * env.attackCoefficient[b];
        }
    };
    follow (adaptiveFastBallistics);
    follow (adaptiveSlowBallistics);
    BandArray ratio;
    for (int b = 0; b < N; ++b)
    {
        const float r = (adaptiveFastBallistics.smoothed[b] * threshold) / (adaptiveSlowBallistics.smoothed[b] + 1e-6f) - 1.0f;
        ratio[(size_t) b] = std::clamp (r, 0.0f, limit);
    }

    // Mean of the ratios over each band's neighbourhood; indices are clamped so values
    // meant for another band count never read outside the lanes.
    const int first = s.neighbourFirstBand.live;
    const int end = s.neighbourEndBand.live;
    const int low = s.neighbourOffsetLow.live;
    const float inverseWindow = block.inverseNeighbourWindow;
    const int span = block.neighbourSpan;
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
    // Bands below the first and from the end on take the mean at the edge. Neither
    // source lane is among the lanes its fill writes (or it is written with itself), so
    // each fill is one value written over its own few lanes.
    const int lowEnd = std::min (first, numBands);
    const float lowValue = average[(size_t) std::clamp (first, 0, N - 1)];
    for (int k = 0; k < lowEnd; ++k)
        average[(size_t) k] = lowValue;
    if (end < numBands)
    {
        const float highValue = average[(size_t) (std::clamp (end, 1, N) - 1)];
        for (int k = std::max (end, 0); k < numBands; ++k)
            average[(size_t) k] = highValue;
    }

    const float emphasis = s.transientEmphasisGain.live;
    for (int b = 0; b < N; ++b)
    {
        const float factor = 1.0f + s.bandTransientEmphasis[(size_t) b] * average[(size_t) b] * emphasis;
        g[(size_t) b] *= factor;
        float& held = bandPeakHold.peak[b];
        held = std::max (factor, held * bandPeakHold.releaseCoefficient[b]);
    }
    meters.transients (bandPeakHold.peak, block.solo);
}

template <int C, int N>
typename AltivoAlgorithm<C, N>::Frame AltivoAlgorithm<C, N>::gainComputer (const BandArray& g, float drive) noexcept
{
    auto& env = bandEnvelope;

    // Band-stage gains, each delayed so that every band's window ends as far ahead
    // as its own look-ahead.
    BandArray delayedGain;
    bandGainDelays.pushAndRead (g, block.gainDelays, delayedGain);

    // Attenuation, pre-compensated for the smoother's lag over the window. The lane
    // loops are kept free of calls so they run four or more lanes at a time.
    BandArray attenuation, compensated;
    for (size_t b = 0; b < (size_t) N; ++b)
    {
        const float a = 1.0f / (delayedGain[b] + 1e-5f);
        attenuation[b] = a;
        const float magnitude = std::abs (a);
        const float decay = env.windowDecay[b];
        compensated[b] = std::max ((magnitude - decay * env.smoothed[b]) / block.decayComplement[b], magnitude);
    }

    BandArray windowMax;
    windowMax.fill (1.0f);
    env.windows.push (compensated.data(), windowMax.data(), std::clamp (env.activeBands, 0, N));

    BandArray lookAheadGain;
    for (size_t b = 0; b < (size_t) N; ++b)
    {
        const float y = env.smoothed[b] + env.releaseCoefficient[b] * (windowMax[b] - env.smoothed[b]);
        env.smoothed[b] = y;
        lookAheadGain[b] = 1.0f / y;
    }

    meters.bands (attenuation, lookAheadGain, drive, block.solo, block.eq, numBands, delayedBandLevels, bandSignalDelay,
                  lookAheadSamples);

    const int d = std::max (lookAheadSamples - 1, 0);
    const float fade = bandSignalDelay.advanceGate (d);
    const auto& delayed = bandSignalDelay.at (d);
    BandArray gain;
    for (size_t b = 0; b < (size_t) N; ++b)
        gain[b] = lookAheadGain[b] * block.solo[b];
    float out0, out1;
    sumsOfProducts<N> (delayed.data(), delayed.data() + N, gain.data(), nullptr, nullptr, out0, out1);
    return { out0 * fade, out1 * fade };
}

template <int C, int N> typename AltivoAlgorithm<C, N>::Frame AltivoAlgorithm<C, N>::clipperStage (const Frame& x) noexcept
{
    auto& s = sharedState;
    const double a = s.clipperDrive.current;
    const double slope = s.clipperCurveSlope.current > 0.0f ? (double) s.clipperCurveSlope.current : 1.0;

    // Slopes below 1 skip the curve; the pre-gain alone then keeps |y| <= 1.
    const bool curved = slope >= 1.0;
    auto& curve = clipperKnee;
    if (curved)
        curve.select (clipperShapes, slope);

    // Both channels side by side in the lanes of one knee evaluation; a mono engine's
    // second lane is worked out and left at unity gain.
    const double v = std::max (a, slope) / slope;
    double pre[4] {}, peaks[4] {}, knee[4];
    for (size_t c = 0; c < 2; ++c)
    {
        const double m = std::abs ((double) x[c]);
        pre[c] = v * m <= 1.0 ? v : 1.0 / m;
        peaks[c] = m * pre[c];
    }
    Frame g;
    if (curved)
    {
        curve.gains<4> (peaks, knee);
        g = { (float) (pre[0] * knee[0]), (float) (pre[1] * knee[1]) };
    }
    else
    {
        g = { (float) pre[0], (float) pre[1] };
    }
    if (numChannels < 2)
        g[1] = 1.0f;

    clipGainDelay.push (g);
    Frame gain = clipGainDelay.read (detailBankLatency);

    if (s.clipperDetailActive)
    {
        const float drive = (float) a;
        const Frame in { g[0] - drive, g[1] - drive };
        float detail[16];
        detailBank.processSampleLaneMajor (in.data(), detail);
        for (int c = 0; c < 2; ++c)
        {
            float restored = drive;
            for (int k = 0; k < 8; ++k)
            {
                // Keeps only the reducing part of each band, with a smooth corner at 0.
                const float q = std::min (detail[c * 8 + k], 0.0f);
                restored += detailWeights[(size_t) k] * (q * q / (q - 0.001f) - 0.001f);
            }
            gain[(size_t) c] = std::min (gain[(size_t) c], std::max (restored, 0.0f));
        }
    }

    preClipDelay.push (x);
    const Frame delayed = preClipDelay.read (detailBankLatency);

    Frame y;
    for (int c = 0; c < 2; ++c)
    {
        y[(size_t) c] = delayed[(size_t) c] * gain[(size_t) c];
        meters.curve (c, delayed[(size_t) c], y[(size_t) c]);
    }
    return y;
}

template <int C, int N> float AltivoAlgorithm<C, N>::detectTruePeak (const float* frame) noexcept
{
    switch (activeDetectorChoice)
    {
    case DetectorChoice::mono8:
        return detectTruePeakWith (detectorMono8, frame);
    case DetectorChoice::mono4:
        return detectTruePeakWith (detectorMono4, frame);
    case DetectorChoice::mono2:
        return detectTruePeakWith (detectorMono2, frame);
    case DetectorChoice::stereo8:
        return detectTruePeakWith (detectorStereo8, frame);
    case DetectorChoice::stereo4:
        return detectTruePeakWith (detectorStereo4, frame);
    case DetectorChoice::stereo2:
        return detectTruePeakWith (detectorStereo2, frame);
    }
    return 1.0f;
}

template <int C, int N>
template <typename Detector>
float AltivoAlgorithm<C, N>::detectTruePeakWith (Detector& detector, const float* frame) noexcept
{
    const float gain = detector.processFrameGain (frame, 0.01f);
    channelPeakDelay.push (detector.getChannelPeak (0));
    channelPeakDelay.push (detector.getChannelPeak (1));
    return gain;
}

template <int C, int N>
void AltivoAlgorithm<C, N>::outputStage (const Frame& y, float noise, float** channels, int numIo, int i) noexcept
{
    auto& s = sharedState;

    // The notch runs whether or not true peak is on, so that turning it on starts from
    // a settled filter; only the true-peak path hears it.
    const Frame notched = truePeakNotch.process (y);
    const Frame& limited = s.truePeakActive ? notched : y;
    truePeakDelay.push (limited[0]);
    truePeakDelay.push (limited[1]);

    float truePeakGain = 1.0f;
    if (s.truePeakActive)
    {
        const float frame[2] = { truePeakDelay.at (truePeakDelay.writeIndex + 1), truePeakDelay.at (truePeakDelay.writeIndex) };
        truePeakGain = detectTruePeak (frame);
    }

    const int d = detectorLatency;
    const int r = truePeakDelay.writeIndex + 2 * d + 1;
    const Frame xD { truePeakDelay.at (r), truePeakDelay.at (r - 1) };
    const int rp = channelPeakDelay.writeIndex + 2 * (d - converterLatency) + 1;
    const Frame peaks { channelPeakDelay.at (rp), channelPeakDelay.at (rp - 1) };

    const Frame dry = dryDelay.read (latencySamples);

    Frame out, meter;
    const float outputGain = s.outputGain.current;
    const float a = (s.ceiling.current * truePeakGain) * outputGain;
    if (s.processingActive)
    {
        const float deltaGain = ((outputGain * s.inputGain.current) * s.limiterGain.current)
                                * ((s.clipperShapeComplement.current * -5.0f) * s.clipperDetail.current + s.clipperDrive.current);
        for (int c = 0; c < 2; ++c)
        {
            const float wet = noise + a * xD[(size_t) c];
            out[(size_t) c] = s.deltaMix.current * (deltaGain * dry[(size_t) c] - wet) + s.wetMix.current * wet;
            meter[(size_t) c] = s.truePeakActive ? noise + a * peaks[(size_t) c] : out[(size_t) c];
        }
    }
    else
    {
        for (int c = 0; c < 2; ++c)
        {
            out[(size_t) c] = s.matchGain * dry[(size_t) c];
            meter[(size_t) c] = s.truePeakActive ? s.matchGain * peaks[(size_t) c] : out[(size_t) c];
        }
    }

    for (int c = 0; c < numIo; ++c)
        channels[c][i] = out[(size_t) c];
    meters.levels (inputDelay.read (mainBankLatency + detailBankLatency + lookAheadSamples), meter, outputGain);
}
