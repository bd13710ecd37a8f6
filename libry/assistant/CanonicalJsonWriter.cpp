/*
 * Turns a juce::var tree into a single line of ASCII by walking it recursively into one memory
 * stream. String values and member names share one escaping routine, and doubles go through the
 * public number formatter. Members are written in the order the object holds them, so a caller
 * that needs a fixed order has to sort first, as the schema hash does.
 */
#include "CanonicalJsonWriter.h"

#include <charconv>
#include <cmath>

namespace ry
{
namespace
{
void writeHexEscape (juce::MemoryOutputStream& out, unsigned int unit)
{
    static const char digits[] = "0123456789abcdef";
    const char text[] = {
        '\\', 'u', digits[(unit >> 12) & 15], digits[(unit >> 8) & 15], digits[(unit >> 4) & 15], digits[unit & 15]
    };
    out.write (text, sizeof (text));
}

void writeString (juce::MemoryOutputStream& out, const juce::String& text)
{
    out << '"';

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = static_cast<juce::uint32> (p.getAndAdvance());

        switch (c)
        {
        case '"':
            out << "\\\"";
            break;
        case '\\':
            out << "\\\\";
            break;
        case 7:
            out << "\\a";
            break;
        case 8:
            out << "\\b";
            break;
        case 9:
            out << "\\t";
            break;
        case 10:
            out << "\\n";
            break;
        case 12:
            out << "\\f";
            break;
        case 13:
            out << "\\r";
            break;
        default:
            if (c >= 32 && c < 127)
            {
                out << static_cast<char> (c);
            }
            else if (c > 0xffff)
            {
                // A code point above U+FFFF needs two escapes. U+1F600 leaves v = 0xf600, whose
                // upper bits give d83d and whose lower ten bits give de00.
                const auto v = c - 0x10000;
                writeHexEscape (out, 0xd800 + (v >> 10));
                writeHexEscape (out, 0xdc00 + (v & 0x3ff));
            }
            else
            {
                writeHexEscape (out, c);
            }
            break;
        }
    }

    out << '"';
}

void write (juce::MemoryOutputStream& out, const juce::var& v)
{
    if (v.isString())
    {
        writeString (out, v.toString());
    }
    else if (v.isVoid())
    {
        out << "null";
    }
    else if (v.isUndefined())
    {
        out << "undefined";
    }
    else if (v.isBool())
    {
        out << (static_cast<bool> (v) ? "true" : "false");
    }
    else if (v.isInt() || v.isInt64())
    {
        // Integers and doubles stay distinct: 3 held as an integer is written "3" and held as a
        // double "3.0", so the stored type affects a hash of the text.
        out << juce::String (static_cast<juce::int64> (v));
    }
    else if (v.isDouble())
    {
        out << canonicalNumberText (static_cast<double> (v));
    }
    else if (auto* array = v.getArray())
    {
        out << '[';

        for (int i = 0; i < array->size(); ++i)
        {
            if (i > 0)
                out << ", ";

            write (out, array->getReference (i));
        }

        out << ']';
    }
    else if (auto* object = v.getDynamicObject())
    {
        out << '{';
        const auto& members = object->getProperties();

        for (int i = 0; i < members.size(); ++i)
        {
            if (i > 0)
                out << ", ";

            writeString (out, members.getName (i).toString());
            out << ": ";
            write (out, members.getValueAt (i));
        }

        out << '}';
    }
    else
    {
        // Methods, binary data and foreign objects have no JSON form.
        out << "null";
    }
}
} // namespace

juce::String canonicalNumberText (double value)
{
    if (! std::isfinite (value))
        return "null";

    // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of
    // room here. It writes no terminator, hence the string is built up to result.ptr.
    char buffer[32];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    std::string text (buffer, result.ptr);

    // "3" becomes "3.0", while "0.5" and "1e+20" already read as floating point and stay as they
    // are.
    if (text.find_first_of (".e") == std::string::npos)
        text += ".0";

    return juce::String (text);
}

juce::String toCanonicalJson (const juce::var& value)
{
    juce::MemoryOutputStream out;
    write (out, value);
    return out.toString();
}
} // namespace ry
