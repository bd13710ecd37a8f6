#include "MarkdownMarkup.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace ry::MarkdownMarkup
{
namespace
{
// Every step works on a text of whole code points, decoded once: indexing a juce::String
// walks its UTF-8 from the start, which makes any loop over a long answer quadratic.
// Each step reads its input once from left to right and appends to its output, so a
// reply of megabytes costs what its length costs.
using Text = std::basic_string<juce::juce_wchar>;
using Position = Text::size_type;
constexpr auto none = Text::npos;

// Private-use characters stand for a literal "*" and "_" between the two steps, so
// that neither step reads them as markers.
constexpr juce::juce_wchar literalStar = 0xe000;
constexpr juce::juce_wchar literalUnderscore = 0xe001;
// Outside Unicode, so no text can contain it: marks a bold marker while "*" is rewritten.
constexpr juce::juce_wchar boldMarker = 0x110000;

Text decode (const juce::String& s)
{
    Text out;
    out.reserve ((size_t) s.getNumBytesAsUTF8());

    for (auto p = s.getCharPointer(); ! p.isEmpty();)
        out.push_back (p.getAndAdvance());

    return out;
}

juce::String encode (const juce::juce_wchar* begin, const juce::juce_wchar* end)
{
    return begin == end ? juce::String() : juce::String (juce::CharPointer_UTF32 (begin), juce::CharPointer_UTF32 (end));
}

juce::String encode (const Text& t)
{
    return encode (t.data(), t.data() + t.size());
}

bool isWhitespace (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isWhitespace (c);
}

bool startsWith (const Text& t, Position at, const char* prefix)
{
    for (; *prefix != 0; ++prefix, ++at)
        if (at >= t.size() || t[at] != (juce::juce_wchar) (unsigned char) *prefix)
            return false;

    return true;
}

/** The first position from `at` on that holds no blank (the end when all are blank). */
Position skipBlanks (const Text& t, Position at)
{
    while (at < t.size() && isWhitespace (t[at]))
        ++at;

    return at;
}

Text trimmed (const Text& t, Position begin, Position end)
{
    while (begin < end && isWhitespace (t[begin]))
        ++begin;

    while (end > begin && isWhitespace (t[end - 1]))
        --end;

    return t.substr (begin, end - begin);
}

bool containsOnly (const Text& t, const char* allowed)
{
    for (auto c : t)
    {
        bool found = false;

        for (auto* a = allowed; *a != 0 && ! found; ++a)
            found = c == (juce::juce_wchar) (unsigned char) *a;

        if (! found)
            return false;
    }

    return true;
}

/** Each "\n", "\r" and "\r\n" ends a line; the text after the last one is the last line. */
std::vector<Text> splitLines (const Text& all)
{
    std::vector<Text> lines;
    Position start = 0;

    for (Position i = 0; i < all.size(); ++i)
    {
        const auto c = all[i];

        if (c == '\n' || c == '\r')
        {
            lines.push_back (all.substr (start, i - start));

            if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
                ++i;

            start = i + 1;
        }
    }

    lines.push_back (all.substr (start));
    return lines;
}

bool isSeparatorRow (const Text& line)
{
    return ! line.empty() && containsOnly (line, "| -\t");
}

bool isWordCharacter (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c);
}

bool isBlankOrEdge (juce::juce_wchar c)
{
    return c == 0 || isWhitespace (c);
}

/** Marks as literal every "*" or "_" that cannot be emphasis: escaped, inside a word,
    or standing alone between blanks. */
Text protectLiterals (const Text& line)
{
    Text out;
    out.reserve (line.size());
    const auto length = line.size();

    for (Position i = 0; i < length; ++i)
    {
        const auto c = line[i];
        const auto next = i + 1 < length ? line[i + 1] : 0;

        if (c == '\\' && next == '\\')
        {
            out += c;
            out += next;
            ++i;
            continue;
        }

        if (c == '\\' && (next == '*' || next == '_'))
        {
            out += next == '*' ? literalStar : literalUnderscore;
            ++i;
            continue;
        }

        if (c == '*' || c == '_')
        {
            const auto previous = i > 0 ? line[i - 1] : 0;
            const bool single = previous != c && next != c;

            if (single
                && ((isWordCharacter (previous) && isWordCharacter (next)) || (isBlankOrEdge (previous) && isBlankOrEdge (next))))
            {
                out += c == '*' ? literalStar : literalUnderscore;
                continue;
            }
        }

        out += c;
    }

    return out;
}

/** A line whose first non-blank characters are `marker` has them replaced by "- ". */
void replaceBullet (Text& line, const char* marker)
{
    const auto at = skipBlanks (line, 0);

    if (startsWith (line, at, marker))
        line.replace (at, 2, { '-', ' ' });
}

/** Whether a ")" follows the line's last "](": without one no link or image of the
    line is converted. */
bool closesAfterLastTarget (const Text& line)
{
    const auto last = line.rfind (Text { ']', '(' });
    return last != none && line.find (')', last + 2) != none;
}

/** The line's first image "![text](address)" becomes "{{address}}"; the text after the
    ")" goes on unchanged. */
Text convertImage (Text line)
{
    const auto a = line.find (Text { '!', '[' });

    if (a == none)
        return line;

    const auto b = line.find (Text { ']', '(' }, a + 2);

    if (b == none || ! closesAfterLastTarget (line))
        return line;

    const auto c = line.find (')', b + 2);

    if (c == none)
        return line;

    Text out = line.substr (0, a);
    out += { '{', '{' };
    out.append (line, b + 2, c - (b + 2));
    out += { '}', '}' };
    out.append (line, c + 1, none);
    return out;
}

/** Every "[text](address)" becomes "[[address|text]]", scanning on after each link. */
Text convertLinks (const Text& line)
{
    if (! closesAfterLastTarget (line))
        return line;

    Text out;
    out.reserve (line.size() + 16);
    Position from = 0;

    for (;;)
    {
        const auto a = line.find ('[', from);
        const auto b = a == none ? none : line.find (Text { ']', '(' }, a + 1);
        const auto c = b == none ? none : line.find (')', b + 2);

        if (c == none)
            break;

        out.append (line, from, a - from);
        out += { '[', '[' };
        out.append (line, b + 2, c - (b + 2));
        out += '|';
        out.append (line, a + 1, b - (a + 1));
        out += { ']', ']' };
        from = c + 1;
    }

    out.append (line, from, none);
    return out;
}

/** "<http://…>", "<https://…>" and "<mailto:…>" become "[[address]]", from the first "<"
    of the line on; the first "<" that opens no such link ends the conversion, and so
    does an address holding a "<". */
Text convertAutolinks (const Text& line)
{
    Text out;
    Position from = 0;

    for (;;)
    {
        const auto a = line.find ('<', from);

        if (a == none
            || ! (startsWith (line, a + 1, "http://") || startsWith (line, a + 1, "https://")
                  || startsWith (line, a + 1, "mailto:")))
            break;

        const auto b = line.find ('>', a + 1);

        if (b == none)
            break;

        out.append (line, from, a - from);
        out += { '[', '[' };
        out.append (line, a + 1, b - (a + 1));
        out += { ']', ']' };
        from = b + 1;

        if (line.find ('<', a + 1) < b)
            break;
    }

    out.append (line, from, none);
    return out;
}

/** "**" and "__" become the bold "*", and a remaining single "*" becomes "_" (italic,
    shown plain). */
Text rewriteEmphasis (const Text& markup)
{
    auto pairsToBold = [] (const Text& in, juce::juce_wchar c) {
        Text out;
        out.reserve (in.size());

        for (Position i = 0; i < in.size(); ++i)
        {
            if (in[i] == c && i + 1 < in.size() && in[i + 1] == c)
            {
                out += boldMarker;
                ++i;
            }
            else
            {
                out += in[i];
            }
        }

        return out;
    };

    auto out = pairsToBold (pairsToBold (markup, '*'), '_');

    for (auto& c : out)
        c = c == '*' ? '_' : c == boldMarker ? '*' : c;

    return out;
}

/** Removes emphasis markers and "<c…>" / "</c…>" tags (up to the next ">"), and restores
    the literal "*" and "_" that the conversion protected. */
Text stripMarkup (const juce::juce_wchar* begin, const juce::juce_wchar* end)
{
    // Markers go first, so that a tag split by one still reads as a tag.
    Text text;
    text.reserve ((size_t) (end - begin));
    std::copy_if (begin, end, std::back_inserter (text), [] (auto c) { return c != '*' && c != '_'; });

    const auto lastClose = text.rfind ('>');
    Text out;
    out.reserve (text.size());

    for (Position i = 0; i < text.size(); ++i)
    {
        const auto c = text[i];
        const bool opensTag = c == '<' && (startsWith (text, i + 1, "c") || startsWith (text, i + 1, "/c"));

        if (opensTag && lastClose != none && lastClose > i)
        {
            i = text.find ('>', i);
            continue;
        }

        out += c == literalStar ? '*' : c == literalUnderscore ? '_' : c;
    }

    return out;
}

void addRun (std::vector<Run>& runs, const Text& text, bool bold)
{
    if (! text.empty())
        runs.push_back ({ encode (text), bold });
}

/** Plain text with "*…*" bold; an unmatched "*" is dropped. */
void addInline (std::vector<Run>& runs, const Text& text)
{
    const auto* p = text.data();
    const auto* end = p + text.size();

    while (p != end)
    {
        const auto* open = std::find (p, end, (juce::juce_wchar) '*');

        if (open == end)
        {
            addRun (runs, stripMarkup (p, end), false);
            return;
        }

        addRun (runs, stripMarkup (p, open), false);
        const auto* close = std::find (open + 1, end, (juce::juce_wchar) '*');

        if (close == end)
        {
            addRun (runs, stripMarkup (open, end), false);
            return;
        }

        addRun (runs, stripMarkup (open + 1, close), true);
        p = close + 1;
    }
}

/** The line with each "\\\\" (two backslashes) turned into a line break. */
Text breakAtDoubleBackslashes (const Text& line)
{
    Text out;
    out.reserve (line.size());

    for (Position i = 0; i < line.size(); ++i)
    {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '\\')
        {
            out += '\n';
            ++i;
        }
        else
        {
            out += line[i];
        }
    }

    return out;
}

