#pragma once

#include <core/algorithm/OrvaneAlgorithm.h>

#include <vector>

#include <xmmintrin.h>

/** An engine that writes a constant level over its samples, so that any fade the
    manager applies shows directly in the output, and counts what is asked of it. */
class TestEngine final : public OrvaneAlgorithm
{
public:
    explicit TestEngine (float outputLevel = 1.0f, int latency = 0) : level (outputLevel), latencySamples (latency) {}

    void prepare (float sampleRate) override
    {
        preparedRate = sampleRate;
        ++prepareCount;
        prepareOrder.push_back (sampleRate);
    }

    void process (float** channels, int startSample, int numSamples, int numChannels, float**, int) noexcept override
    {
        ++processCount;
        controlStateDuringProcess = _mm_getcsr();
        lastNumChannels = numChannels;

        for (int ch = 0; ch < numChannels; ++ch)
            for (int s = startSample; s < startSample + numSamples; ++s)
                channels[ch][s] = level;
    }

    int getLatencySamples() const override { return latencySamples; }
    void reset() noexcept override { ++resetCount; }

    float level;
    int latencySamples;
    float preparedRate = 0.0f;
    int prepareCount = 0;
    int processCount = 0;
    int resetCount = 0;
    std::vector<float> prepareOrder;
    unsigned int controlStateDuringProcess = 0;
    int lastNumChannels = -1;
};
