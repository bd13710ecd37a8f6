/*
 * Clips by gain: each input sample is upsampled, the clip curves give a gain for each oversampled
 * value, the split can restore detail in that gain, and the gain multiplies a delayed copy of the
 * signal before downsampling. Ring buffers keep gain, signal, dry path and meters in step.
 * Parameters come from FervidaSharedState and meter values go back to it. prepare() sizes the
 * rings and must run before process(), which first lets configureOversampling() carry out a
 * pending change of factor.
 */
#include "FervidaAlgorithm.h"

#include <algorithm>
#include <cmath>

namespace
{
// Input samples allowed for one converter when prepare() sizes the input rings; counted twice, for
// the way up and the way down.
constexpr int converterLatency = 96;
constexpr FervidaAlgorithm::Frame zeroFrame()
{
    return { 0.0f, 0.0f };
}
} // namespace

FervidaAlgorithm::FervidaAlgorithm (FervidaSharedState& state) : shared (state)
{
    // Small placeholder lengths, so the rings exist before prepare() gives them their working
    // size.
    for (auto* ring : { &inputRing, &dryRing, &signalRing, &gainRing })
        ring->resize (4, zeroFrame());

    // Set i runs at factor 2^i, the order setIndexFor() relies on. The sets hold pointers to
    // members and must be filled before configureOversampling() picks one.
    sets = { OversamplingSet { &splits[0], &up1, &down1 }, OversamplingSet { &splits[1], &up2, &down2 },
             OversamplingSet { &splits[2], &up4, &down4 }, OversamplingSet { &splits[3], &up8, &down8 } };
    current = sets[0];
    setNumChannels (2);
    configureOversampling (true);
}

// Groups sample rates so the split's size grows with them: 48 kHz gives 1, 96 kHz gives 2 and 192
// kHz gives 4.
int FervidaAlgorithm::rateFactorFor (float sampleRate) noexcept
{
    if (sampleRate >= 100000.0f)
        return 4;
    return sampleRate >= 50000.0f ? 2 : 1;
}

int FervidaAlgorithm::setIndexFor (int factor) noexcept
{
    switch (factor)
    {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return -1;
    }
}

// Counts other than 1 and 2 are ignored and the previous count stays.
void FervidaAlgorithm::setNumChannels (int numChannels) noexcept
{
    if (numChannels != 1 && numChannels != 2)
        return;
    channelCount = numChannels;
    for (auto& split : splits)
        split.setNumChannels (numChannels);
}

void FervidaAlgorithm::prepare (float sampleRate)
{
    // At 48 kHz this is 1/480, so 480 steps, or 10 ms, span 0 to 1; the active gate below takes
    // 720 steps, or 15 ms.
    switchGate.step = 100.0f / sampleRate;
    activeGate.step = 66.66667f / sampleRate;
    activeGate.target = activeGate.current = 1.0f;

    for (auto& curve : clipCurves)
        curve.clearHistory();

    const int r = rateFactorFor (sampleRate);
    // Size and rate double together from set to set, so the span in time stays the same: 512 at 48
    // kHz and 4096 at 384 kHz are both about 10.7 ms.
    for (int i = 0; i < 4; ++i)
        splits[(size_t) i].prepare ((512 << i) * r, sampleRate * (float) (1 << i));

    // Long enough for the farthest read of the largest set: its split's delay plus the
    // rounding of that delay to whole input samples (less than one input sample).
    const int longestRead = splits.back().getDelay() + maximumFactor;
    // The farthest read is the split's delay + rounding + 1. With factor 8 the rounding is at most
    // 7, which makes the delay + 8, exactly longestRead.
    signalRing.resize (delayRingSize (longestRead), zeroFrame());
    gainRing.resize (delayRingSize (longestRead), zeroFrame());

    // These two rings run at the input rate, so they must span the latency in input samples. The
    // length is rounded up to a power of two: 705 would become 1024.
    const int baseLatency = splits[0].getDelay() + 1 + 2 * converterLatency;
    int ringLength = 1;
    while (ringLength < baseLatency)
        ringLength <<= 1;
    inputRing.resize (ringLength, zeroFrame());
    dryRing.resize (ringLength, zeroFrame());

    configureOversampling (true);
}