void addLineRuns (std::vector<Run>& runs, const Text& line)
{
    for (auto* heading : { "##### ", "#### ", "### ", "## ", "# " })
        if (startsWith (line, 0, heading))
        {
            const auto space = line.find (' ');
            const auto* body = line.data() + space + 1;
            addRun (runs, stripMarkup (body, line.data() + line.size()), true);
            return;
        }

    const auto dot = line.find (Text { '.', ' ' });

    if (dot != none && dot >= 1 && containsOnly (trimmed (line, 0, dot), "0123456789"))
    {
        addRun (runs, line.substr (skipBlanks (line, 0), dot - skipBlanks (line, 0)) + Text { '.', '\t' }, false);
        addInline (runs, line.substr (skipBlanks (line, dot + 2)));
        return;
    }

    const auto dash = line.find (Text { '-', ' ' });

    if (dash != none && trimmed (line, 0, dash).empty())
    {
        runs.push_back ({ juce::String::fromUTF8 ("\xe2\x80\xa2") + "\t", false });
        addInline (runs, line.substr (skipBlanks (line, dash + 2)));
        return;
    }

    addInline (runs, breakAtDoubleBackslashes (line));
}
} // namespace

juce::String convertFromMarkdown (juce::String markdown)
{
    const auto lines = splitLines (decode (markdown));
    Text result;
    result.reserve ((size_t) markdown.getNumBytesAsUTF8() + 16);
    bool inTable = false;

    for (size_t i = 0; i < lines.size(); ++i)
    {
        auto line = lines[i];
        replaceBullet (line, "* ");
        replaceBullet (line, "+ ");
        line = protectLiterals (convertAutolinks (convertLinks (convertImage (std::move (line)))));

        if (inTable && isSeparatorRow (line))
            continue;

        const auto trimmedLine = trimmed (line, 0, line.size());

        if (! trimmedLine.empty() && trimmedLine[0] == '|')
        {
            if (! inTable && i + 1 < lines.size() && isSeparatorRow (lines[i + 1]) && lines[i + 1].find ('-') != none)
            {
                std::replace (line.begin(), line.end(), (juce::juce_wchar) '|', (juce::juce_wchar) '^');
                inTable = true;
            }
        }
        else
        {
            inTable = false;
        }

        result += line;

        if (i + 1 < lines.size())
            result += '\n';
    }

    return encode (rewriteEmphasis (result));
}

juce::String stripMarkup (juce::String text)
{
    const auto t = decode (text);
    return encode (stripMarkup (t.data(), t.data() + t.size()));
}

std::vector<Run> runsFromMarkup (const juce::String& markup)
{
    std::vector<Run> runs;
    const auto lines = splitLines (decode (markup));

    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            runs.push_back ({ "\n", false });

        addLineRuns (runs, lines[i]);
    }

    return runs;
}
} // namespace ry::MarkdownMarkup
