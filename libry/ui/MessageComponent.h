#pragma once

#include "IntrinsicHeightComponent.h"
#include "MessageBlockBuilder.h"

namespace ry
{
/** A block of the assistant's markdown text: prompts, descriptions, progress texts and
    history entries. Painted from laid-out attributed strings; from the first press on,
    its text can be selected (drag, double-click for a word, Ctrl+A) and copied (Ctrl+C or
    the right-click menu). Its height follows its width. Links are inert text. Message
    thread only.

    A long text is laid out in blocks of a bounded size: one call lays out a bounded
    number of characters and the rest follows on later turns of the message loop, so
    that an answer of megabytes never holds the thread for long. It is still shown
    whole: `onHeightChanged` tells the owner to stack its rows again as blocks arrive,
    and painting draws only the blocks in view. The reader never sees a block's edge: a
    block cut inside a long line leaves that line's last laid-out row to the next block,
    which lays it out again from the row's start, so the rows break as one layout of the
    whole text would break them. Selecting works on the laid-out rows of the blocks and
    copying on the text, so neither costs more than the rows in view and the text's length:
    a text editor holding the text would lay all of it out again on every change. */
class MessageComponent : public IntrinsicHeightComponent
{
public:
    MessageComponent (const juce::String& markdownText, bool isIndented);
    ~MessageComponent() override;

    /** Shows `text` (markdown); `markdown` itself is left as it is. */
    void setMarkdownString (const juce::String& text);
    void setTextAlpha (float alpha);

    int getIntrinsicHeight() const override { return intrinsicHeight; }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The text as displayed, for tests: the runs' texts joined. */
    juce::String getDisplayedText() const;
    /** Whether a press has made the text selectable. */
    bool isSelectable() const noexcept { return selectable; }
    /** The selected characters of the displayed text, and their text. */
    juce::Range<int> getSelection() const noexcept;
    juce::String getSelectedText() const;
    void selectAll();
    /** Puts the selected text on the clipboard (nothing when none is selected). */
    void copy() const;
    /** The index in the displayed text of the character at `position` (the view's
        coordinates), or the nearest one laid out. */
    int characterIndexAt (juce::Point<int> position) const;

    /** Whether every block is laid out at the current width. */
    bool isFullyLaidOut() const noexcept { return allBlocksBuilt && nextBlockToLayOut >= blocks.size(); }
    size_t getNumBlocks() const noexcept { return blocks.size(); }

    /** The most characters one block holds (a longer line is cut, at a blank when it has
        one), and the most one call lays out before leaving the rest to later turns. */
    static constexpr int blockCharacters = 2048;
    static constexpr int charactersPerLayoutTurn = 16384;

    /** Called after a later turn of the message loop has changed the intrinsic height. */
    std::function<void()> onHeightChanged;

protected:
    int textLeft() const { return (indented ? 36 : 8) + textInset; }
    int textWidth() const { return getWidth() - 44 - textInset; }
    void displayMarkdown() { setMarkdownString (markdown); }

    int intrinsicHeight = 0;
    juce::String markdown;
    bool indented;
    /** Pixels kept free before the text for what a subclass draws there; the text is
        that much narrower. */
    int textInset = 0;
    float textAlpha = 1.0f;

private:
    struct Block
    {
        /** The block's own text, and where it starts in the displayed text. */
        juce::AttributedString text;
        int start = 0;
        int textLength = 0;
        int length = 0;
        bool endsLine = false;
        bool continuesLine = false;

        // Laid out at the current width: the row the block before left over followed by
        // the block's text, and the same with its too-wide words broken.
        juce::AttributedString source;
        int sourceStart = 0;
        juce::AttributedString laid;
        /** The indices in `laid` of the line breaks that breaking words put in. */
        std::vector<int> insertedBreaks;
        int sourceLength = 0;
        juce::TextLayout layout;
        /** The rows drawn here: a row the next block carries on is drawn there, laid
            out again from `carriedFrom` in `source`. */
        int shownLines = 0;
        int carriedFrom = 0;
        float top = 0, height = 0;
    };

    struct LaterLayout : juce::AsyncUpdater
    {
        explicit LaterLayout (MessageComponent& c) : owner (c) {}
        void handleAsyncUpdate() override { owner.layOutMoreBlocks(); }
        MessageComponent& owner;
    };

    /** Rebuilds the blocks from `runs`, lays them out and repaints. */
    void showMarkup();
    void buildAttributedString();
    /** Lays out the next blocks, up to `charactersPerLayoutTurn`, and schedules the rest. */
    void layOutBlocks();
    void layOutBlock (size_t index);
    void layOutMoreBlocks();
    /** The text height: the laid-out blocks, and an estimate from their lines for the rest. */
    int textHeight() const;
    void updateFonts();
    juce::Colour textColour() const;

    /** The index in the displayed text of a character of a block's laid-out text. */
    static int displayedIndex (const Block& block, int laidIndex);
    /** The block laid out at `y` (the text's coordinates), the last one above it otherwise. */
    size_t blockAt (float y) const;
    /** The left edge of each character of `line`, and the right edge of its last one. */
    static std::vector<float> characterEdges (const Block& block, const juce::TextLayout::Line& line);
    void paintSelection (juce::Graphics&, const Block&, float y) const;
    void showMenu();

    std::shared_ptr<const MessageBlockBuilder::Runs> runs;
    std::unique_ptr<MessageBlockBuilder> builder;
    bool allBlocksBuilt = false;
    std::vector<Block> blocks;
    size_t nextBlockToLayOut = 0;
    int laidOutWidth = -1;
    LaterLayout laterLayout { *this };
    bool selectable = false;
    int selectionAnchor = 0, selectionEnd = 0;
    int displayedLength = 0;
    /** The displayed text, joined when a selection first needs it. */
    mutable juce::String joinedText;
    juce::Font regularFont, boldFont;
    bool fontsSet = false;
};
} // namespace ry