// Changes the factor in steps spread over several process() calls: the first asks for a fade-out,
// and a later one makes the switch once the gate has reached 0. With force it switches at once and
// skips both fades.
void FervidaAlgorithm::configureOversampling (bool force) noexcept
{
    int factor = shared.requestedOversampling;
    if (setIndexFor (factor) < 0)
        factor = shared.appliedOversampling; // only 1, 2, 4 and 8 have a set

    if (factor == shared.appliedOversampling && ! force)
    {
        // A request withdrawn while the switch was fading out: fade back in.
        switchGate.target = 1.0f;
        return;
    }

    switchGate.target = 0.0f;
    // Until the fade ends, processing goes on with the old factor, so the filters are never reset
    // while they can be heard.
    if (! force && switchGate.current != 0.0f)
        return;

    if (setIndexFor (factor) >= 0)
    {
        shared.appliedOversampling = factor;
        current = sets[(size_t) setIndexFor (factor)];
    }
    const int k = shared.appliedOversampling;

    antiAliasingOffset = shared.antiAliasing ? 1 : 0;
    const int bankLatencyOversampled = current.split->getDelay() + 1;
    bankDelay = bankLatencyOversampled - 1;
    // Pads the split's latency to a multiple of k, which works because k is a power of two. With k
    // = 4 and a latency of 513, the rounding is 3 and bankLatency is 516 / 4 = 129 input samples.
    const int rounding = (k - 1) & (k - bankLatencyOversampled);
    bankLatency = (bankLatencyOversampled + rounding) / k;
    // The signal's read position adds the offset back, so its total delay stays k * bankLatency
    // with antialiasing on or off: 512 + 0 + 4 or 512 + 1 + 3 in the example above.
    gainDelay = rounding + 1 - antiAliasingOffset;

    // Filter states, the antialiased curves' history and the oversampled rings hold values at the
    // old rate, which would be wrong at the new one.
    current.up->reset();
    current.down->reset();
    current.split->clear();

    clipCurves[2].clearHistory();
    clipCurves[3].clearHistory();

    signalRing.restart();
    gainRing.restart();

    switchGate.target = 1.0f;
    if (force)
        switchGate.current = 1.0f;
}

// The sum is in input samples, as bankLatency is already divided by the factor. process() uses it
// to line up the dry signal and the input meter.
int FervidaAlgorithm::getLatencySamples() const
{
    return current.up->getInputLatency() + bankLatency + current.down->getOutputLatency();
}

// Gives a gain, not an output, for each input. The values lie interleaved: value i is input i / 2
// of channel i % 2. Tables 0 and 1 serve plain clipping, 2 and 3 the antialiased kind. With
// symmetric set, each polarity has its own table; otherwise the first table takes the magnitudes
// of both.
void FervidaAlgorithm::clipGains (const Inputs& x, int count, bool symmetric, bool antiAliased, Gains& gains) noexcept
{
    constexpr int most = FervidaClipCurve::maximumInputs;
    static_assert (most >= 2 * maximumFactor);
    const int values = 2 * count;

    // The gains of one table for the magnitudes of both channels' count inputs, channel
    // after channel in each.
    auto halfGains = [&] (int table, const double* magnitude, double* result) {
        auto& curve = clipCurves[(size_t) table];
        // The drive scales the curve's input and also multiplies its gain, so gain times magnitude
        // equals u * gain (u).
        const double drive = curve.effectiveDrive();
        double u[most];
        for (int i = 0; i < values; ++i)
            u[i] = magnitude[i] * drive;
        if (antiAliased)
        {
            double gainIntegrals[most], curveIntegrals[most];
            // The integrals depend on the input alone and are computed in one batch; the gains
            // then follow pair by pair in time order, since the curve keeps history.
            curve.integrals (u, values, gainIntegrals, curveIntegrals);
            for (int i = 0; i < values; i += 2)
            {
                const auto g = curve.antiAliasedGains ({ u[i], u[i + 1] }, gainIntegrals + i, curveIntegrals + i);
                result[i] = drive * g[0];
                result[i + 1] = drive * g[1];
            }
        }
        else
        {
            for (int i = 0; i < values; ++i)
                result[i] = drive * curve.gain (u[i]);
        }
    };

    const int first = antiAliased ? 2 : 0;
    double magnitude[most], result[most];
    if (! symmetric)
    {
        for (int i = 0; i < values; ++i)
            magnitude[i] = std::abs (x[(size_t) (i / 2)][(size_t) (i % 2)]);
        halfGains (first, magnitude, result);
        for (int i = 0; i < values; ++i)
            gains[(size_t) (i / 2)][(size_t) (i % 2)] = (float) result[i];
        return;
    }

    double negative[most], negativeResult[most];
    for (int i = 0; i < values; ++i)
    {
        const double value = x[(size_t) (i / 2)][(size_t) (i % 2)];
        // Splits the value by sign: -0.5 gives a magnitude of 0 and a negative of 0.5, while 0.5
        // gives 0.5 and 0.
        magnitude[i] = std::max (value, 0.0);
        negative[i] = std::abs (value - magnitude[i]);
    }
    if (antiAliased)
        splitHalfAntiAliasedGains (magnitude, negative, values, result, negativeResult);
    else
    {
        halfGains (first, magnitude, result);
        halfGains (first + 1, negative, negativeResult);
    }
    // The silent half still returns its gain for an input of 0; taking the smaller of the two lets
    // the stronger reduction win.
    for (int i = 0; i < values; ++i)
        gains[(size_t) (i / 2)][(size_t) (i % 2)] = (float) std::min (result[i], negativeResult[i]);
}

