#pragma once

#include "core/parameters/OrvaneParameter.h"

#include <functional>

/** One of a list of texts. The host's normalised value n selects index
    n * (count - 1), rounded with halves to the even neighbour and clamped. */
class OrvaneParameterChoice : public OrvaneParameter
{
public:
    OrvaneParameterChoice (const juce::ParameterID& parameterID, const juce::String& parameterName,
                           const juce::StringArray& choiceTexts, int defaultIndex, bool flag = false);

    float getValue() const override;
    void setValue (float newNormalisedValue) override;
    float getDefaultValue() const override { return defaultValue; }
    void setDefaultValue (float newNormalisedDefault) override { defaultValue = newNormalisedDefault; }
    int getNumSteps() const override { return choices.size(); }
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return false; }
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    /** Called after every setValue with the new index. */
    virtual void valueChanged (int newIndex) { juce::ignoreUnused (newIndex); }

    /** Reads values of the older state format as if the list had had `count` entries,
        so an index saved then keeps its meaning. */
    void setLegacyNumChoices (int count);

    int getIndex() const noexcept { return juce::roundToInt (value.load()); }

    /** The range used for choice lists: 0..count-1, snapping to whole indices. */
    static juce::NormalisableRange<float> makeChoiceRange (int count);

    juce::StringArray choices;
    ParameterValue value { 0.0f };
    float defaultValue = 0.0f;
    std::function<juce::String (int, int)> indexToText;
    std::function<int (const juce::String&)> textToIndex;
};
