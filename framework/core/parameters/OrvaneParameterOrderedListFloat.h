#pragma once

#include "core/parameters/OrvaneParameterFloat.h"

/** A float that belongs to an ascending list (the band centres). Moving one member
    past a neighbour pushes that neighbour (and on along the list) to the same value,
    so the list stays in order; pushed members notify the host without a gesture.

    Members link themselves on construction and unlink on destruction. The push runs
    on the calling thread, the audio thread included, and allocates nothing itself. */
class OrvaneParameterOrderedListFloat : public OrvaneParameterFloat
{
public:
    OrvaneParameterOrderedListFloat (const juce::ParameterID& parameterID, const juce::String& parameterName, float minimum,
                                     float maximum, float defaultPlainValue, const juce::String& unitLabel, bool flag,
                                     OrvaneParameterOrderedListFloat* previousMember);
    ~OrvaneParameterOrderedListFloat() override;

    void setValue (float newNormalisedValue) override;
    bool isMetaParameter() const override { return true; }

    OrvaneParameterOrderedListFloat* previous = nullptr;
    OrvaneParameterOrderedListFloat* next = nullptr;

private:
    void pushTo (float plainValue);
    void keepOrder();
};
