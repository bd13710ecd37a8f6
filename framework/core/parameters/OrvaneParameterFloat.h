#pragma once

#include "core/parameters/OrvaneParameter.h"

#include <functional>

/** A continuous parameter over [minimum, maximum] with an optional skew. */
class OrvaneParameterFloat : public OrvaneParameter
{
public:
    /** A maximum below the minimum gives a range of zero width at the minimum.
        The last flag is accepted for the callers' sake and has no effect. */
    OrvaneParameterFloat (const juce::ParameterID& parameterID, const juce::String& parameterName, float minimum, float maximum,
                          float defaultPlainValue, const juce::String& unitLabel = {}, float skew = 1.0f, bool flag = false,
                          bool unusedFlag = false);

    float getValue() const override;
    void setValue (float newNormalisedValue) override;
    float getDefaultValue() const override;
    void setDefaultValue (float newNormalisedDefault) override;
    int getNumSteps() const override { return std::numeric_limits<int>::max(); }
    bool isDiscrete() const override { return false; }
    bool isBoolean() const override { return false; }
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    /** Called after every setValue with the new plain value. */
    virtual void valueChanged (float newPlainValue) { juce::ignoreUnused (newPlainValue); }

    /** Formats a normalised value: decimals < 0 gives the unit label alone; halves round
        upward; the text is cut to maximumStringLength characters (when 1 or more)
        before the label is appended. */
    virtual juce::String getTextForValue (float normalisedValue, int maximumStringLength, int decimals, bool withLabel) const;

    /** A number as getTextForValue prints it, without a label: `decimals` (0 or more)
        digits after the point with halves rounded upward, cut to maximumStringLength
        characters when that is 1 or more. */
    static juce::String formatNumber (float plainValue, int maximumStringLength, int decimals);

    /** Sets a plain value and tells the host and listeners, without a change gesture.
        Does nothing when the value is unchanged. */
    void setPlainValueNotifyingHost (float newPlainValue);

    /** Sets a plain value inside one change gesture like any set of its normalised value,
        then keeps the plain value exactly when it lies within the range: hosts only ever
        see the normalised value, and a restored state then gives back the bits that were
        saved, not the nearest value its normalised one leads to. A parameter whose set
        takes no value (a read-only view) keeps what it had. */
    void setPlainValueWithGesture (float newPlainValue) override;

    /** The range's conversions, without snapping; a range of zero width maps to 0. */
    float plainToNormalised (float plainValue) const noexcept;
    float normalisedToPlain (float normalisedValue) const noexcept;

    float getPlainValue() const noexcept { return value; }

    ParameterValue value { 0.0f };
    float defaultValue = 0.0f;
    std::function<float (const juce::String&)> textToValue;
    std::function<float (float)> valueToDisplay;
    std::function<float (float)> displayToValue;
    std::function<juce::String (float value, int decimals, bool withLabel)> customText;
    /** Lists the parameter under "dawm" in the host state. */
    bool listedUnderDawm = false;
};
