#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OrvaneParameter;

/** The first parameter of the list whose identifier equals the text ignoring
    letter case, when it is an OrvaneParameter; otherwise null. */
OrvaneParameter* findParameterById (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                    const juce::String& identifier);
