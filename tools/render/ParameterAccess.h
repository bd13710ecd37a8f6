#pragma once

#include "ProductParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

/** A hosted plug-in's parameters by the identifiers its makers gave them, in
    either format. For this project's own plug-ins the processor's own table
    (ProductParameters) gives every parameter its identifier, name, unit, plain
    range and order, the same through the VST3 and the LV2 bundle; values are
    plain values in that unit, whichever format carries them. The format's bypass
    is "bypass" (On: the audio passes unprocessed) in both. For other plug-ins the
    host's own view is used: LV2 URIs end in the identifier, a VST3 host sees only
    a hash of it, matched against the words the plug-in's saved state holds.
    Main thread. */
class ParameterAccess
{
public:
    ParameterAccess (juce::AudioPluginInstance& plugin, std::vector<ProductParameters::Entry> productTable);

    struct Row
    {
        juce::AudioProcessorParameter* param = nullptr;
        juce::String identifier, name;
        std::optional<ProductParameters::Entry> entry; // the processor's own description, when known
    };

    /** The parameter an identifier (or, failing that, a name) names; null if none. */
    const Row* find (const juce::String& id) const;

    /** The normalised value for a text: a plain number within the parameter's range,
        a choice text or index, or On/Off. Returns "" and fills `normalised`, or says
        why the text does not fit the parameter. */
    juce::String normalisedFor (const Row& row, const juce::String& text, float& normalised) const;

    /** The parameter's current value with its unit ("-1.00 dB", "Manual"). */
    juce::String currentText (const Row& row) const;

    /** What stops a parameter from having any effect with the other settings as they
        are now, or at all (a read-only view of another parameter); "" when nothing does. */
    juce::String whyWithoutEffect (const Row& row) const;

    /** One line per parameter: identifier, name, default, range or choices with unit. */
    juce::String listAll() const;

private:
    /** The parameter a read-only view shows and how (null when the row is no view). */
    std::pair<const Row*, const char*> shownBy (const Row& row) const;
    juce::String hostIdentifierOf (juce::AudioProcessorParameter& param) const;
    float hostNormalised (const ProductParameters::Entry& entry, float plain) const;
    float plainValue (const Row& row) const;
    juce::String textFor (const ProductParameters::Entry& entry, float plain) const;
    juce::String rangeText (const Row& row) const;
    juce::String defaultText (const Row& row) const;

    juce::AudioPluginInstance& plugin;
    /** JUCE's LV2 host maps plain values linearly; its VST3 host hands the plug-in's
        own normalised values through, which follow the range's skew. */
    bool hostIsLinear = false;
    std::map<juce::String, juce::String> identifierForVst3Id;
    std::vector<Row> rows;
};
