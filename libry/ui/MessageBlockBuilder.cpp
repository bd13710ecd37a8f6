/*
 * Cuts a message's runs into attributed blocks and breaks words too wide for a view. next()
 * resumes where the last call stopped: it gathers text of one style in pieces, makes them a part
 * when the style changes, and has finish() join the parts into the block. runIndex, insideRun and
 * position hold the place between calls, so blocks come out in text order. sharedRunsOf converts
 * markdown to the runs a builder reads, while wrappedToWidth works on any attributed string
 * without the builder's state.
 */
#include "MessageBlockBuilder.h"

namespace ry
{
namespace
{
/** One attributed string of `parts`, joined in pairs: every append to an attributed
    string compares all of its attributes, so appending them one by one would cost the
    square of their count. */
juce::AttributedString joinInPairs (std::vector<juce::AttributedString>& parts)
{
    // Five parts a b c d e become ab, cd, e after step 1, abcd, e after step 2 and abcde after
    // step 4, so a part takes part in few appends and the order is kept.
    for (size_t step = 1; step < parts.size(); step *= 2)
        for (size_t i = 0; i + step < parts.size(); i += 2 * step)
        {
            parts[i].append (parts[i + step]);
            parts[i + step] = {};
        }

    return parts.empty() ? juce::AttributedString() : std::move (parts.front());
}
} // namespace

MessageBlockBuilder::MessageBlockBuilder (std::shared_ptr<const Runs> r, juce::Font regular, juce::Font bold, juce::Colour c,
                                          int characters)
    : runs (std::move (r)), regularFont (std::move (regular)), boldFont (std::move (bold)), colour (c),
      blockCharacters (characters)
{
    for (auto& run : *runs)
    {
        // Counted the same way as next() uses them up, a break as a break and not as a character,
        // so that both remaining counts reach zero at the end.
        if (run.text == "\n")
            ++totalLineBreaks;
        else
            totalCharacters += run.text.length();
    }
}

void MessageBlockBuilder::addPiece (juce::String text, int pieceLength, bool bold)
{
    // The waiting pieces must be appended before piecesBold changes, since appendPieces() takes
    // their font from it.
    if (bold != piecesBold)
        appendPieces();

    piecesBold = bold;
    pieces.add (std::move (text));
    length += pieceLength;
    usedCharacters += pieceLength;
}

void MessageBlockBuilder::appendPieces()
{
    if (pieces.isEmpty())
        return;

    parts.emplace_back();
    parts.back().append (pieces.joinIntoString ({}), piecesBold ? boldFont : regularFont, colour);
    pieces.clearQuick();
}

void MessageBlockBuilder::finish (Block& block, bool endsLine, bool continuesLine)
{
    appendPieces();

    block.text = joinInPairs (parts);
    block.length = length;
    block.endsLine = endsLine;
    block.continuesLine = continuesLine;
    parts.clear();
    length = 0;
}

bool MessageBlockBuilder::next (Block& block)
{
    while (runIndex < runs->size())
    {
        const auto& run = (*runs)[runIndex];

        if (! insideRun)
        {
            // A break that falls on a full block is used up here and reported as endsLine; its
            // character is in no block's text, so positions after it must allow for one more.
            if (run.text == "\n" && length >= blockCharacters)
            {
                ++runIndex;
                ++usedLineBreaks;
                finish (block, true, false);
                return true;
            }

            // The run is left untouched: runIndex stays, and the next call starts the run afresh
            // with length back at 0.
            if (length >= blockCharacters)
            {
                finish (block, false, true);
                return true;
            }

            if (run.text == "\n")
                ++usedLineBreaks;

            position = run.text.getCharPointer();
            insideRun = true;
        }

        // With 5 characters to a block, "abc def" gives "abc " and then "def", while "abcdefg"
        // gives "abcde" and "fg". Blanks are looked for in this run only, from the point where
        // this call took it up.
        auto start = position, p = position, cutAfterBlank = position;
        int taken = 0, takenAtBlank = 0;

        while (! p.isEmpty())
        {
            const auto c = p.getAndAdvance();
            ++taken;

            if (juce::CharacterFunctions::isWhitespace (c))
            {
                cutAfterBlank = p;
                takenAtBlank = taken;
            }

            // A run that ends exactly at the limit is not cut here. The run after it decides
            // whether the block ends its line or continues it.
            if (length + taken >= blockCharacters && ! p.isEmpty())
            {
                const auto cut = takenAtBlank > 0 ? cutAfterBlank : p;
                addPiece (juce::String (start, cut), takenAtBlank > 0 ? takenAtBlank : taken, run.bold);
                // insideRun stays true, so the next call goes on from the cut instead of the run's
                // start.
                position = cut;
                finish (block, false, true);
                return true;
            }
        }

        // A break within the block goes into its text but adds nothing to its length, so the text
        // can be longer than length says.
        if (taken > 0)
            addPiece (juce::String (start, p), run.text == "\n" ? 0 : taken, run.bold);

        insideRun = false;
        ++runIndex;
    }

    // A block holding nothing but a line break has length 0, yet its piece is still waiting, so it
    // is not lost.
    if (length == 0 && pieces.isEmpty())
        return false;

    finish (block, false, false);
    return true;
}

namespace
{
/** Appends `word` to `pieces` cut by line breaks into pieces no wider than `width`. */
void addWrappedWord (juce::StringArray& pieces, juce::String::CharPointerType start, juce::String::CharPointerType end,
                     const juce::Font& font, float width)
{
    const juce::String word (start, end);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    font.getGlyphPositions (word, glyphs, offsets);
    const auto letters = (int) start.lengthUpTo (end);

    // One glyph a letter gives each letter its place; otherwise the word stays whole.
    if (glyphs.size() != letters || offsets.size() != letters + 1)
    {
        pieces.add (word);
        return;
    }

    auto pieceStart = start, p = start;
    auto lineLeft = 0.0f;

    for (int k = 0; k < letters; ++k)
    {
        // With letters 10 wide and a width of 25, "abcde" breaks before c and e into "ab", "cd",
        // "e". Each piece keeps at least one letter, so a width below one letter gives no empty
        // pieces.
        if (offsets[k + 1] - lineLeft > width && p != pieceStart)
        {
            pieces.add (juce::String (pieceStart, p));
            pieces.add ("\n");
            pieceStart = p;
            lineLeft = offsets[k];
        }

        p.getAndAdvance();
    }

    pieces.add (juce::String (pieceStart, end));
}
} // namespace

std::optional<juce::AttributedString> wrappedToWidth (const juce::AttributedString& text, float width)
{
    std::vector<juce::AttributedString> parts;
    bool changed = false;
    auto position = text.getText().getCharPointer();

    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        const auto& attribute = text.getAttribute (i);
        const auto& font = attribute.font;
        juce::StringArray pieces;
        auto copiedUpTo = position, wordStart = position;
        auto inWord = false;

        // Text runs on unchanged up to a word too wide for the width.
        auto endWord = [&] (juce::String::CharPointerType end) {
            // No letter is wider than one and a half times the font's height.
            const auto mostWidth = (float) (end.getAddress() - wordStart.getAddress()) * font.getHeight() * 1.5f;

            // The byte count is at least the letter count in UTF-8, so the estimate can only be
            // too high: 10 bytes at height 14 give 210, and at width 300 the costly measuring is
            // skipped.
            if (mostWidth <= width || font.getStringWidthFloat (juce::String (wordStart, end)) <= width)
                return;

            changed = true;
            pieces.add (juce::String (copiedUpTo, wordStart));
            addWrappedWord (pieces, wordStart, end, font, width);
            copiedUpTo = end;
        };

        for (int n = 0; n < attribute.range.getLength(); ++n)
        {
            const auto here = position;

            if (juce::CharacterFunctions::isWhitespace (position.getAndAdvance()))
            {
                if (inWord)
                    endWord (here);

                inWord = false;
            }
            else if (! inWord)
            {
                wordStart = here;
                inWord = true;
            }
        }

        // A word that reaches the end of the attribute has no blank after it to close it.
        if (inWord)
            endWord (position);

        pieces.add (juce::String (copiedUpTo, position));
        parts.emplace_back();
        parts.back().append (pieces.joinIntoString ({}), font, attribute.colour);
    }

