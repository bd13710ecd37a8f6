#pragma once

#include "AltivoSharedState.h"
#include "DelayedBandLevels.h"
#include "PeakFollower.h"
#include "core/meters/BandMeterBatch.h"
#include "core/meters/ChannelMeterBatch.h"
#include "dsp/filterbank/BandBallistics.h"
#include "dsp/filterbank/FadeInDelayLine.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace altivo_meter_detail
{
/** Replaces values[0 … n − 1] by their square roots, four at a time where the machine
    can: the vector root rounds as std::sqrt does. */
inline void squareRoots (float* values, int n) noexcept
{
    int j = 0;
#if defined(__SSE2__)
    for (; j + 4 <= n; j += 4)
        _mm_storeu_ps (values + j, _mm_sqrt_ps (_mm_loadu_ps (values + j)));
#endif
    for (; j < n; ++j)
        values[j] = std::sqrt (values[j]);
}

/** The smallest gain / eq of the bands below count whose solo gain is above one half,
    and never above 1: as std::min over them in turn from 1, since a NaN never enters
    either way and the minimum of the rest doesn't depend on the order. Four bands at a
    time where the machine can. */
template <int N, typename Bands>
float smallestSoloedGain (const Bands& gain, const Bands& solo, const Bands& eq, int count) noexcept
{
    float lowest[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    int b = 0;
#if defined(__SSE2__)
    __m128 low = _mm_set1_ps (1.0f);
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128i end = _mm_set1_epi32 (count);
    for (; b + 4 <= N; b += 4)
    {
        const __m128 q = _mm_div_ps (_mm_loadu_ps (&gain[(size_t) b]), _mm_loadu_ps (&eq[(size_t) b]));
        const __m128 inRange = _mm_castsi128_ps (_mm_cmplt_epi32 (_mm_setr_epi32 (b, b + 1, b + 2, b + 3), end));
        const __m128 counted = _mm_and_ps (inRange, _mm_cmpgt_ps (_mm_loadu_ps (&solo[(size_t) b]), half));
        const __m128 candidate = _mm_or_ps (_mm_and_ps (counted, q), _mm_andnot_ps (counted, _mm_set1_ps (1.0f)));
        low = _mm_min_ps (candidate, low);
    }
    _mm_storeu_ps (lowest, low);
#endif
    for (; b < N; ++b)
        if (b < count && solo[(size_t) b] > 0.5f)
            lowest[0] = std::min (lowest[0], gain[(size_t) b] / eq[(size_t) b]);
    return std::min (std::min (lowest[0], lowest[1]), std::min (lowest[2], lowest[3]));
}
} // namespace altivo_meter_detail

/** The limiter engine's meters: the values of the band, channel, curve and history
    meters, collected per sample into batches and handed to the shared state's display
    channels in runs. The engine owns one and feeds it from its stages; it reads the
    shared state's meter switches and gates and writes only its display channels.
    prepare and the constructor set the ballistics; everything else runs on the audio
    thread and allocates nothing. */
template <int N> class AltivoMeterStage
{
public:
    using Frame = std::array<float, 2>;
    using BandArray = std::array<float, (size_t) N>;

    explicit AltivoMeterStage (AltivoSharedState& state) : sharedState (state)
    {
        for (auto* meter : { &inputPeakMeter, &outputPeakMeter, &inputRmsMeter, &outputRmsMeter })
            meter->set (0.001f, 0.01f, 48000.0f);
        for (auto* follower : { &inputLevelFollower, &outputLevelFollower })
        {
            follower->attackCoefficient = BandBallistics<4>::coefficientFor (follower->attackTime, 48000.0f);
            follower->releaseCoefficient = BandBallistics<4>::coefficientFor (follower->releaseTime, 48000.0f);
        }
    }

    void prepare (float sampleRate) noexcept
    {
        for (auto* follower : { &inputLevelFollower, &outputLevelFollower })
        {
            follower->attackTime = 0.0f;
            follower->releaseTime = 0.1f;
            follower->sampleRate = sampleRate;
            follower->attackCoefficient = 2.0667781e-31f;
            follower->releaseCoefficient = fastExp2 (-3.1739292f / std::max (0.1f * sampleRate, 0.001f));
        }

        inputPeakMeter.set (1e-6f, 0.3f, sampleRate);
        outputPeakMeter.set (1e-6f, 0.3f, sampleRate);
        inputRmsMeter.set (1.0f, 1.0f, sampleRate);
        outputRmsMeter.set (1.0f, 1.0f, sampleRate);

        for (auto* hold : { &bandInputHold, &bandOutputHold, &bandReductionHold })
        {
            hold->setSampleRate (sampleRate);
            hold->setAttackTime (1e-6f);
            hold->setReleaseTime (0.3f);
        }
    }

    /** Silent meters, as after a reset of the engine (the history followers go on). */
    void reset() noexcept
    {
        for (auto* meter : { &inputPeakMeter, &outputPeakMeter, &inputRmsMeter, &outputRmsMeter })
            meter->clear();
        for (auto* hold : { &bandInputHold, &bandOutputHold, &bandReductionHold })
        {
            std::fill (std::begin (hold->smoothed), std::end (hold->smoothed), 0.0f);
            std::fill (std::begin (hold->peak), std::end (hold->peak), 0.0f);
        }
    }

    /** The transient meters: each band's held emphasis factor while the emphasis is on. */
    void transients (const float (&heldFactor)[N], const BandArray& solo) noexcept
    {
        auto& s = sharedState;
        if (! s.transientEmphasisActive)
        {
            bandMeters.fillBands (transientMeterValues, 0.0f);
            return;
        }
        auto& values = bandMeters.bands (transientMeterValues);
        const float meterGate = s.showMeters ? 1.0f : 0.0f;
        for (int b = 0; b < N; ++b)
            values[(size_t) b] = heldFactor[b] * solo[(size_t) b] * meterGate;
    }

    /** The band meters (reduction, input and output while the band page shows them) and
        the gain meters. The band levels come from the engine's delayed band signals
        (see DelayedBandLevels), each band as far back as its meter delay. */
    void bands (const BandArray& attenuation, const BandArray& lookAheadGain, float drive, const BandArray& solo,
                const BandArray& eq, int numBands, DelayedBandLevels<N>& bandLevels,
                const FadeInDelayLine<typename DelayedBandLevels<N>::BandSignals>& bandSignals, int lookAheadSamples) noexcept
    {
        auto& s = sharedState;
        if (! ((s.meterSelect == 2 || s.parameterPage == 2) && s.showMeters))
        {
            bandMeters.fillBands (reductionMeterValues, 1.0f);
            bandMeters.fillBands (inputMeterValues, 0.0f);
            bandMeters.fillBands (outputMeterValues, 0.0f);
        }
        else
        {
            auto& reduction = bandMeters.bands (reductionMeterValues);
            auto& output = bandMeters.bands (outputMeterValues);
            auto& input = bandMeters.bands (inputMeterValues);
            reduction.fill (1.0f);
            output.fill (0.0f);
            input.fill (0.0f);

            BandArray delayedLevels;
            bandInput (delayedLevels, input, solo, bandLevels, bandSignals, lookAheadSamples);

            const float grEnable = s.reductionBandMeterGate;
            const float outEnable = s.outputBandMeterGate;
            for (int b = 0; b < numBands; ++b)
            {
                float& h = bandReductionHold.peak[b];
                h = std::max (h * bandReductionHold.releaseCoefficient[b], attenuation[(size_t) b]);
                reduction[(size_t) b] = (2.0f - grEnable) - solo[(size_t) b] + 1.0f / (h * eq[(size_t) b]);

                float& q = bandOutputHold.peak[b];
                q = std::max (q * bandOutputHold.releaseCoefficient[b],
                              delayedLevels[(size_t) b] * lookAheadGain[(size_t) b] * drive);
                output[(size_t) b] = outEnable * solo[(size_t) b] * q;
            }
        }

        // Every lane is computed so the loop runs several bands at once; the lanes beyond
        // the band count never reach a channel.
        const float showGate = s.showMeters ? 1.0f : 0.0f;
        auto& gain = bandMeters.bands (gainMeterValues);
        for (int b = 0; b < N; ++b)
            gain[(size_t) b] = std::min (lookAheadGain[(size_t) b], 16.0f) * showGate * solo[(size_t) b] / eq[(size_t) b];

        levelMeters.set (gainReductionLevel, altivo_meter_detail::smallestSoloedGain<N> (lookAheadGain, solo, eq, numBands));
    }

    /** One channel's sample before and after the clipper, for the curve display. */
    void curve (int channel, float in, float out) noexcept
    {
        curveMeters.set (curveInputLevel, std::abs (in), channel);
        curveMeters.set (curveOutputLevel, std::abs (out), channel);
    }

    /** The level and history meters from the input aligned with the output (in), the
        output as metered (meter) and the output gain. */
    void levels (const Frame& in, const Frame& meter, float outputGain) noexcept
    {
        auto& s = sharedState;

        // The RMS meters keep mean squares here; their roots are taken at the hand-over.
        for (int c = 0; c < 2; ++c)
        {
            const auto k = (size_t) c;
            inputPeakMeter.held[k] = std::max (inputPeakMeter.held[k] * inputPeakMeter.releaseCoefficient[k], std::abs (in[k]));
            const float si = in[k] * in[k];
            inputRmsMeter.smoothed[k] =
                si
                + (inputRmsMeter.smoothed[k] < si ? inputRmsMeter.attackCoefficient[k] : inputRmsMeter.releaseCoefficient[k])
                      * (inputRmsMeter.smoothed[k] - si);

            // Output levels are magnitudes, whatever the sign of the sample.
            const float level = std::abs (meter[k]);
            outputPeakMeter.held[k] = std::max (outputPeakMeter.held[k] * outputPeakMeter.releaseCoefficient[k], level);
            const float so = level * level;
            outputRmsMeter.smoothed[k] =
                so
                + (outputRmsMeter.smoothed[k] < so ? outputRmsMeter.attackCoefficient[k] : outputRmsMeter.releaseCoefficient[k])
                      * (outputRmsMeter.smoothed[k] - so);

            levelMeters.set (inputPeakLevel + c, inputPeakMeter.held[k]);
            levelMeters.set (inputMeanSquareLevel + c, inputRmsMeter.smoothed[k]);
            levelMeters.set (outputPeakLevel + c, outputPeakMeter.held[k]);
            levelMeters.set (outputMeanSquareLevel + c, outputRmsMeter.smoothed[k]);
        }

        float history[3] = {};
        if (s.meterSelect == 0 && s.showMeters)
        {
            const float e = std::max (std::abs (meter[0]), std::abs (meter[1]));
            const float f = std::max (outputGain * std::abs (in[0]), outputGain * std::abs (in[1]));
            const float so = outputLevelFollower.follow (e);
            const float si = inputLevelFollower.follow (f);
            history[0] = (so + si - std::abs (si - so)) * 0.5f;
            history[1] = so < si ? si : 1e-4f;
            history[2] = so;
        }
        levelMeters.set (inputPeakHistoryLevel, history[0]);
        levelMeters.set (inputOverCeilingHistoryLevel, history[1]);
        levelMeters.set (outputPeakHistoryLevel, history[2]);
    }

    /** Closes the sample's values; a full batch goes to the display channels. */
    void endSample (int numBands, int numChannels) noexcept
    {
        const bool full = bandMeters.endSample();
        levelMeters.endSample();
        curveMeters.endSample();
        if (full)
            handOver (numBands, numChannels);
    }

    /** Hands the collected values to the display channels, at the end of every block too. */
    void handOver (int numBands, int numChannels) noexcept
    {
        auto& s = sharedState;
        bandMeters.handOver (numBands, s.bandTransientMeters, s.bandGainMeters, s.bandReductionMeters, s.bandInputMeters,
                             s.bandOutputMeters);

        const int length = levelMeters.runLength();
        for (int c = 0; c < numChannels; ++c)
        {
            const auto k = (size_t) c;
            for (const int level : { inputMeanSquareLevel + c, outputMeanSquareLevel + c })
            {
                altivo_meter_detail::squareRoots (levelMeters.run (level), length);
            }
            levelMeters.handOver (inputPeakLevel + c, s.inputPeakMeters[k]);
            levelMeters.handOver (inputMeanSquareLevel + c, s.inputRmsMeters[k]);
            levelMeters.handOver (outputPeakLevel + c, s.outputPeakMeters[k]);
            levelMeters.handOver (outputMeanSquareLevel + c, s.outputRmsMeters[k]);
        }
        levelMeters.handOver (gainReductionLevel, s.gainReductionMeter);
        levelMeters.handOver (inputPeakHistoryLevel, s.inputPeakHistory);
        levelMeters.handOver (inputOverCeilingHistoryLevel, s.inputOverCeilingHistory);
        levelMeters.handOver (outputPeakHistoryLevel, s.outputPeakHistory);
        levelMeters.clear();

        curveMeters.handOver (curveInputLevel, s.curveInputMeter);
        curveMeters.handOver (curveOutputLevel, s.curveOutputMeter);
        curveMeters.clear();
    }

private:
    // Two-lane followers for the level meters.
    struct ChannelBallistics
    {
        Frame smoothed {};
        Frame held {};
        Frame attackCoefficient {};
        Frame releaseCoefficient {};

        void set (float attackSeconds, float releaseSeconds, float rate) noexcept
        {
            attackCoefficient.fill (BandBallistics<4>::coefficientFor (attackSeconds, rate));
            releaseCoefficient.fill (BandBallistics<4>::coefficientFor (releaseSeconds, rate));
        }
        void clear() noexcept { smoothed = held = Frame {}; }
    };

    void bandInput (BandArray& delayedLevels, BandArray& inputMeter, const BandArray& solo, DelayedBandLevels<N>& bandLevels,
                    const FadeInDelayLine<typename DelayedBandLevels<N>::BandSignals>& bandSignals, int lookAheadSamples) noexcept
    {
        auto& s = sharedState;
        for (int b = 0; b < N; ++b)
        {
            const int d = std::clamp (lookAheadSamples - s.bandMeterDelay[(size_t) b], 0, bandLevels.getLength() - 1);
            delayedLevels[(size_t) b] = bandLevels.read (bandSignals, b, d);
        }
        for (int b = 0; b < N; ++b)
        {
            float& held = bandInputHold.peak[b];
            held = std::max (delayedLevels[(size_t) b], held * bandInputHold.releaseCoefficient[b]);
            inputMeter[(size_t) b] = held * solo[(size_t) b] * s.inputBandMeterGate;
        }
    }

    AltivoSharedState& sharedState;

    ChannelBallistics inputPeakMeter, outputPeakMeter, inputRmsMeter, outputRmsMeter;
    PeakFollower inputLevelFollower, outputLevelFollower;
    BandBallistics<N> bandInputHold, bandOutputHold, bandReductionHold;

    // The band meters' values, handed to the shared state's channels in runs.
    enum BandMeter
    {
        transientMeterValues,
        gainMeterValues,
        reductionMeterValues,
        inputMeterValues,
        outputMeterValues,
        numBandMeters
    };
    BandMeterBatch<numBandMeters, N> bandMeters;

    // The single channels' values, handed over with the band meters.
    enum Level
    {
        inputPeakLevel,
        inputMeanSquareLevel = inputPeakLevel + 2,
        outputPeakLevel = inputMeanSquareLevel + 2,
        outputMeanSquareLevel = outputPeakLevel + 2,
        gainReductionLevel = outputMeanSquareLevel + 2,
        inputPeakHistoryLevel,
        inputOverCeilingHistoryLevel,
        outputPeakHistoryLevel,
        numLevels
    };
    ChannelMeterBatch<numLevels> levelMeters;
    // The curve meters take both channels' values of a sample in turn.
    enum CurveLevel
    {
        curveInputLevel,
        curveOutputLevel,
        numCurveLevels
    };
    ChannelMeterBatch<numCurveLevels, 2> curveMeters;
};
