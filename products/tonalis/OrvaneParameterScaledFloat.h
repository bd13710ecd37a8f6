#pragma once

#include "core/parameters/OrvaneParameterFloat.h"

/** A band gain stored as a percentage (−100 … 100) of a shared range parameter in dB,
    shown and typed in dB: a percentage p means range × p / 100 dB, with the range read
    anew on every use, so turning the range scales every band at once and a negative
    range mirrors them about 0 dB. Hosts, states and presets exchange the percentage.

    Without a range parameter it behaves exactly like OrvaneParameterFloat. The range
    must outlive this parameter. Texts are made on any thread; the audio thread never
    asks for them. */
class OrvaneParameterScaledFloat : public OrvaneParameterFloat
{
public:
    OrvaneParameterScaledFloat (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                OrvaneParameterFloat* rangeInDecibels);

    /** dB text (its leading number) to the normalised percentage, limited to 0 … 1;
        a text without a number is 0 dB, not-a-number is 0. A range of exactly 0 dB
        gives the middle (0 %). */
    float getValueForText (const juce::String& text) const override;

    /** The dB value of a normalised percentage, printed like any float parameter's
        value; the label, when asked for, is the range's (" dB"), never "%". */
    juce::String getTextForValue (float normalisedValue, int maximumStringLength, int decimals, bool withLabel) const override;

    OrvaneParameterFloat* const rangeParameter;
};
