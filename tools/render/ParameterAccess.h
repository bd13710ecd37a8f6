#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

/** A hosted plug-in's parameters by the identifiers its makers gave them, in
    either format: LV2 hosts see a URI ending in the identifier, VST3 hosts only a
    hash of it, which is matched against the identifiers the plug-in's saved state
    names. Main thread. */
class ParameterAccess
{
public:
    explicit ParameterAccess (juce::AudioPluginInstance& plugin);

    /** The parameter an identifier (or, failing that, a name) names; null if none. */
    juce::AudioProcessorParameter* find (const juce::String& id) const;

    /** The normalised value for a text: a plain number within the parameter's range,
        a choice text or index, or On/Off. Returns "" and fills `normalised`, or says
        why the text does not fit the parameter. */
    juce::String normalisedFor (juce::AudioProcessorParameter& param, const juce::String& text, float& normalised) const;

    /** One line per parameter: identifier, name, range or choices, default and unit. */
    juce::String listAll() const;

private:
    juce::String identifierOf (juce::AudioProcessorParameter& param) const;

    juce::AudioPluginInstance& plugin;
    std::map<juce::String, juce::String> identifierForVst3Id;
};
