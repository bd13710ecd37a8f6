#pragma once

#include <juce_core/juce_core.h>

/** Reading and writing the texts inside a host state chunk. A host hands back
    whatever a project file holds, so every reader here accepts any bytes: it
    refuses what it cannot read safely instead of guessing. */
namespace HostStateText
{
/** Deepest element nesting of the "prop" XML; the property set needs 2. */
constexpr int maximumXmlDepth = 16;

/** Reads a block as text (up to its first zero byte) and parses it as JSON.
    Gives void for an empty or negative size, a null pointer, text that is not
    UTF-8 or not JSON, and JSON that SafeText::parseJson refuses (nested too
    deep for the recursive parser, or with integers it would overflow). */
juce::var parseChunk (const void* data, int sizeInBytes);

/** The property set as the XML text stored under "prop": a "properties" element
    with one "VALUE" child per property. Takes the set's lock. */
juce::String propertiesToXmlText (const juce::PropertySet& properties);

/** Replaces the property set from such a text when it is safe and readable:
    text with a document type or entity declarations, nested deeper than
    maximumXmlDepth or not parsing as XML leaves the set as it is and returns
    false. A "preset_saving_folder" outside the preset root is dropped, and a
    browse filter prefix ("preset_filters") that leaves the root is emptied. */
bool restorePropertiesFromXmlText (juce::PropertySet& properties, const juce::String& xmlText, const juce::File& presetRoot);

/** True when a path taken from a state names the preset root or a place inside
    it: a relative path that stays inside once resolved, or an absolute one
    within the root. */
bool isInsidePresetRoot (const juce::String& path, const juce::File& presetRoot);
} // namespace HostStateText
