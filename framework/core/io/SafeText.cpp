#include "core/io/SafeText.h"

namespace SafeText
{
namespace
{
// Length of the well-formed UTF-8 sequence that starts at data[i], or 0 when
// it is broken. Only the shortest form of a scalar value passes: JUCE sizes a
// copy from the decoded characters but copies the bytes, so an over-long form,
// a surrogate or a value past U+10FFFF would overrun the copy.
size_t wellFormedSequenceLength (const juce::uint8* data, size_t i, size_t numBytes)
{
    const auto lead = data[i];
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;

    if (length == 0 || i + length > numBytes)
        return 0;

    for (size_t k = 1; k < length; ++k)
        if ((data[i + k] & 0xc0) != 0x80)
            return 0;

    if (length == 1)
        return 1;

    juce::uint32 value = lead & (0x7fu >> length);

    for (size_t k = 1; k < length; ++k)
        value = (value << 6) | (data[i + k] & 0x3fu);

    static constexpr juce::uint32 smallestForLength[] = { 0, 0, 0x80, 0x800, 0x10000 };
    const bool valid = value >= smallestForLength[length] && value <= 0x10ffff && (value < 0xd800 || value > 0xdfff);
    return valid ? length : 0;
}

// Steps over c, a character read inside a JSON string, and the character after it
// when c is a backslash (an escape: an escaped quote does not close the string).
// Returns whether the string is still open after them.
bool isStringStillOpenAfter (juce::juce_wchar c, juce::String::CharPointerType& p)
{
    if (c == '\\')
    {
        if (! p.isEmpty())
            p.getAndAdvance();

        return true;
    }

    return c != '"';
}
} // namespace

juce::String decodeUtf8 (const void* bytes, size_t numBytes)
{
    const auto* data = static_cast<const juce::uint8*> (bytes);

    if (numBytes >= 3 && data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf)
    {
        data += 3;
        numBytes -= 3;
    }

    // JUCE's UTF-8 strings trust their bytes: a broken sequence near the end
    // makes its decoder step past the terminator. Every malformed sequence
    // becomes U+FFFD, and a zero byte ends the text, as it would in a String.
    juce::MemoryOutputStream clean (numBytes + 1);
    static const juce::uint8 replacement[] = { 0xef, 0xbf, 0xbd };

    for (size_t i = 0; i < numBytes && data[i] != 0;)
    {
        if (const auto length = wellFormedSequenceLength (data, i, numBytes); length > 0)
        {
            clean.write (data + i, length);
            i += length;
        }
        else
        {
            clean.write (replacement, sizeof (replacement));
            ++i;
        }
    }

    return juce::String::fromUTF8 (static_cast<const char*> (clean.getData()), (int) clean.getDataSize());
}

bool isNestingWithin (const juce::String& jsonText, int maxDepth)
{
    int depth = 0;
    bool inString = false;

    for (auto p = jsonText.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (inString)
        {
            inString = isStringStillOpenAfter (c, p);
            continue;
        }

        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return false;
        }
        else if (c == ']' || c == '}')
            --depth;
    }

    return true;
}

bool hasOnlyShortIntegers (const juce::String& jsonText)
{
    bool inString = false;
    int run = 0;
    juce::juce_wchar previous = 0, beforeRun = 0, beforeSign = 0;

    for (auto p = jsonText.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (inString)
        {
            inString = isStringStillOpenAfter (c, p);
            previous = c;
            continue;
        }

        if (c >= '0' && c <= '9')
        {
            if (run++ == 0)
                beforeRun = previous;

            // The whole-number part of a literal: not a fraction, not an exponent.
            const bool isExponent = beforeRun == 'e' || beforeRun == 'E'
                                    || ((beforeRun == '+' || beforeRun == '-') && (beforeSign == 'e' || beforeSign == 'E'));

            // An exponent is read into an int: ten digits could overflow it.
            if (isExponent ? run > 9 : (run > 18 && beforeRun != '.'))
                return false;
        }
        else
        {
            run = 0;

            if (c == '"')
                inString = true;
        }

        if (c == '+' || c == '-')
            beforeSign = previous;

        previous = c;
    }

    return true;
}

bool hasOnlyNumbersAfterMinus (const juce::String& jsonText)
{
    bool inString = false;

    for (auto p = jsonText.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (inString)
        {
            inString = isStringStillOpenAfter (c, p);
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '-' && ! juce::CharacterFunctions::isDigit (*p))
        {
            return false;
        }
    }

    return true;
}

bool isSafeToParseAsJson (const juce::String& jsonText)
{
    // JUCE's parser recurses once per nesting level, accumulates the whole part
    // of a number in a 64-bit integer without an overflow check, and reads a
    // minus sign's next character as a digit even when it is the terminator:
    // text that would take it there is refused before it sees it.
    return isNestingWithin (jsonText, maxNesting) && hasOnlyShortIntegers (jsonText) && hasOnlyNumbersAfterMinus (jsonText);
}

juce::var parseJson (const juce::String& jsonText)
{
    if (! isSafeToParseAsJson (jsonText))
        return {};

    return juce::JSON::parse (jsonText);
}

juce::StringArray splitLines (const juce::String& text)
{
    juce::StringArray lines;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        auto start = p;
        auto end = p;

        for (;;)
        {
            if (p.isEmpty())
            {
                end = p;
                break;
            }

            const auto c = *p;

            if (c == '\n')
            {
                end = p;
                ++p;
                break;
            }

            if (c == '\r')
            {
                end = p;
                ++p;

                if (*p == '\n')
                    ++p;

                break;
            }

            ++p;
        }

        lines.add (juce::String (start, end));
    }

    return lines;
}
}
