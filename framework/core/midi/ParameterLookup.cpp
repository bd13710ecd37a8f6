/*
 * Resolves an identifier by a linear walk; the first match decides, so a match of another class
 * gives null without searching on.
 */
#include "core/midi/ParameterLookup.h"

#include "core/parameters/OrvaneParameter.h"

OrvaneParameter* findParameterById (const juce::Array<juce::AudioProcessorParameter*>& parameters, const juce::String& identifier)
{
    for (auto* parameter : parameters)
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (withId->getParameterID().equalsIgnoreCase (identifier))
                return dynamic_cast<OrvaneParameter*> (parameter);

    return nullptr;
}
