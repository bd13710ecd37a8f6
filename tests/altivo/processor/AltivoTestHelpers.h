#pragma once

#include "AltivoProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace altivo_test
{
inline OrvaneParameter* parameter (AltivoProcessor& p, const juce::String& id)
{
    for (auto* param : p.getParameters())
        if (auto* ranged = dynamic_cast<OrvaneParameter*> (param); ranged != nullptr && ranged->getParameterID() == id)
            return ranged;
    return nullptr;
}

/** Sets a plain value the way a host would (normalised, notifying). */
inline void set (AltivoProcessor& p, const juce::String& id, float plainValue)
{
    auto* param = parameter (p, id);
    if (param == nullptr)
    {
        ADD_FAILURE() << "no parameter " << id;
        return;
    }
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

inline float get (AltivoProcessor& p, const juce::String& id)
{
    auto* param = parameter (p, id);
    if (param == nullptr)
    {
        ADD_FAILURE() << "no parameter " << id;
        return 0.0f;
    }
    return param->convertFrom0to1 (param->getValue());
}

inline float decibelsToGain (float dB)
{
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
