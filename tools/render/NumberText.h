#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Strict readings of numbers typed on the command line: the whole text must be
    the number, so "1-2", "." or "e" are refused instead of read as 0 or 1. */
namespace NumberText
{
/** A decimal number: optional sign, digits with an optional fraction (or a
    fraction alone), an optional exponent. No spaces, no "inf" or "nan". */
std::optional<double> parseReal (const juce::String& text);

/** A whole number in decimal digits with an optional sign, within int's range. */
std::optional<int> parseInteger (const juce::String& text);
} // namespace NumberText
