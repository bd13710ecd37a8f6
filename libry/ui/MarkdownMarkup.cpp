#include "MarkdownMarkup.h"

namespace ry::MarkdownMarkup
{
namespace
{
// Private-use characters stand for a literal "*" and "_" between the two steps, so
// that neither step reads them as markers.
constexpr juce::juce_wchar literalStar = 0xe000;
constexpr juce::juce_wchar literalUnderscore = 0xe001;
const juce::String boldSentinel = "%%%BarelyML%%%Bold%%%";

juce::StringArray splitLines (const juce::String& text)
{
    juce::StringArray lines;
    const auto& all = text;
    int start = 0;
    const int length = all.length();

    for (int i = 0; i < length; ++i)
    {
        const auto c = all[i];

        if (c == '\n' || c == '\r')
        {
            lines.add (all.substring (start, i));

            if (c == '\r' && i + 1 < length && all[i + 1] == '\n')
                ++i;

            start = i + 1;
        }
    }

    lines.add (all.substring (start));
    return lines;
}

bool isSeparatorRow (const juce::String& line)
{
    return line.isNotEmpty() && line.containsOnly ("| -\t");
}

bool isWordCharacter (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c);
}

bool isBlankOrEdge (juce::juce_wchar c)
{
    return c == 0 || juce::CharacterFunctions::isWhitespace (c);
}

/** Marks as literal every "*" or "_" that cannot be emphasis: escaped, inside a word,
    or standing alone between blanks. */
juce::String protectLiterals (const juce::String& line)
{
    juce::String out;
    const int length = line.length();

    for (int i = 0; i < length; ++i)
    {
        const auto c = line[i];

        if (c == '\\' && i + 1 < length && line[i + 1] == '\\')
        {
            out << "\\\\";
            ++i;
            continue;
        }

        if (c == '\\' && i + 1 < length && (line[i + 1] == '*' || line[i + 1] == '_'))
        {
            out << juce::String::charToString (line[i + 1] == '*' ? literalStar : literalUnderscore);
            ++i;
            continue;
        }

        if (c == '*' || c == '_')
        {
            const auto previous = i > 0 ? line[i - 1] : 0;
            const auto next = i + 1 < length ? line[i + 1] : 0;
            const bool single = previous != c && next != c;

            if (single
                && ((isWordCharacter (previous) && isWordCharacter (next)) || (isBlankOrEdge (previous) && isBlankOrEdge (next))))
            {
                out << juce::String::charToString (c == '*' ? literalStar : literalUnderscore);
                continue;
            }
        }

        out << juce::String::charToString (c);
    }

    return out;
}

juce::String replaceBullet (const juce::String& line, const char* marker)
{
    if (! line.trimStart().startsWith (marker))
        return line;

    const auto at = line.indexOf (marker);
    return line.substring (0, at) + "- " + line.substring (at + 2);
}

juce::String convertImage (const juce::String& line)
{
    const auto a = line.indexOf ("![");

    if (a < 0 || ! line.substring (a + 2).contains ("](") || ! line.fromLastOccurrenceOf ("](", false, false).contains (")"))
        return line;

    const auto b = line.indexOf (a + 2, "](");
    const auto c = line.indexOf (b + 2, ")");

    if (b < 0 || c < 0)
        return line;

    // The text after the ")" goes on unchanged.
    return line.substring (0, a) + "{{" + line.substring (b + 2, c) + "}}" + line.substring (c + 1);
}

juce::String convertLinks (juce::String line)
{
    int from = 0;

    for (;;)
    {
        const auto rest = line.substring (from);
        const auto first = rest.indexOf ("[");

        if (first < 0 || ! rest.substring (first + 1).contains ("](")
            || ! rest.fromLastOccurrenceOf ("](", false, false).contains (")"))
            return line;

        const auto a = from + first;
        const auto b = line.indexOf (a + 1, "](");
        const auto c = b < 0 ? -1 : line.indexOf (b + 2, ")");

        if (b < 0 || c < 0)
            return line;

        const auto token = "[[" + line.substring (b + 2, c) + "|" + line.substring (a + 1, b) + "]]";
        line = line.substring (0, a) + token + line.substring (c + 1);
        from = a + token.length();
    }
}

juce::String convertAutolinks (juce::String line)
{
    for (;;)
    {
        const auto a = line.indexOf ("<");

        if (a < 0)
            return line;

        const auto after = line.substring (a + 1);

        if (! after.contains (">")
            || ! (after.startsWith ("http://") || after.startsWith ("https://") || after.startsWith ("mailto:")))
            return line;

        const auto b = line.indexOf (a + 1, ">");
        line = line.substring (0, a) + "[[" + line.substring (a + 1, b) + "]]" + line.substring (b + 1);
    }
}

void addInline (std::vector<Run>& runs, juce::String text)
{
    auto add = [&runs] (const juce::String& t, bool bold) {
        if (t.isNotEmpty())
            runs.push_back ({ t, bold });
    };

    for (;;)
    {
        const auto open = text.indexOfChar ('*');

        if (open < 0)
        {
            add (stripMarkup (text), false);
            return;
        }

        add (stripMarkup (text.substring (0, open)), false);
        const auto close = text.indexOfChar (open + 1, '*');

        if (close < 0)
        {
            add (stripMarkup (text.substring (open)), false);
            return;
        }

        add (stripMarkup (text.substring (open + 1, close)), true);
        text = text.substring (close + 1);

        if (text.isEmpty())
            return;
    }
}
} // namespace

