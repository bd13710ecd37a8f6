/*
 * Gives the tests a prepared stereo processor and a way to run silent blocks through it. The tests
 * set parameters, run a block with processSilence and then read the shared state that block left
 * behind.
 */
#pragma once

#include "AltivoProcessor.h"
#include "support/ParameterAccess.h"

#include <cmath>
#include <memory>

namespace altivo_test
{
using parameter_access::find;
using parameter_access::get;
using parameter_access::set;

inline float decibelsToGain (float dB)
{
    // Twenty decibels are a factor of ten in amplitude, so -20 dB gives 0.1.
    return std::pow (10.0f, dB / 20.0f);
}

/** A stereo processor prepared at the given rate. */
inline std::unique_ptr<AltivoProcessor> makePrepared (double sampleRate, int blockSize = 512)
{
    auto p = std::make_unique<AltivoProcessor>();
    p->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);
    return p;
}

inline void processSilence (AltivoProcessor& p, int numSamples, bool bypassed = false)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    juce::MidiBuffer midi;
    if (bypassed)
        p.processBlockBypassed (buffer, midi);
    else
        p.processBlock (buffer, midi);
}
} // namespace altivo_test
