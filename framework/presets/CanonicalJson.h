#pragma once

#include <juce_core/juce_core.h>

/** The canonical text that content hashes are taken of: an object with its
    top-level properties in ascending order of their names' code points (nested
    objects keep their order), as one-line JSON exactly as juce::JSON::toString
    (all on one line, 15 decimal places) writes that object.

    The top level, plain names and the common numbers are written here without
    building a sorted copy of the object or a stream per number; everything
    else is written by JUCE. Any thread. */
namespace CanonicalJson
{
/** "{}" for anything that is not an object. */
juce::String sortedObjectText (const juce::var& object);
}