juce::String convertFromMarkdown (juce::String markdown)
{
    const auto lines = splitLines (markdown);
    juce::String result;
    bool inTable = false;

    for (int i = 0; i < lines.size(); ++i)
    {
        auto line = replaceBullet (replaceBullet (lines[i], "* "), "+ ");
        line = convertAutolinks (convertLinks (convertImage (line)));
        line = protectLiterals (line);

        if (inTable && isSeparatorRow (line))
            continue;

        const auto trimmed = line.trim();

        if (trimmed.startsWith ("|"))
        {
            if (! inTable && i + 1 < lines.size() && isSeparatorRow (lines[i + 1]) && lines[i + 1].contains ("-"))
            {
                line = line.replaceCharacter ('|', '^');
                inTable = true;
            }
        }
        else
        {
            inTable = false;
        }

        result << line;

        if (i + 1 < lines.size())
            result << "\n";
    }

    return result.replace ("**", boldSentinel).replace ("__", boldSentinel).replace ("*", "_").replace (boldSentinel, "*");
}

juce::String stripMarkup (juce::String text)
{
    text = text.removeCharacters ("*_");

    for (;;)
    {
        auto n = text.indexOf ("<c");

        if (n < 0)
            n = text.indexOf ("</c");

        if (n < 0)
            break;

        const auto end = text.indexOfChar (n, '>');

        if (end < 0)
            break;

        text = text.substring (0, n) + text.substring (end + 1);
    }

    return text.replaceCharacter (literalStar, '*').replaceCharacter (literalUnderscore, '_');
}

std::vector<Run> runsFromMarkup (const juce::String& markup)
{
    std::vector<Run> runs;
    const auto lines = splitLines (markup);

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i];

        if (i > 0)
            runs.push_back ({ "\n", false });

        if (line.startsWith ("##### ") || line.startsWith ("#### ") || line.startsWith ("### ") || line.startsWith ("## ")
            || line.startsWith ("# "))
        {
            const auto text = stripMarkup (line.fromFirstOccurrenceOf (" ", false, false));

            if (text.isNotEmpty())
                runs.push_back ({ text, true });

            continue;
        }

        const auto dot = line.indexOf (". ");

        if (dot >= 1 && line.substring (0, dot).trim().containsOnly ("0123456789"))
        {
            runs.push_back ({ line.substring (0, dot).trimStart() + ".\t", false });
            addInline (runs, line.substring (dot + 2).trimStart());
            continue;
        }

        const auto dash = line.indexOf ("- ");

        if (dash >= 0 && line.substring (0, dash).trim().isEmpty())
        {
            runs.push_back ({ juce::String::fromUTF8 ("\xe2\x80\xa2") + "\t", false });
            addInline (runs, line.substring (dash + 2).trimStart());
            continue;
        }

        addInline (runs, line.replace ("\\\\", "\n"));
    }

    return runs;
}
} // namespace ry::MarkdownMarkup
