#pragma once

// The engine's meter work: the values of the band, channel, curve and history meters,
// collected per sample into batches and handed to the shared state's display channels
// in runs. Included once, by AltivoAlgorithm.cpp, before the engine's instantiations.

#include "AltivoAlgorithm.h"

#include <algorithm>
#include <cmath>

template <int C, int N> void AltivoAlgorithm<C, N>::meterTransients() noexcept
{
    auto& s = sharedState;
    BandArray values {};
    if (s.transientEmphasisActive)
    {
        const float meterGate = s.showMeters ? 1.0f : 0.0f;
        for (int b = 0; b < N; ++b)
            values[(size_t) b] = bandPeakHold.peak[b] * block.solo[(size_t) b] * meterGate;
    }
    bandMeters.setBands (transientMeterValues, values);
}

template <int C, int N> void AltivoAlgorithm<C, N>::bandInputMeter (BandArray& delayedLevels, BandArray& inputMeter) noexcept
{
    auto& s = sharedState;
    for (int b = 0; b < N; ++b)
    {
        const int d = std::max (lookAheadSamples - s.bandMeterDelay[(size_t) b], 0);
        const float gate = bandLevelDelay.advanceGate (d);
        delayedLevels[(size_t) b] = gate * bandLevelDelay.at (d)[(size_t) b];
    }
    for (int b = 0; b < N; ++b)
    {
        float& held = bandInputHold.peak[b];
        held = std::max (delayedLevels[(size_t) b], held * bandInputHold.releaseCoefficient[b]);
        inputMeter[(size_t) b] = held * block.solo[(size_t) b] * s.inputBandMeterGate;
    }
}

template <int C, int N>
void AltivoAlgorithm<C, N>::meterBands (const BandArray& attenuation, const BandArray& lookAheadGain, float drive) noexcept
{
    auto& s = sharedState;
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
            reduction[(size_t) b] = (2.0f - grEnable) - block.solo[(size_t) b] + 1.0f / (h * block.eq[(size_t) b]);

            float& q = bandOutputHold.peak[b];
            q = std::max (q * bandOutputHold.releaseCoefficient[b], delayedLevels[(size_t) b] * lookAheadGain[(size_t) b] * drive);
            output[(size_t) b] = outEnable * block.solo[(size_t) b] * q;
        }
    }

    // Every lane is computed so the loop runs several bands at once; the lanes beyond
    // the band count never reach a channel.
    const float showGate = s.showMeters ? 1.0f : 0.0f;
    BandArray gain;
    for (int b = 0; b < N; ++b)
        gain[(size_t) b] = std::min (lookAheadGain[(size_t) b], 16.0f) * showGate * block.solo[(size_t) b] / block.eq[(size_t) b];

    float smallest = 1.0f;
    for (int b = 0; b < numBands; ++b)
        if (block.solo[(size_t) b] > 0.5f)
            smallest = std::min (smallest, lookAheadGain[(size_t) b] / block.eq[(size_t) b]);

    bandMeters.setBands (gainMeterValues, gain);
    bandMeters.setBands (reductionMeterValues, reduction);
    bandMeters.setBands (inputMeterValues, input);
    bandMeters.setBands (outputMeterValues, output);
    levelMeters.set (gainReductionLevel, smallest);
}

template <int C, int N> void AltivoAlgorithm<C, N>::meterCurve (int channel, float in, float out) noexcept
{
    curveMeters.set (curveInputLevel, std::abs (in), channel);
    curveMeters.set (curveOutputLevel, std::abs (out), channel);
}

template <int C, int N> void AltivoAlgorithm<C, N>::meterLevels (const Frame& meter, float outputGain) noexcept
{
    auto& s = sharedState;
    const Frame in = inputDelay.read (mainBankLatency + detailBankLatency + lookAheadSamples);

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

template <int C, int N> void AltivoAlgorithm<C, N>::endMeterSample() noexcept
{
    const bool full = bandMeters.endSample();
    levelMeters.endSample();
    curveMeters.endSample();
    if (full)
        handOverMeters();
}

template <int C, int N> void AltivoAlgorithm<C, N>::handOverMeters() noexcept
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
            float* values = levelMeters.run (level);
            for (int j = 0; j < length; ++j)
                values[j] = std::sqrt (values[j]);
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
