#pragma once

#include "core/parameters/OrvaneParameter.h"

#include <functional>

/** An on/off parameter. The value is stored exactly as the host sets it and reads
    as on from 0.5. Texts are "On" and "Off". */
class OrvaneParameterBool : public OrvaneParameter
{
public:
    OrvaneParameterBool (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultState,
                         bool flag = false);

    float getValue() const override { return value; }
    void setValue (float newNormalisedValue) override;
    float getDefaultValue() const override { return defaultValue; }
    void setDefaultValue (float newNormalisedDefault) override { defaultValue = newNormalisedDefault; }
    int getNumSteps() const override { return 2; }
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return true; }
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    /** Called after every setValue with the new state. */
    virtual void valueChanged (bool newState) { juce::ignoreUnused (newState); }

    bool isOn() const noexcept { return value >= 0.5f; }

    ParameterValue value { 0.0f };
    float defaultValue = 0.0f;
    std::function<juce::String (bool, int)> boolToText;
    std::function<bool (const juce::String&)> textToBool;
};
