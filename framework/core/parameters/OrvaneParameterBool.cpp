/*
 * Keeps an on/off value as the raw float it was given and turns it into a state only where one is
 * needed, with 0.5 counting as on. Text passes through boolToText and textToBool, which the
 * constructor fills and an owner can replace.
 */
#include "core/parameters/OrvaneParameterBool.h"

#include <cstdlib>

OrvaneParameterBool::OrvaneParameterBool (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                          bool defaultState, bool flag)
    : OrvaneParameter (parameterID, parameterName, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), {}, flag),
      value (defaultState ? 1.0f : 0.0f), defaultValue (value)
{
    boolToText = [] (bool state, int) { return state ? TRANS ("On") : TRANS ("Off"); };

    textToBool = [onWords = juce::StringArray { TRANS ("on"), TRANS ("yes"), TRANS ("true") },
                  offWords = juce::StringArray { TRANS ("off"), TRANS ("no"), TRANS ("false") }] (const juce::String& text) {
        const auto lower = text.toLowerCase();

        for (auto& word : onWords)
            if (lower == word)
                return true;

        for (auto& word : offWords)
            if (lower == word)
                return false;

        // Text outside both word lists is read as a whole number: "2" gives on, "0" and "abc" give
        // off.
        return std::atoi (text.toRawUTF8()) != 0;
    };
}

void OrvaneParameterBool::setValue (float newNormalisedValue)
{
    // A refused value leaves the old one in place, and valueChanged is not called.
    if (! mayTakeValue (newNormalisedValue))
        return;
    value = newNormalisedValue;
    valueChanged (newNormalisedValue >= 0.5f);
}

juce::String OrvaneParameterBool::getText (float normalisedValue, int maximumStringLength) const
{
    return boolToText (normalisedValue >= 0.5f, maximumStringLength);
}

float OrvaneParameterBool::getValueForText (const juce::String& text) const
{
    return textToBool (text) ? 1.0f : 0.0f;
}
