#pragma once

#include "MarkdownMarkup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace ry
{
/** Cuts a message's styled runs into blocks of bounded length, one block per call, so
    that a view can lay out a long message a few blocks at a time. A block ends at the
    first line break past the length; a longer line is cut after its last blank within
    the length, or at the length when it has none. Message thread only (fonts). */
class MessageBlockBuilder
{
public:
    using Runs = std::vector<MarkdownMarkup::Run>;

    struct Block
    {
        juce::AttributedString text;
        int length = 0;
        /** Whether a line break follows the block (it is not part of its text). */
        bool endsLine = false;
        /** Whether the next block carries on the block's last line: it was cut inside a
            line longer than a block. */
        bool continuesLine = false;
    };

    MessageBlockBuilder (std::shared_ptr<const Runs> runs, juce::Font regular, juce::Font bold, juce::Colour colour,
                         int blockCharacters);

    /** Builds the next block into `block`; false once the runs are used up. */
    bool next (Block& block);

    /** The characters and line breaks not yet in a block, for estimating their height. */
    int getRemainingCharacters() const noexcept { return totalCharacters - usedCharacters; }
    int getRemainingLineBreaks() const noexcept { return totalLineBreaks - usedLineBreaks; }

private:
    void addPiece (juce::String text, int length, bool bold);
    void appendPieces();
    void finish (Block& block, bool endsLine, bool continuesLine);

    std::shared_ptr<const Runs> runs;
    juce::Font regularFont, boldFont;
    juce::Colour colour;
    int blockCharacters;

    size_t runIndex = 0;
    bool insideRun = false;
    juce::String::CharPointerType position { nullptr };

    std::vector<juce::AttributedString> parts;
    juce::StringArray pieces;
    bool piecesBold = false;
    int length = 0;

    int totalCharacters = 0, usedCharacters = 0;
    int totalLineBreaks = 0, usedLineBreaks = 0;
};

/** `text` with every word wider than `width` cut by line breaks into pieces that fit,
    since a text layout moves a word that does not fit to a line of its own but never
    breaks it; nothing when no word is that wide. */
std::optional<juce::AttributedString> wrappedToWidth (const juce::AttributedString& text, float width);

/** The runs of `markdown`, shared between the views showing the same text: a conversation
    rebuilds its views on every change, and one conversion serves them all while any of
    them lives. Message thread only. */
std::shared_ptr<const MessageBlockBuilder::Runs> sharedRunsOf (const juce::String& markdown);
} // namespace ry
