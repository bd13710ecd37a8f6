#pragma once

#include <juce_core/juce_core.h>

namespace ry
{
/** Writes a JSON value as one line of pure ASCII text, the form the settings schema
    hash is taken over: objects as {"key": value, ...} in their member order, arrays as
    [a, b], strings with backslash escapes (\" \\ \a \b \t \n \f \r, every other
    character outside 32..126 as \\u and four lower-case hex digits, a UTF-16 pair above
    U+FFFF), integers in decimal, floating-point numbers in the shortest text that
    reads back to the same double (a whole number keeps ".0"; non-finite ones as null).

    Ours rather than JUCE's writer, because the hash must not change with the JUCE
    version: JUCE's number formatting differs between releases. Any thread. */
juce::String toCanonicalJson (const juce::var& value);

/** The shortest decimal text of `value` that reads back to the same double, with ".0"
    added to a whole number; "null" for infinities and NaN. */
juce::String canonicalNumberText (double value);
} // namespace ry