    if (! changed)
        return std::nullopt;

    // The joined string starts from new ones, which hold text, fonts and colours only, so the
    // settings of the whole text are copied over.
    auto wrapped = joinInPairs (parts);
    wrapped.setJustification (text.getJustification());
    wrapped.setWordWrap (text.getWordWrap());
    return wrapped;
}

std::shared_ptr<const MessageBlockBuilder::Runs> sharedRunsOf (const juce::String& markdown)
{
    struct Conversion
    {
        juce::String markdown;
        std::weak_ptr<const MessageBlockBuilder::Runs> runs;
    };
    // The weak pointers keep no runs alive: once the last view lets go, the entry expires and the
    // next call removes it. The list has no lock, hence the single thread.
    static std::vector<Conversion> living;

    living.erase (std::remove_if (living.begin(), living.end(), [] (auto& c) { return c.runs.expired(); }), living.end());

    for (auto& c : living)
        if (c.markdown == markdown)
            if (auto runs = c.runs.lock())
                return runs;

    auto runs = std::make_shared<const MessageBlockBuilder::Runs> (
        MarkdownMarkup::runsFromMarkup (MarkdownMarkup::convertFromMarkdown (markdown)));
    living.push_back ({ markdown, runs });
    return runs;
}
} // namespace ry
