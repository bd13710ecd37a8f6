#pragma once

#include "core/parameters/OrvaneParameter.h"

#include <gtest/gtest.h>

/** A processor's parameters by identifier, in plain values, the way a host reaches them. */
namespace parameter_access
{
inline OrvaneParameter* find (juce::AudioProcessor& p, const juce::String& id)
{
    for (auto* param : p.getParameters())
        if (auto* ranged = dynamic_cast<OrvaneParameter*> (param); ranged != nullptr && ranged->getParameterID() == id)
            return ranged;
    return nullptr;
}

/** Sets a plain value as a host would (normalised, notifying). */
inline void set (juce::AudioProcessor& p, const juce::String& id, float plainValue)
{
    if (auto* param = find (p, id))
        param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
    else
        ADD_FAILURE() << "no parameter " << id;
}

inline float get (juce::AudioProcessor& p, const juce::String& id)
{
    if (auto* param = find (p, id))
        return param->convertFrom0to1 (param->getValue());
    ADD_FAILURE() << "no parameter " << id;
    return 0.0f;
}
} // namespace parameter_access
