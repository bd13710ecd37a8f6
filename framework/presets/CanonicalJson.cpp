#include "presets/CanonicalJson.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale>

namespace CanonicalJson
{
namespace
{
/** True for a name JUCE writes unchanged between its quotes: printable ASCII
    without quote or backslash. */
bool isPlainName (const juce::String& name)
{
    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c < 32 || c >= 127 || c == '"' || c == '\\')
            return false;
    }

    return true;
}

/** Decimal places JUCE gives a non-integer double of this magnitude, between
    1e-5 and 1e6 (it aims at 15 significant digits). */
int decimalPlacesFor (double magnitude)
{
    if (magnitude < 1.0)
    {
        if (magnitude >= 1.0e-1)
            return 16;
        if (magnitude >= 1.0e-2)
            return 17;
        if (magnitude >= 1.0e-3)
            return 18;
        if (magnitude >= 1.0e-4)
            return 19;
        return 20;
    }

    if (magnitude < 1.0e1)
        return 15;
    if (magnitude < 1.0e2)
        return 14;
    if (magnitude < 1.0e3)
        return 13;
    if (magnitude < 1.0e4)
        return 12;
    if (magnitude < 1.0e5)
        return 11;
    return 10;
}

/** Writes a double as JUCE's JSON writer does, for the values it writes in
    fixed notation (finite, magnitude above 1e-5 and below 1e6); false for any
    other, which JUCE then writes. JUCE formats through a stream in the global
    C++ locale: with the classic locale that is printf's fixed notation, then
    trailing zeros dropped down to one decimal. */
bool writeFixedDouble (juce::MemoryOutputStream& out, double value)
{
    const auto magnitude = std::abs (value);

    if (! std::isfinite (value) || magnitude >= 1.0e6 || magnitude <= 1.0e-5)
        return false;

    char buffer[64];
    int length = 0;

    if ((double) (int) value == value)
    {
        length = std::snprintf (buffer, sizeof (buffer), "%.1f", value);
    }
    else
    {
        length = std::snprintf (buffer, sizeof (buffer), "%.*f", decimalPlacesFor (magnitude), value);

        if (length <= 0 || length >= (int) sizeof (buffer))
            return false;

        const auto* point = std::strchr (buffer, '.');

        if (point == nullptr)
            return false;

        // Keep at least one digit after the point.
        const auto lastKept = (int) (point - buffer) + 1;

        while (length - 1 > lastKept && buffer[length - 1] == '0')
            --length;
    }

    if (length <= 0 || length >= (int) sizeof (buffer))
        return false;

    out.write (buffer, (size_t) length);
    return true;
}

void writeValue (juce::MemoryOutputStream& out, const juce::var& value, bool classicLocale)
{
    if (value.isDouble() && classicLocale && writeFixedDouble (out, (double) value))
        return;

    out << juce::JSON::toString (value, true, 15);
}
}

juce::String sortedObjectText (const juce::var& object)
{
    auto* source = object.getDynamicObject();

    if (source == nullptr || source->getProperties().isEmpty())
        return "{}";

    // Sorted by the names' text, code point by code point.
    std::vector<const juce::NamedValueSet::NamedValue*> properties;

    for (const auto& property : source->getProperties())
        properties.push_back (&property);

    std::sort (properties.begin(), properties.end(),
               [] (const auto* a, const auto* b) { return a->name.getCharPointer().compare (b->name.getCharPointer()) < 0; });

    const bool classicLocale = std::locale() == std::locale::classic();
    juce::MemoryOutputStream out (2048);
    out << '{';

    for (size_t i = 0; i < properties.size(); ++i)
    {
        if (i > 0)
            out << ", ";

        const auto& name = properties[i]->name.toString();

        if (isPlainName (name))
            out << '"' << name << "\": ";
        else
            out << juce::JSON::toString (juce::var (name), true, 15) << ": ";

        writeValue (out, properties[i]->value, classicLocale);
    }

    out << '}';
    return out.toUTF8();
}
}
