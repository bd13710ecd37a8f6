/*
 * Converts between the dB text a user sees and the normalised percentage that is stored, with 0.5
 * as 0 dB. The two methods are inverses for values within the range, as long as the range is not
 * zero and does not change between the calls.
 */
#include "OrvaneParameterScaledFloat.h"

#include <cmath>

OrvaneParameterScaledFloat::OrvaneParameterScaledFloat (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                                        OrvaneParameterFloat* rangeInDecibels)
    : OrvaneParameterFloat (parameterID, parameterName, -100.0f, 100.0f, 0.0f, "%"), rangeParameter (rangeInDecibels)
{
}

float OrvaneParameterScaledFloat::getValueForText (const juce::String& text) const
{
    if (rangeParameter == nullptr)
        return OrvaneParameterFloat::getValueForText (text);

    auto characters = text.getCharPointer();
    const auto decibels = (float) juce::CharacterFunctions::readDoubleValue (characters);
    const auto rangeDb = rangeParameter->getPlainValue();

    if (rangeDb == 0.0f)
        return 0.5f;

    // With a range of 12, 3 dB gives 0.625, which is 25 %; with −12 it gives 0.375.
    const auto v = 0.5f + 0.5f * decibels / rangeDb;
    // The negated test also catches not-a-number, which std::min would let through.
    if (! (v >= 0.0f)) // below 0, or not a number
        return 0.0f;
    return std::min (v, 1.0f);
}

juce::String OrvaneParameterScaledFloat::getTextForValue (float normalisedValue, int maximumStringLength, int decimals,
                                                          bool withLabel) const
{
    if (rangeParameter == nullptr)
        return OrvaneParameterFloat::getTextForValue (normalisedValue, maximumStringLength, decimals, withLabel);

    // Negative decimals request the unit alone, without a number.
    if (decimals < 0)
        return rangeParameter->getLabel();

    // At 0.625 and a range of 12 this is 12 × 0.25 = 3 dB.
    const auto decibels = rangeParameter->getPlainValue() * (2.0f * normalisedValue - 1.0f);
    auto text = formatNumber (decibels, maximumStringLength, decimals);
    if (withLabel)
        text << rangeParameter->getLabel();
    return text;
}
