#pragma once

#include <juce_core/juce_core.h>

/** Small operations on juce::var objects shared by the preset files and the host
    state. None of them keeps state; all may be called from any thread. */

/** The property of that name when value holds an object that has it, else fallback. */
juce::var getVarProperty (const juce::var& value, const juce::String& name, const juce::var& fallback);

/** Sets (or replaces, keeping its place) a property of the object that value
    holds; does nothing when value holds no object. */
void setVarProperty (juce::var& value, const juce::String& name, const juce::var& property);

/** A new flat object: nested objects are lifted to the top, each of their
    properties named by its immediate parent's name followed by its own. A later
    name equal to an earlier one replaces its value in place. A value that holds
    no object gives an empty object. */
juce::var flattenObject (const juce::var& value);

/** Each space-separated word with its first character upper-cased and the rest
    lower-cased; runs of spaces survive unchanged and a double-quoted run counts
    as one word. */
juce::String capitaliseWords (const juce::String& text);
