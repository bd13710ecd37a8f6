/*
 * Carries controller values from a producer thread to parameters: push fills one slot, the timer
 * copies slots out in order and looks each identifier up before setting the value.
 */
#include "core/midi/MidiControl.h"

#include "core/midi/ParameterLookup.h"
#include "core/parameters/OrvaneParameter.h"

bool MidiControl::push (const juce::String& identifier, float normalisedValue) noexcept
{
    // The scope publishes the slot when it is destroyed, which is after both fields are written.
    const auto scope = queueIndex.write (1);

    if (scope.blockSize1 + scope.blockSize2 == 0)
        return false;

    auto& slot = queue[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
    slot.value = normalisedValue;
    slot.identifier = identifier;
    return true;
}

void MidiControl::timerCallback()
{
    while (queueIndex.getNumReady() > 0)
    {
        float value = 0.0f;
        juce::String identifier;

        {
            // The inner block ends the read before the parameter is set, which frees the slot
            // early; hence the copies.
            const auto scope = queueIndex.read (1);
            auto& slot = queue[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];

            if (slot.identifier.isEmpty())
                return; // the scope's end consumes the entry

            value = slot.value;
            identifier = slot.identifier;
        }

        auto* parameter = findParameterById (processor->getParameters(), identifier);

        // A parameter waiting to learn a controller ignores controller values.
        if (parameter != nullptr && ! parameter->midiLearnArmed)
            parameter->setValue (value);
    }
}
