/*
 * Reads, sets and flattens the properties of juce::var objects and capitalises words, treating a
 * value without an object as an ordinary case.
 */
#include "presets/VarHelpers.h"

juce::var getVarProperty (const juce::var& value, const juce::String& name, const juce::var& fallback)
{
    // The name is tested because a juce::Identifier must not be empty. A property that exists but
    // holds a void value is returned as such, not replaced by the fallback.
    if (auto* object = value.getDynamicObject(); object != nullptr && name.isNotEmpty())
        if (object->hasProperty (name))
            return object->getProperty (name);

    return fallback;
}

void setVarProperty (juce::var& value, const juce::String& name, const juce::var& property)
{
    // Copies of a var share one object, so the change shows in all of them.
    if (auto* object = value.getDynamicObject(); object != nullptr && name.isNotEmpty())
        object->setProperty (name, property);
}

namespace
{
void flattenInto (juce::DynamicObject& result, juce::DynamicObject& object, const juce::String& prefix, int depth)
{
    for (const auto& property : object.getProperties())
    {
        const auto name = property.name.toString();

        if (auto* nested = property.value.getDynamicObject())
        {
            // Bounded: a state is at most a few groups deep, and a file that
            // nests deeper than the JSON reader allows never gets this far.
            if (depth < 256)
                flattenInto (result, *nested, name, depth + 1);
        }
        else
        {
            result.setProperty (prefix + name, property.value);
        }
    }
}
}

juce::var flattenObject (const juce::var& value)
{
    auto result = std::make_unique<juce::DynamicObject>();

    if (auto* object = value.getDynamicObject())
        flattenInto (*result, *object, {}, 0);

    // The var takes over the object through its reference count.
    return juce::var (result.release());
}

juce::String capitaliseWords (const juce::String& text)
{
    juce::StringArray pieces;
    pieces.addTokens (text, " ", "\"");

    // Empty pieces come from repeated spaces and stay, so joining restores them. In "WARM Pad"
    // with its quotes the first character is the quote, so every letter ends up lower-case.
    for (auto& piece : pieces)
        if (piece.isNotEmpty())
            piece = piece.substring (0, 1).toUpperCase() + piece.substring (1).toLowerCase();

    return pieces.joinIntoString (" ");
}
