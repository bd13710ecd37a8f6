#pragma once

#include <juce_core/juce_core.h>

/** Reading text and JSON that came from outside the program: files in the
    user's folders, host state chunks, replies from a server.

    JUCE's UTF-8 strings and its JSON parser trust their input: a broken
    multi-byte sequence near the end makes the decoder step past the
    terminator, the parser recurses once per nesting level, and it reads the
    whole part of a number into a 64-bit integer without an overflow check.
    Everything here checks first. All functions keep no state and may be called
    from any thread. */
namespace SafeText
{
/** Deepest nesting of JSON arrays and objects that parseJson accepts. */
constexpr int maxNesting = 64;

/** Bytes as UTF-8 text: a byte-order mark is dropped, malformed sequences
    become U+FFFD and a zero byte ends the text. */
juce::String decodeUtf8 (const void* bytes, size_t numBytes);

/** True when the arrays and objects in the JSON text nest at most maxDepth
    deep (brackets inside strings do not count). */
bool isNestingWithin (const juce::String& jsonText, int maxDepth);

/** True when no number in the JSON text has a whole part of more than 18
    digits or an exponent of more than 9 (either would overflow the integer
    JUCE's reader gathers it in). */
bool hasOnlyShortIntegers (const juce::String& jsonText);

/** True when every minus sign outside a string is directly followed by a
    digit. JUCE's reader takes whatever follows a minus as the first digit of
    a number, even the terminator, and then reads on past the end. */
bool hasOnlyNumbersAfterMinus (const juce::String& jsonText);

/** True when juce::JSON::parse can read the text safely: nested at most
    maxNesting deep, no over-long integer, no minus sign that starts no number. */
bool isSafeToParseAsJson (const juce::String& jsonText);

/** juce::JSON::parse of text it can read safely: text nested deeper than
    maxNesting, with an over-long integer or a minus sign that starts no
    number, or that does not parse, gives void. */
juce::var parseJson (const juce::String& jsonText);

/** Splits text into lines the way juce::InputStream::readNextLine reads them:
    a line ends at LF, CR or CR LF, and the last line may lack an end. */
juce::StringArray splitLines (const juce::String& text);
}