// Does the work of halfGains for both polarities with a single batch of integrals, since a value
// has only one sign.
void FervidaAlgorithm::splitHalfAntiAliasedGains (const double* positive, const double* negative, int values,
                                                  double* positiveGains, double* negativeGains) noexcept
{
    constexpr int most = FervidaClipCurve::maximumInputs;
    auto& positiveCurve = clipCurves[2];
    auto& negativeCurve = clipCurves[3];
    const double positiveDrive = positiveCurve.effectiveDrive(), negativeDrive = negativeCurve.effectiveDrive();

    // Of the two halves one is silent (0) at every input: the integrals of the other are
    // the only ones to evaluate, each input under its own half's curve, all in one pass.
    double u[2][most], chosen[most];
    bool negativeHalf[most];
    for (int i = 0; i < values; ++i)
    {
        u[0][i] = positive[i] * positiveDrive;
        u[1][i] = negative[i] * negativeDrive;
        // A value of exactly 0 counts as negative, which is harmless as both halves are then 0.
        negativeHalf[i] = u[0][i] == 0.0;
        chosen[i] = negativeHalf[i] ? u[1][i] : u[0][i];
    }
    double chosenGainIntegrals[most], chosenCurveIntegrals[most];
    FervidaClipCurve::integralsUnderEither (positiveCurve, negativeCurve, negativeHalf, chosen, values, chosenGainIntegrals,
                                            chosenCurveIntegrals);

    double gainIntegrals[2][most], curveIntegrals[2][most];
    for (int i = 0; i < values; ++i)
    {
        const int taken = negativeHalf[i] ? 1 : 0, other = 1 - taken;
        gainIntegrals[taken][i] = chosenGainIntegrals[i];
        curveIntegrals[taken][i] = chosenCurveIntegrals[i];
        // The other half is silent, unless the input was not a number.
        const auto& otherCurve = other == 0 ? positiveCurve : negativeCurve;
        // An integral from 0 to 0 is 0, so the silent half needs no evaluation.
        gainIntegrals[other][i] = u[other][i] == 0.0 ? 0.0 : otherCurve.gainIntegral (u[other][i]);
        curveIntegrals[other][i] = u[other][i] == 0.0 ? 0.0 : otherCurve.curveIntegral (u[other][i]);
    }

    for (int i = 0; i < values; i += 2)
    {
        // Both curves are stepped for each pair, even when one half is silent, so their histories
        // stay at the same point in time.
        const auto p = positiveCurve.antiAliasedGains ({ u[0][i], u[0][i + 1] }, gainIntegrals[0] + i, curveIntegrals[0] + i);
        const auto n = negativeCurve.antiAliasedGains ({ u[1][i], u[1][i + 1] }, gainIntegrals[1] + i, curveIntegrals[1] + i);
        positiveGains[i] = positiveDrive * p[0];
        positiveGains[i + 1] = positiveDrive * p[1];
        negativeGains[i] = negativeDrive * n[0];
        negativeGains[i + 1] = negativeDrive * n[1];
    }
}

// The oversampling request and the active state are taken up once per call, before the early
// return, so they also register when there are no samples.
void FervidaAlgorithm::process (float** channels, int, int numSamples, int numChannels, float**, int) noexcept
{
    configureOversampling (false);
    activeGate.target = shared.processingActive ? 1.0f : 0.0f;
    if (numSamples <= 0 || channels == nullptr)
        return;

    // The caller's buffer may hold fewer channels than the engine was prepared for.
    processSamples (channels, numSamples, std::clamp (std::min (numChannels, channelCount), 0, 2));
}

