/*
 * Both parsers walk the text with an index to check its whole shape, and only then let the C
 * library convert it, since strtod and strtoll would stop quietly at the first character they
 * cannot use.
 */
#include "NumberText.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace NumberText
{
namespace
{
bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// Consumes digits from text[i]; returns how many it took.
int digitsAt (const juce::String& text, int& i)
{
    const int start = i;
    while (i < text.length() && isDigit (text[i]))
        ++i;
    return i - start;
}
} // namespace

std::optional<double> parseReal (const juce::String& text)
{
    int i = 0;
    if (i < text.length() && (text[i] == '+' || text[i] == '-'))
        ++i;
    int mantissaDigits = digitsAt (text, i);
    if (i < text.length() && text[i] == '.')
    {
        ++i;
        mantissaDigits += digitsAt (text, i);
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." fails.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < text.length() && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < text.length() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digitsAt (text, i) == 0)
            return std::nullopt;
    }
    if (i != text.length())
        return std::nullopt;

    const double value = std::strtod (text.toRawUTF8(), nullptr);
    // A well-formed text can still overflow: "1e999" converts to infinity.
    if (! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<int> parseInteger (const juce::String& text)
{
    int i = 0;
    if (i < text.length() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (digitsAt (text, i) == 0 || i != text.length())
        return std::nullopt;

    const long long value = std::strtoll (text.toRawUTF8(), nullptr, 10);
    // strtoll clamps on overflow, so huge values still fail the range test; the length limit also
    // refuses zero-padded texts such as "0000000000005" (13 characters).
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max() || text.length() > 12)
        return std::nullopt;
    return (int) value;
}
} // namespace NumberText
