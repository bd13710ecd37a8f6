#pragma once

#include "IntrinsicHeightComponent.h"
#include "MessageBlockBuilder.h"

namespace ry
{
/** A block of the assistant's markdown text: prompts, descriptions, progress texts and
    history entries. Painted from a laid-out attributed string until the first press,
    then shown in a read-only transparent text editor so that it can be selected and
    copied. Its height follows its width. Links are inert text. Message thread only.

    A long text is laid out in blocks of a bounded size: one call lays out a bounded
    number of characters and the rest follows on later turns of the message loop, so
    that an answer of megabytes never holds the thread for long. It is still shown
    whole: `onHeightChanged` tells the owner to stack its rows again as blocks arrive,
    and painting draws only the blocks in view. */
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
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The text as displayed, for tests: the runs' texts joined. */
    juce::String getDisplayedText() const;
    bool isShowingEditor() const noexcept { return useTextEditor; }
    /** Whether every block is laid out at the current width. */
    bool isFullyLaidOut() const noexcept { return allBlocksBuilt && nextBlockToLayOut >= blocks.size(); }
    size_t getNumBlocks() const noexcept { return blocks.size(); }

    /** The most characters one block holds (a longer line is cut, at a blank when it has
        one), and the most one call lays out before leaving the rest to later turns. */
    static constexpr int blockCharacters = 2048;
    static constexpr int charactersPerLayoutTurn = 16384;
    /** The most changes between regular and bold text the selectable mode keeps. */
    static constexpr int maxEditorFontChanges = 64;

    /** Called after a later turn of the message loop has changed the intrinsic height. */
    std::function<void()> onHeightChanged;

protected:
    int textLeft() const { return indented ? 36 : 8; }
    void displayMarkdown() { setMarkdownString (markdown); }

    int intrinsicHeight = 0;
    juce::String markdown;
    bool indented;
    float textAlpha = 1.0f;

private:
    struct Block
    {
        juce::AttributedString text;
        /** The text with its too-wide words broken, at the width laid out. */
        std::optional<juce::AttributedString> wrapped;
        juce::TextLayout layout;
        int length = 0;
        int top = 0;
        int height = 0;
        bool endsLine = false;
    };

    struct LaterLayout : juce::AsyncUpdater
    {
        explicit LaterLayout (MessageComponent& c) : owner (c) {}
        void handleAsyncUpdate() override { owner.layOutMoreBlocks(); }
        MessageComponent& owner;
    };

    /** Rebuilds the active mode from `runs`, lays it out and repaints. */
    void showMarkup();
    void buildAttributedString();
    /** Lays out the next blocks, up to `charactersPerLayoutTurn`, and schedules the rest. */
    void layOutBlocks();
    void layOutMoreBlocks();
    /** The text height: the laid-out blocks, and an estimate from their lines for the rest. */
    int textHeight() const;
    void populateTextEditor();
    void updateFonts();
    juce::Colour textColour() const;

    std::shared_ptr<const MessageBlockBuilder::Runs> runs;
    std::unique_ptr<MessageBlockBuilder> builder;
    bool allBlocksBuilt = false;
    std::vector<Block> blocks;
    size_t nextBlockToLayOut = 0;
    int laidOutWidth = -1;
    LaterLayout laterLayout { *this };
    std::unique_ptr<juce::TextEditor> textEditor;
    bool useTextEditor = false;
    juce::Font regularFont, boldFont;
    bool fontsSet = false;
};
} // namespace ry
