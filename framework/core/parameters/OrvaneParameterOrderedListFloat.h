#pragma once

#include "core/parameters/OrvaneParameterFloat.h"

#include <atomic>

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

    /** Tells the host and listeners this member's value again when it was pushed since
        the last call. A push made while the host itself sets a value (inside the plug-in
        wrapper's parameter callback) is not passed on by the wrapper, so the host would
        keep the value it set rather than the pushed one. Message thread, off any host
        callback (a timer). */
    void reportPush();

    OrvaneParameterOrderedListFloat* previous = nullptr;
    OrvaneParameterOrderedListFloat* next = nullptr;

private:
    void pushTo (float plainValue);
    void keepOrder();

    std::atomic<bool> pushedSinceReport { false };
    static_assert (std::atomic<bool>::is_always_lock_free);
};
