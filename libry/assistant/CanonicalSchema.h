#pragma once

#include <juce_core/juce_core.h>

/** The canonical form of a settings schema: only the keys that describe structure and
    admissible values ("description", "title", "default" and "units" are dropped at
    every level walked), every walked object's keys in ascending code-point order,
    nested schemas under "anyOf", "items" (type "array") and "properties" (type
    "object") walked too, everything else copied unchanged.

    `isPropertyMap` says that `schema` maps property names to schemas. A value that
    should be an object but is not (an array, a number, null, text) counts as an empty
    object, and an "anyOf" that is not an array as an empty list, so any input gives a
    result. Any thread. */
juce::var getCanonicalSchema (const juce::var& schema, bool isPropertyMap);

namespace ry
{
/** The identity of a settings layout towards the assistant service: the XXH3-128 hash
    of the canonical schema written by toCanonicalJson, as the high then the low 64 bits
    in lower-case hex without leading zeros (2 to 32 characters). */
juce::String schemaHashOf (const juce::var& schema);
} // namespace ry
