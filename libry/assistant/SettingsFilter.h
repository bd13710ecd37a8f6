#pragma once

#include <juce_core/juce_core.h>

namespace ry
{
/** Keeps of a settings object only what the plug-in's settings schema admits, so that
    settings proposed by the remote service never hand the plug-in a key it does not
    declare or a value outside its declared type, choices or range.

    A member passes when the schema's "properties" name it and its value passes that
    property schema: "type" (a word or a list of words: "number" finite and not a
    boolean, "integer" a whole number, "boolean", "string", "object", "array", "null"),
    "enum", "const", "minimum", "maximum", "exclusiveMinimum", "exclusiveMaximum" and
    "anyOf" (one alternative passes). Objects with "properties" are filtered member by
    member in turn; every element of an array must pass "items". A schema that is not
    an object describes nothing, so nothing passes it at the root.

    Returns a new object in the settings' member order, or void when `settings` is not
    a JSON object. Each dropped member's path (not its value) and the reason are added
    to `dropped`. Any thread. */
juce::var filterSettingsBySchema (const juce::var& settings, const juce::var& schema, juce::StringArray& dropped);
} // namespace ry