void FervidaAlgorithm::processSamples (float** channels, int numSamples, int usedChannels) noexcept
{
    const int factor = shared.appliedOversampling;

    for (int n = 0; n < numSamples; ++n)
    {
        // Gates and ramps move before anything reads them, so one input sample and its oversampled
        // values share the same settings.
        switchGate.advance();
        activeGate.advance();
        shared.stepParameterRamps();

        const bool symmetric = shared.symmetryOn;
        const bool antiAliased = shared.antiAliasing;
        const float curveDrive = shared.curveDrive.current;
        const float drive = std::max (curveDrive, 1.0f);
        const int firstTable = antiAliased ? 2 : 0;
        if (! symmetric)
        {
            clipCurves[(size_t) firstTable].setCurve (drive, shared.shape.current);
        }
        else
        {
            const float sigma = shared.symmetry.current;
            const float s = shared.shape.current;
            // Symmetry moves one half toward shape 1 and the other toward 0. With s = 0.5 and
            // sigma = 0.5 the positive half gets 0.5 + 0.25 = 0.75 and the negative 0.25; sigma =
            // -0.5 swaps them, and 0 leaves both at s.
            const float positiveShape =
                sigma >= 0.0f ? std::min (sigma + s * (1.0f - sigma), 1.0f) : std::min (s * (1.0f + sigma), 1.0f);
            const float negativeShape =
                sigma >= 0.0f ? std::min (s * (1.0f - sigma), 1.0f) : std::min (s * (1.0f + sigma) - sigma, 1.0f);
            clipCurves[(size_t) firstTable].setCurve (drive, positiveShape);
            clipCurves[(size_t) firstTable + 1].setCurve (drive, negativeShape);
        }

        // A channel that is not used stays at 0 but still runs through the whole path, as the
        // engine works on pairs.
        Frame v {};
        for (int c = 0; c < usedChannels; ++c)
            v[(size_t) c] = channels[c][n] * switchGate.current;

        const float inputGain = shared.inputGain.current;
        // The dry copy is kept before the input gain, the meter's copy after it.
        dryRing.push (v);
        inputRing.push ({ v[0] * inputGain, v[1] * inputGain });

        // Dividing by the ceiling lets the clipper work against a level of 1; the ceiling is
        // multiplied back in after downsampling. With a ceiling of 0.5 and a gain of 2, an input
        // of 0.25 arrives as 1.
        const float toClipper = inputGain / shared.ceiling.current;
        const float upInput[2] { v[0] * toClipper, v[1] * toClipper };
        float* upOutputs[2] { upOutput[0].data(), upOutput[1].data() };
        current.up->upsampleSample (upInput, upOutputs);

        // Starts at curveDrive, the reference for no reduction, so gains above it do not register
        // on the meter.
        float minGain = curveDrive;
        float peakIn = 0.0f;
        const double extraDrive = shared.extraDrive.current;

        Inputs x;
        for (size_t k = 0; k < (size_t) factor; ++k)
            x[k] = { extraDrive * upOutput[0][k], extraDrive * upOutput[1][k] };
        Gains gains;
        clipGains (x, factor, symmetric, antiAliased, gains);

        for (int k = 0; k < factor; ++k)
        {
            const Frame g = gains[(size_t) k];

            gainRing.push (g);
            minGain = std::min ({ minGain, g[0], g[1] });

            const Frame aligned = gainRing.read (gainDelay);
            // Older than aligned by the split's own delay, so it matches the detailed gain that
            // comes out of the split now.
            const Frame plain = gainRing.read (gainDelay + bankDelay);

            Frame applied = plain;
            if (shared.detailOn)
            {
                // The split receives the gain's deviation from curveDrive, which is 0 where
                // nothing is clipped.
                const auto detailed = current.split->detailGain ({ aligned[0] - curveDrive, aligned[1] - curveDrive }, curveDrive,
                                                                 shared.detailKnee.current);
                const float amount = shared.detail.current;
                for (size_t c = 0; c < 2; ++c)
                    applied[c] = plain[c] + amount * (detailed[c] - plain[c]);
            }

            signalRing.push ({ (float) x[(size_t) k][0], (float) x[(size_t) k][1] });
            // Reads as far back as plain, or one oversampled value further with antialiasing.
            const Frame delayed = signalRing.read (bankDelay + antiAliasingOffset + gainDelay);

            for (size_t c = 0; c < 2; ++c)
            {
                const float clipped = applied[c] * delayed[c];
                // A value that is not finite becomes 0 before it can enter the downsampler's
                // filter and linger there.
                downInput[c][(size_t) k] = std::isfinite (clipped) ? clipped : 0.0f;
            }
            peakIn = std::max ({ peakIn, std::abs (delayed[0]), std::abs (delayed[1]) });
        }

        Frame y {};
        const float* downInputs[2] { downInput[0].data(), downInput[1].data() };
        current.down->downsampleSample (downInputs, y.data());
        // Downsampling can overshoot the clipped level. The limit of 1 is the ceiling here, since
        // the ceiling is applied further down.
        if (shared.hardLimit)
            for (auto& value : y)
                value = std::clamp (value, -1.0f, 1.0f);

        const int latency = getLatencySamples();
        const Frame meterIn = inputRing.at (latency);
        const Frame raw = dryRing.at (latency);

        const float a = activeGate.current;
        // Scales the dry signal for the delta output to the level the drives would give it, less a
        // term for detail. The ceiling has no part in it because it was divided out and multiplied
        // back. With no detail, an inputGain of 1 and both drives at 2, lambda is 4.
        const float lambda =
            (-5.0f * shared.detailKnee.current * shared.detail.current + shared.extraDrive.current * curveDrive) * inputGain;
        const float wetGain = shared.outputGain.current * switchGate.current * a;
        Frame out {};
        float clipOutPeak = 0.0f;
        for (size_t c = 0; c < 2; ++c)
        {
            const float yc = shared.ceiling.current * y[c];
            clipOutPeak = std::max (clipOutPeak, std::abs (yc));
            // Crossfades between the dry and the processed signal. Both have the same latency, so
            // switching the product off causes no jump in time.
            out[c] =
                (1.0f - a) * raw[c] + wetGain * (shared.wetMix.current * yc + shared.deltaMix.current * (lambda * raw[c] - yc));
        }

        runMeters (meterIn, out, peakIn, clipOutPeak, minGain);

        for (int c = 0; c < usedChannels; ++c)
            channels[c][n] = out[(size_t) c];
    }
}

