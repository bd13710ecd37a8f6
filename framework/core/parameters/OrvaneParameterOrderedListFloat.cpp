/*
 * Links parameters into a list and keeps their plain values in rising order, equal values allowed.
 * A member set past its neighbour pushes that neighbour to the same value, and pushTo calls
 * keepOrder again, so the push travels on until it meets a member already in order. The links are
 * raw pointers without ownership, joined in the constructor and closed up in the destructor.
 */
#include "core/parameters/OrvaneParameterOrderedListFloat.h"

OrvaneParameterOrderedListFloat::OrvaneParameterOrderedListFloat (const juce::ParameterID& parameterID,
                                                                  const juce::String& parameterName, float minimum, float maximum,
                                                                  float defaultPlainValue, const juce::String& unitLabel,
                                                                  bool flag, OrvaneParameterOrderedListFloat* previousMember)
    : OrvaneParameterFloat (parameterID, parameterName, minimum, maximum, defaultPlainValue, unitLabel, 1.0f, flag),
      previous (previousMember)
{
    if (previous != nullptr)
    {
        // The old successor must be read before previous->next is overwritten.
        next = previous->next;
        if (next != nullptr)
            next->previous = this;
        previous->next = this;
    }
}

OrvaneParameterOrderedListFloat::~OrvaneParameterOrderedListFloat()
{
    if (previous != nullptr)
        previous->next = next;
    if (next != nullptr)
        next->previous = previous;
}

void OrvaneParameterOrderedListFloat::setValue (float newNormalisedValue)
{
    // The base setValue does not tell whether it took the value, so the question is asked here
    // too.
    if (! mayTakeValue (newNormalisedValue))
        return;
    OrvaneParameterFloat::setValue (newNormalisedValue);
    keepOrder();
}

void OrvaneParameterOrderedListFloat::keepOrder()
{
    // With 100, 200 and 300, setting the first to 250 moves the second to 250 and leaves the
    // third. Equal values push nothing, which ends the recursion.
    if (next != nullptr && value > next->value)
        next->pushTo (value);

    if (previous != nullptr && previous->value > value)
        previous->pushTo (value);
}

// A pushed neighbour takes the moved value exactly. Going through the normalised
// value would round, and a neighbour that lands a hair off could push back and forth.
void OrvaneParameterOrderedListFloat::pushTo (float plainValue)
{
    if (plainValue == value)
        return;

    value = plainValue;
    valueChanged (value);
    // Members further along settle and notify before this one does.
    keepOrder();
    pushedSinceReport.store (true, std::memory_order_relaxed);
    sendValueChangedMessageToListeners (plainToNormalised (value));
}

void OrvaneParameterOrderedListFloat::reportPush()
{
    // The mark is cleared before reporting, so a push that arrives meanwhile is kept for the next
    // call.
    if (pushedSinceReport.exchange (false, std::memory_order_relaxed))
        reportValueToListeners();
}
