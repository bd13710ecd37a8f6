#include "MessageBlockBuilder.h"

namespace ry
{
MessageBlockBuilder::MessageBlockBuilder (std::shared_ptr<const Runs> r, juce::Font regular, juce::Font bold, juce::Colour c,
                                          int characters)
    : runs (std::move (r)), regularFont (std::move (regular)), boldFont (std::move (bold)), colour (c),
      blockCharacters (characters)
{
    for (auto& run : *runs)
    {
        if (run.text == "\n")
            ++totalLineBreaks;
        else
            totalCharacters += run.text.length();
    }
}

void MessageBlockBuilder::addPiece (juce::String text, int pieceLength, bool bold)
{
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

void MessageBlockBuilder::finish (Block& block, bool endsLine)
{
    appendPieces();

    // The parts are joined in pairs: every append to an attributed string compares all
    // of its attributes, so appending them one by one would cost the square of their count.
    for (size_t step = 1; step < parts.size(); step *= 2)
        for (size_t i = 0; i + step < parts.size(); i += 2 * step)
        {
            parts[i].append (parts[i + step]);
            parts[i + step] = {};
        }

    block.text = parts.empty() ? juce::AttributedString() : std::move (parts.front());
    block.length = length;
    block.endsLine = endsLine;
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
            if (run.text == "\n" && length >= blockCharacters)
            {
                ++runIndex;
                ++usedLineBreaks;
                finish (block, true);
                return true;
            }

            if (length >= blockCharacters)
            {
                finish (block, false);
                return true;
            }

            if (run.text == "\n")
                ++usedLineBreaks;

            position = run.text.getCharPointer();
            insideRun = true;
        }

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

            if (length + taken >= blockCharacters && ! p.isEmpty())
            {
                const auto cut = takenAtBlank > 0 ? cutAfterBlank : p;
                addPiece (juce::String (start, cut), takenAtBlank > 0 ? takenAtBlank : taken, run.bold);
                position = cut;
                finish (block, false);
                return true;
            }
        }

        if (taken > 0)
            addPiece (juce::String (start, p), run.text == "\n" ? 0 : taken, run.bold);

        insideRun = false;
        ++runIndex;
    }

    if (length == 0 && pieces.isEmpty())
        return false;

    finish (block, false);
    return true;
}

std::optional<juce::AttributedString> wrappedToWidth (const juce::AttributedString& text, float width)
{
    juce::AttributedString wrapped;
    wrapped.setJustification (text.getJustification());
    wrapped.setWordWrap (text.getWordWrap());
    bool changed = false;
    auto position = text.getText().getCharPointer();

    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        const auto& attribute = text.getAttribute (i);
        const auto& font = attribute.font;
        juce::String out;
        auto wordStart = position;
        auto atWordStart = true;

        // Cuts the word from `wordStart` to `end` into pieces no wider than the width.
        auto addWord = [&] (juce::String::CharPointerType end) {
            const juce::String word (wordStart, end);
            // No letter is wider than one and a half times the font's height.
            const auto mostWidth = (float) (end.getAddress() - wordStart.getAddress()) * font.getHeight() * 1.5f;

            if (mostWidth <= width || font.getStringWidthFloat (word) <= width)
            {
                out += word;
                return;
            }

            changed = true;
            float pieceWidth = 0;

            for (auto p = wordStart; p != end;)
            {
                const auto c = p.getAndAdvance();
                const auto w = font.getStringWidthFloat (juce::String::charToString (c));

                if (pieceWidth > 0 && pieceWidth + w > width)
                {
                    out += "\n";
                    pieceWidth = 0;
                }

                out += juce::String::charToString (c);
                pieceWidth += w;
            }
        };

        for (int n = 0; n < attribute.range.getLength(); ++n)
        {
            auto here = position;
            const auto c = position.getAndAdvance();

            if (juce::CharacterFunctions::isWhitespace (c))
            {
                if (! atWordStart)
                    addWord (here);

                out += juce::String::charToString (c);
                atWordStart = true;
            }
            else if (atWordStart)
            {
                wordStart = here;
                atWordStart = false;
            }
        }

        if (! atWordStart)
            addWord (position);

        wrapped.append (out, font, attribute.colour);
    }

    if (! changed)
        return std::nullopt;

    return wrapped;
}

std::shared_ptr<const MessageBlockBuilder::Runs> sharedRunsOf (const juce::String& markdown)
{
    struct Conversion
    {
        juce::String markdown;
        std::weak_ptr<const MessageBlockBuilder::Runs> runs;
    };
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