// Runs once per input sample. The gate silences only the curve and waveform values; the level and
// reduction meters keep running.
void FervidaAlgorithm::runMeters (const Frame& meterIn, const Frame& out, float peakIn, float clipOutPeak, float minGain) noexcept
{
    auto& s = shared;
    const float gate = s.metersOn ? 1.0f : 0.0f;
    s.curveInput.pushValue (gate * peakIn);
    s.curveOutput.pushValue (gate * clipOutPeak);
    s.inputPeakWave.pushValue (gate * std::abs (peakIn * s.curveDrive.current));
    s.outputPeakWave.pushValue (gate * clipOutPeak);

    auto& reduction = s.gainReductionBallistics;
    const float curveDrive = s.curveDrive.current;
    // The share of gain taken away: a curveDrive of 2 and a lowest gain of 1 give 0.5. The test
    // keeps a drive of 0 from dividing.
    const float depth = curveDrive > 0.0f ? 1.0f - minGain / curveDrive : 0.0f;
    // Rises at once and falls by a factor per sample; the value sent is what remains, so 1 means
    // no reduction.
    reduction.state[0] = std::max (depth, reduction.state[0] * reduction.coefficients[2]);
    s.gainReduction.pushValue (1.0f - reduction.state[0]);

    // Coefficients 0 and 1 are the rise and 2 and 3 the fall, each pair by channel. The peak rises
    // at once and uses only the fall.
    auto follow = [] (MeterBallistics& peak, MeterBallistics& rms, const Frame& x, int c) {
        const auto i = (size_t) c;
        const float magnitude = std::abs (x[i]);
        peak.state[i] = std::max (magnitude, peak.state[i] * peak.coefficients[2 + i]);
        const float square = magnitude * magnitude;
        const float coefficient = square <= rms.state[i] ? rms.coefficients[2 + i] : rms.coefficients[i];
        // Smooths the square toward its new value: from 1 toward 0 with a coefficient of 0.9 it
        // goes to 0.9. The root is taken only when the value is sent.
        rms.state[i] = square + coefficient * (rms.state[i] - square);
    };

    for (int c = 0; c < 2; ++c)
    {
        follow (s.inputPeakBallistics, s.inputRmsBallistics, meterIn, c);
        follow (s.outputPeakBallistics, s.outputRmsBallistics, out, c);
    }
    // Both channels are followed above, but only those the engine is set up for reach the display.
    for (int c = 0; c < channelCount; ++c)
    {
        const auto i = (size_t) c;
        s.inputPeak[i].pushValue (s.inputPeakBallistics.state[i]);
        s.inputRms[i].pushValue (std::sqrt (s.inputRmsBallistics.state[i]));
        s.outputPeak[i].pushValue (s.outputPeakBallistics.state[i]);
        s.outputRms[i].pushValue (std::sqrt (s.outputRmsBallistics.state[i]));
    }
}
