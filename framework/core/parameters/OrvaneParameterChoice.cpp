/*
 * Stores the selected index as a float and converts between it and the host's 0..1 through the
 * range from makeChoiceRange. setValue snaps to a whole index, and getValue converts that index
 * back, so the host reads the position of an entry, not the number it sent. With four entries, 0.5
 * becomes 1.5, snaps to 2 and reads back as 2/3.
 */
#include "core/parameters/OrvaneParameterChoice.h"

#include <cmath>

juce::NormalisableRange<float> OrvaneParameterChoice::makeChoiceRange (int count)
{
    auto fromNormalised = [] (float start, float end, float v) {
        const auto c = start + (end - start) * v;
        return c < start ? start : std::min (c, end);
    };

    auto toNormalised = [] (float start, float end, float v) {
        const auto x = (v - start) / (end - start);
        // With one entry, start and end are both 0 and 0 / 0 gives NaN, which jlimit would let
        // through.
        return std::isnan (x) ? 0.0f : juce::jlimit (0.0f, 1.0f, x);
    };

    auto snap = [] (float start, float end, float v) {
        const auto clamped = v < start ? start : std::min (v, end);
        return static_cast<float> (juce::roundToInt (clamped)); // halves go to the even neighbour
    };

    const auto end = static_cast<float> (std::max (0, count - 1));

    // Built over a valid span so JUCE's invariant checks stay quiet with one entry.
    juce::NormalisableRange<float> r (0.0f, std::max (end, 1.0f), fromNormalised, toNormalised, snap);
    // JUCE hands start and end to the three functions at each call, so they follow this change
    // too.
    r.end = end;
    r.interval = 1.0f;
    return r;
}

OrvaneParameterChoice::OrvaneParameterChoice (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                              const juce::StringArray& choiceTexts, int defaultIndex, bool flag)
    : OrvaneParameter (parameterID, parameterName, makeChoiceRange (choiceTexts.size()), {}, flag), choices (choiceTexts),
      value (static_cast<float> (defaultIndex))
{
    // defaultValue is normalised while value holds an index: index 1 of three entries gives 0.5.
    defaultValue = convertTo0to1 (static_cast<float> (defaultIndex));

    indexToText = [this] (int index, int) {
        return juce::isPositiveAndBelow (index, choices.size()) ? choices[index] : juce::String();
    };
    textToIndex = [this] (const juce::String& text) { return choices.indexOf (text); };
}

float OrvaneParameterChoice::getValue() const
{
    return convertTo0to1 (static_cast<float> (juce::roundToInt (value.load())));
}

void OrvaneParameterChoice::setValue (float newNormalisedValue)
{
    if (! mayTakeValue (newNormalisedValue))
        return;
    value = convertFrom0to1 (newNormalisedValue);
    valueChanged (juce::roundToInt (value.load()));
}

juce::String OrvaneParameterChoice::getText (float normalisedValue, int maximumStringLength) const
{
    // convertFrom0to1 has already snapped to a whole index, so the cast cuts nothing off.
    return indexToText (static_cast<int> (convertFrom0to1 (normalisedValue)), maximumStringLength);
}

float OrvaneParameterChoice::getValueForText (const juce::String& text) const
{
    // Unknown text gives index -1, which the range clamps to 0, the first entry.
    return convertTo0to1 (static_cast<float> (textToIndex (text)));
}

void OrvaneParameterChoice::setLegacyNumChoices (int count)
{
    legacyRange = makeChoiceRange (count);
}
