#pragma once

#include "PolyphaseResampler.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

/** Interface of the streaming resamplers, so owners can hold converters of different
    ratios behind one pointer. */
class StreamingFFTSRCBase
{
public:
    virtual ~StreamingFFTSRCBase() = default;

    /** numSamples input samples per channel in; numSamples × Out / In out per channel. */
    virtual void processBlock (const float* const* input, float* const* output, std::uint32_t numSamples) noexcept = 0;
    /** One input sample per channel in; Out / In samples per channel written to outputs[ch]. */
    virtual void upsampleSample (const float* samples, float* const* outputs) noexcept = 0;
    /** numSamples output samples per channel, consuming numSamples × In / Out per channel. */
    virtual void processBlockDown (const float* const* input, float* const* output, std::uint32_t numSamples) noexcept = 0;
    /** In / Out input samples per channel in (from inputs[ch]); one sample per channel out. */
    virtual void downsampleSample (const float* const* inputs, float* samples) noexcept = 0;
    virtual int getInputLatency() const noexcept = 0;
    virtual int getOutputLatency() const noexcept = 0;
    /** Clears the signal buffers and closes the delay line's gate; the frame scheduling
        carries on where it was. */
    virtual void reset() noexcept = 0;
};

/** Converts C channels between two rates whose ratio is a power of two, one sample at a
    time, with a fixed latency of In + In / 2 input samples (Out + Out / 2 output samples).

    The conversion is a linear-phase polyphase FIR (see ResamplingLowPass.h) spanning
    min (In, Out) lower-rate samples either side of that latency: a time-invariant filter,
    so a tone comes out as one tone. (Windowed frames whose spectra are cut at the lower
    rate's half would not be: a tone close to that half loses a different part of its
    window's spectrum in every frame, and the frame rate shows up as sidebands.) Its stop
    band begins at half the lower rate with 100 dB of attenuation; the pass band is flat to
    within 0.1 dB up to 0.458 of the lower rate for the block size 64 (0.416 for 32).
    Every output of the first In / 2 input samples after construction or reset is exactly 0.
    With In = Out the object is a plain delay line of that same latency, muted until it holds
    that many samples and then faded in.

    Everything is allocated by the constructor; the per-sample calls run on one thread at a
    time (the audio thread), allocate nothing and take no lock. */
template <int In, int Out, int C, int StreamingSRCMode = 0> class StreamingFFTSRC : public StreamingFFTSRCBase
{
    static_assert (In >= 32 && (In & (In - 1)) == 0, "input block: a power of two from 32");
    static_assert (Out >= 32 && (Out & (Out - 1)) == 0, "output block: a power of two from 32");
    static_assert (C >= 1, "at least one channel");
    static_assert (StreamingSRCMode == 0, "only the standard mode exists");

public:
    static constexpr bool isUp = In < Out;
    static constexpr bool isDown = In > Out;
    static constexpr bool isDelay = In == Out;
    static constexpr int upFactor = isUp ? Out / In : 1;
    static constexpr int downFactor = isDown ? In / Out : 1;

    /** Lower-rate samples the filter reaches either side of its centre. */
    static constexpr int halfSpan = In < Out ? In : Out;
    static constexpr double stopbandDb = 100.0;

    StreamingFFTSRC()
    {
        const int lowerLatency = isUp ? getInputLatency() : getOutputLatency();
        int ringSize = 1;
        while (ringSize <= C * lowerLatency)
            ringSize <<= 1;
        delayRing.assign ((std::size_t) ringSize, 0.0f);
        delayMask = ringSize - 1;
    }

    void processBlock (const float* const* input, float* const* output, std::uint32_t numSamples) noexcept override
    {
        float samples[C];
        float* outputs[C];
        for (std::uint32_t i = 0; i < numSamples; ++i)
        {
            for (int ch = 0; ch < C; ++ch)
            {
                samples[ch] = input[ch][i];
                outputs[ch] = output[ch] + (std::size_t) i * (std::size_t) Out / (std::size_t) In;
            }
            upsampleSample (samples, outputs);
        }
    }

    void upsampleSample (const float* samples, float* const* outputs) noexcept override
    {
        if constexpr (isDelay)
        {
            float results[C];
            runDelayLine (samples, results, getInputLatency());
            for (int ch = 0; ch < C; ++ch)
                outputs[ch][0] = results[ch];
        }
        else if constexpr (isUp)
        {
            interpolator.process (samples, outputs);
        }
    }

    void processBlockDown (const float* const* input, float* const* output, std::uint32_t numSamples) noexcept override
    {
        const float* inputs[C];
        for (std::uint32_t i = 0; i < numSamples; ++i)
        {
            float results[C] {};
            for (int ch = 0; ch < C; ++ch)
                inputs[ch] = input[ch] + (std::size_t) i * (std::size_t) In / (std::size_t) Out;
            downsampleSample (inputs, results);
            for (int ch = 0; ch < C; ++ch)
                output[ch][i] = results[ch];
        }
    }

    void downsampleSample (const float* const* inputs, float* samples) noexcept override
    {
        if constexpr (isDelay)
        {
            float values[C];
            for (int ch = 0; ch < C; ++ch)
                values[ch] = inputs[ch][0];
            runDelayLine (values, samples, getOutputLatency());
        }
        else if constexpr (isDown)
        {
            decimator.process (inputs, samples);
        }
    }

    int getInputLatency() const noexcept override { return In / 2 + In; }
    int getOutputLatency() const noexcept override { return Out / 2 + Out; }

    void reset() noexcept override
    {
        if constexpr (isUp)
            interpolator.clear();
        if constexpr (isDown)
            decimator.clear();
        delaySamplesWritten = 0;
        gateTarget = 0.0f;
        gateGain = 0.0f;
    }

    /** Value the delay line's gate moves by per channel sample (a fall to 0.001 in 1440). */
    const float gateCoefficient = (float) (1.0 - std::pow (0.001, 1.0 / 1440.0));

private:
    void runDelayLine (const float* x, float* out, int latency) noexcept
    {
        const auto span = (std::uint64_t) C * (std::uint64_t) latency;
        for (int ch = 0; ch < C; ++ch)
        {
            delayWrite = (delayWrite - 1) & delayMask;
            delayRing[(std::size_t) delayWrite] = x[ch];
            gateTarget = delaySamplesWritten + (std::uint64_t) ch + 1 > span ? 1.0f : 0.0f;
            gateGain = gateGain + (gateTarget - gateGain) * gateCoefficient;
            if (std::fabs (gateGain - gateTarget) < 0.0001f)
                gateGain = gateTarget;
            out[ch] = gateGain * delayRing[(std::size_t) ((delayWrite + (int) span) & delayMask)];
        }
        delaySamplesWritten += (std::uint64_t) C;
    }

    // Only the converter of the object's own direction has taps and history.
    struct NoStage
    {
        NoStage (int, int, double) {}
    };
    std::conditional_t<isUp, polyphase::Interpolator<upFactor, C>, NoStage> interpolator { halfSpan, In / 2 + In, stopbandDb };
    std::conditional_t<isDown, polyphase::Decimator<downFactor, C>, NoStage> decimator { halfSpan, Out / 2 + Out, stopbandDb };

    std::vector<float> delayRing;
    int delayWrite = 0;
    int delayMask = 0;
    std::uint64_t delaySamplesWritten = 0;
    float gateTarget = 0.0f;
    float gateGain = 0.0f;
};
