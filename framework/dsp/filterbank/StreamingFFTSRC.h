#pragma once

#include "AlignedBuffer.h"
#include "RealFft.h"

#include <array>
#include <cmath>
#include <cstdint>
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

    Every half block the last In input samples are weighted by a Hann window scaled by 1 / In,
    transformed, the spectrum zero-padded (up) or truncated (down) to Out points, transformed
    back and overlap-added. With In = Out the object is a plain delay line of that same
    latency, muted until it holds that many samples and then faded in.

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

    StreamingFFTSRC() : inputFFT (In), outputFFT (Out)
    {
        for (auto& b : frameBuffers)
            b.allocate (In);
        for (auto& b : inputSpectra)
            b.allocate (In);
        for (auto& b : outputSpectra)
            b.allocate (Out);
        for (auto& b : outputFrames)
            b.allocate (Out);
        inputWork.allocate (In + 2);
        outputWork.allocate (Out + 2);

        for (int n = 0; n < In; ++n)
            window[(std::size_t) n] = (float) ((1.0 - std::cos (2.0 * 3.141592653589793 * n / In)) / (2.0 * In));

        const int ratio = isUp ? Out / In : In / Out;
        int log2Ratio = 0;
        while ((1 << log2Ratio) < ratio)
            ++log2Ratio;
        forwardPerJob = log2Ratio < 1 ? 1 : log2Ratio;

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
            inputStage (samples);
            workStep();
            for (int s = 0; s < upFactor; ++s)
                for (int ch = 0; ch < C; ++ch)
                    outputs[ch][s] = outputSample (ch, s);
            advanceOutput (upFactor);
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
            for (int i = 0; i < downFactor; ++i)
            {
                float values[C];
                for (int ch = 0; ch < C; ++ch)
                    values[ch] = inputs[ch][i];
                inputStage (values);
                workStep();
            }
            for (int ch = 0; ch < C; ++ch)
                samples[ch] = outputSample (ch, 0);
            advanceOutput (1);
        }
    }

    int getInputLatency() const noexcept override { return In / numOverlaps + In; }
    int getOutputLatency() const noexcept override { return Out / numOverlaps + Out; }

    void reset() noexcept override
    {
        for (auto& b : frameBuffers)
            b.clear();
        for (auto& b : inputSpectra)
            b.clear();
        for (auto& b : outputSpectra)
            b.clear();
        for (auto& b : outputFrames)
            b.clear();
        delaySamplesWritten = 0;
        gateTarget = 0.0f;
        gateGain = 0.0f;
    }

    static constexpr int numOverlaps = 2;
    static constexpr int inputHop = In / 2;
    static constexpr int outputHop = Out / 2;
    int forwardPerJob = 1;

    /** Value the delay line's gate moves by per channel sample (a fall to 0.001 in 1440). */
    const float gateCoefficient = (float) (1.0 - std::pow (0.001, 1.0 / 1440.0));

private:
    static constexpr std::size_t index (int frame, int ch) noexcept { return (std::size_t) (frame * C + ch); }

    void inputStage (const float* x) noexcept
    {
        for (int j = 0; j < 2; ++j)
        {
            const int idx = (inputPosition + In + (j - 1) * inputHop) & (In - 1);
            const int b = inputFrame[j];
            const float w = window[(std::size_t) idx];
            for (int ch = 0; ch < C; ++ch)
                frameBuffers[index (b, ch)][(std::size_t) idx] = w * x[ch];

            if (idx == In - 1)
            {
                pendingFrame = b;
                nextOutputFrame[j] = outputRing;
                outputRing = (outputRing + 1) & 3;
                frameState[b] = 0;
                inputFrame[j] = inputRing;
                inputRing = (inputRing + 1) & 3;
            }
        }
        inputPosition = (inputPosition + 1) & (In - 1);
    }

    void workStep() noexcept
    {
        if (pendingFrame < 0)
            return;

        const int p = pendingFrame;
        if (frameState[p] == 0)
        {
            const int first = forwardProgress[p];
            const int bound = first + forwardPerJob < C ? first + forwardPerJob : C;
            for (int ch = first; ch < bound; ++ch)
            {
                inputFFT.forwardOrdered (frameBuffers[index (p, ch)].get(), inputSpectra[index (p, ch)].get(), inputWork.get());
                resizeSpectrum (inputSpectra[index (p, ch)].get(), outputSpectra[index (p, ch)].get());
            }

            if (first + forwardPerJob >= C)
            {
                forwardProgress[p] = 0;
                frameState[p] = 1;
            }
            else
            {
                forwardProgress[p] = bound;
                return;
            }
        }

        if (frameState[p] == 1)
        {
            const int ch = inverseProgress[p];
            outputFFT.backwardOrdered (outputSpectra[index (p, ch)].get(), outputFrames[index (outputRing, ch)].get(),
                                       outputWork.get());
            if (++inverseProgress[p] >= C)
            {
                inverseProgress[p] = 0;
                frameState[p] = 2;
                pendingFrame = -1;
            }
        }
    }

    static void resizeSpectrum (const float* in, float* out) noexcept
    {
        if constexpr (isUp)
        {
            for (int i = 0; i < In; ++i)
                out[i] = in[i];
            for (int i = In; i < Out; ++i)
                out[i] = 0.0f;
            out[1] = 0.0f;
            out[In] = 0.5f * in[1];
            out[In + 1] = 0.0f;
        }
        else
        {
            for (int i = 0; i < Out; ++i)
                out[i] = in[i];
            out[1] = in[Out];
        }
    }

    float outputSample (int ch, int s) const noexcept
    {
        float sum = 0.0f;
        for (int j = 0; j < 2; ++j)
        {
            const int position = (outputPosition + s + Out + (j - 1) * outputHop) & (Out - 1);
            sum += outputFrames[index (currentOutputFrame[j], ch)][(std::size_t) position];
        }
        return sum;
    }

    void advanceOutput (int count) noexcept
    {
        outputPosition = (outputPosition + count) & (Out - 1);
        currentOutputFrame[0] = nextOutputFrame[0];
        currentOutputFrame[1] = nextOutputFrame[1];
    }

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

    RealFft inputFFT;
    RealFft outputFFT;

    int inputPosition = 0;
    int outputPosition = 0;
    int pendingFrame = -1;
    int frameState[4] { 2, 2, 2, 2 };
    int inverseProgress[4] {};
    int forwardProgress[4] {};
    int nextOutputFrame[2] { 0, 0 };
    int currentOutputFrame[2] { 0, 0 };
    int inputFrame[2] { 0, 1 };
    int outputRing = 0;
    int inputRing = 2;

    std::array<AlignedBuffer, 4 * C> frameBuffers;
    std::array<AlignedBuffer, 4 * C> inputSpectra;
    std::array<AlignedBuffer, 4 * C> outputSpectra;
    std::array<AlignedBuffer, 4 * C> outputFrames;
    AlignedBuffer inputWork;
    AlignedBuffer outputWork;
    std::array<float, (std::size_t) In> window {};

    std::vector<float> delayRing;
    int delayWrite = 0;
    int delayMask = 0;
    std::uint64_t delaySamplesWritten = 0;
    float gateTarget = 0.0f;
    float gateGain = 0.0f;
};
