#include "MessageComponent.h"

#include "BaseLookAndFeel.h"
#include "MessageBlockBuilder.h"

namespace ry
{
MessageComponent::MessageComponent (const juce::String& markdownText, bool isIndented)
    : markdown (markdownText), indented (isIndented)
{
    setMarkdownString (markdown);
}

MessageComponent::~MessageComponent() = default;

juce::Colour MessageComponent::textColour() const
{
    return findColour (BaseLookAndFeel::messageTextColourId, true);
}

void MessageComponent::updateFonts()
{
    if (auto* base = dynamic_cast<BaseLookAndFeel*> (&getLookAndFeel()))
    {
        regularFont = base->getFont().withPointHeight (11.0f);
        boldFont = base->getBoldFont().withPointHeight (11.0f);
        fontsSet = true;
    }
    else if (! fontsSet)
    {
        regularFont = juce::Font (11.0f);
        boldFont = regularFont.boldened();
    }
}

void MessageComponent::setMarkdownString (const juce::String& text)
{
    runs = sharedRunsOf (text);
    showMarkup();
}

void MessageComponent::showMarkup()
{
    if (useTextEditor && textEditor != nullptr)
        populateTextEditor();
    else
        buildAttributedString();

    resized();
    repaint();
}

void MessageComponent::setTextAlpha (float alpha)
{
    if (alpha == textAlpha)
        return;

    textAlpha = alpha;

    if (textEditor != nullptr)
        textEditor->setAlpha (alpha);

    repaint();
}

void MessageComponent::buildAttributedString()
{
    if (! fontsSet)
        updateFonts();

    blocks.clear();
    nextBlockToLayOut = 0;
    laidOutWidth = -1;
    laterLayout.cancelPendingUpdate();
    builder = std::make_unique<MessageBlockBuilder> (runs, regularFont, boldFont, textColour(), blockCharacters);
    allBlocksBuilt = false;
}

void MessageComponent::layOutBlocks()
{
    int characters = 0;
    int top = nextBlockToLayOut == 0 ? 0 : blocks[nextBlockToLayOut - 1].top + blocks[nextBlockToLayOut - 1].height;

    while (characters < charactersPerLayoutTurn)
    {
        if (nextBlockToLayOut == blocks.size())
        {
            MessageBlockBuilder::Block built;

            if (allBlocksBuilt || ! builder->next (built))
            {
                allBlocksBuilt = true;
                break;
            }

            blocks.push_back ({ std::move (built.text), {}, {}, built.length, 0, 0, built.endsLine });
        }

        auto& block = blocks[nextBlockToLayOut++];
        block.wrapped = wrappedToWidth (block.text, (float) laidOutWidth);
        block.layout.createLayout (block.wrapped.has_value() ? *block.wrapped : block.text, (float) laidOutWidth);
        block.top = top;
        block.height = (int) std::ceil (block.layout.getHeight());
        top += block.height;
        characters += block.length;
    }

    if (! isFullyLaidOut())
        laterLayout.triggerAsyncUpdate();
}

void MessageComponent::layOutMoreBlocks()
{
    if (laidOutWidth <= 0 || useTextEditor)
        return;

    const auto before = intrinsicHeight;
    layOutBlocks();
    resized();
    repaint();

    if (intrinsicHeight != before && onHeightChanged != nullptr)
        onHeightChanged();
}

int MessageComponent::textHeight() const
{
    if (isFullyLaidOut() && blocks.size() == 1)
        return (int) blocks.front().layout.getHeight();

    int height = 0;

    for (size_t i = 0; i < nextBlockToLayOut; ++i)
        height += blocks[i].height;

    // Until they are laid out, the rest count as lines of average letters.
    const auto lineHeight = regularFont.getHeight();
    const auto lettersPerLine = juce::jmax (1.0f, (float) laidOutWidth / (0.5f * lineHeight));
    int characters = builder != nullptr ? builder->getRemainingCharacters() : 0;
    int lineBreaks = builder != nullptr ? builder->getRemainingLineBreaks() : 0;

    for (size_t i = nextBlockToLayOut; i < blocks.size(); ++i)
        characters += blocks[i].length;

    return height + (int) (lineHeight * (std::ceil ((float) characters / lettersPerLine) + (float) lineBreaks));
}

void MessageComponent::populateTextEditor()
{
    if (textEditor == nullptr)
        return;

    textEditor->clear();
    textEditor->setColour (juce::TextEditor::textColourId, textColour());

    // Each insertion into a text editor costs what the editor already holds: text of one
    // font goes in at once.
    juce::StringArray pieces;
    bool piecesBold = false;

    auto insertPieces = [&] {
        if (pieces.isEmpty())
            return;

        textEditor->setFont (piecesBold ? boldFont : regularFont);
        textEditor->moveCaretToEnd();
        textEditor->insertTextAtCaret (pieces.joinIntoString ({}));
        pieces.clearQuick();
    };

    // An editor lays out all of its text again on every insertion: a text of many font
    // changes goes in as one piece of the regular font.
    int fontChanges = 0;

    for (size_t i = 1; i < runs->size(); ++i)
        fontChanges += (*runs)[i].bold != (*runs)[i - 1].bold ? 1 : 0;

    const bool keepFonts = fontChanges <= maxEditorFontChanges;

    for (auto& run : *runs)
    {
        const auto bold = keepFonts && run.bold;

        if (bold != piecesBold)
            insertPieces();

        piecesBold = bold;
        pieces.add (run.text);
    }

    insertPieces();
    textEditor->repaint();
}

juce::String MessageComponent::getDisplayedText() const
{
    if (useTextEditor && textEditor != nullptr)
        return textEditor->getText();

    juce::StringArray texts;

    for (auto& block : blocks)
        texts.add (block.endsLine ? block.text.getText() + "\n" : block.text.getText());

    return texts.joinIntoString ({});
}

void MessageComponent::lookAndFeelChanged()
{
    updateFonts();

    if (! runs->empty())
        showMarkup();
}

void MessageComponent::resized()
{
    const auto textWidth = getWidth() - 44;

    if (useTextEditor && textEditor != nullptr)
    {
        textEditor->setBounds (textLeft(), 10, textWidth, getHeight() - 16);
        textEditor->setBounds (textLeft(), 10, textWidth, 10000);
        const auto h = textEditor->getTextHeight();
        intrinsicHeight = h + 16;
        textEditor->setSize (textWidth, h + 5);
        return;
    }

    // A view not yet given its width lays out nothing rather than a column of letters.
    if (textWidth <= 0)
    {
        laidOutWidth = -1;
        nextBlockToLayOut = 0;
        intrinsicHeight = 16;
        return;
    }

    if (textWidth != laidOutWidth)
    {
        laidOutWidth = textWidth;
        nextBlockToLayOut = 0;
        layOutBlocks();
    }

    intrinsicHeight = textHeight() + 16;
}

void MessageComponent::paint (juce::Graphics& g)
{
    if (useTextEditor)
        return;

    g.setOpacity (textAlpha);
    const auto clip = g.getClipBounds();

    for (size_t i = 0; i < nextBlockToLayOut; ++i)
    {
        const auto& block = blocks[i];
        const auto y = 10 + block.top;

        if (y + block.height < clip.getY())
            continue;

        if (y > clip.getBottom())
            break;

        const auto height = blocks.size() == 1 ? getHeight() - 16 : block.height;
        block.layout.draw (g, juce::Rectangle<int> (textLeft(), y, getWidth() - 44, height).toFloat());
    }
}

void MessageComponent::mouseDown (const juce::MouseEvent&)
{
    if (useTextEditor)
        return;

    useTextEditor = true;
    textEditor = std::make_unique<juce::TextEditor>();
    addAndMakeVisible (*textEditor);
    textEditor->setReadOnly (true);
    textEditor->setMultiLine (true, true);
    textEditor->setScrollbarsShown (false);
    textEditor->setCaretVisible (false);

    for (auto id :
         { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId })
        textEditor->setColour (id, juce::Colours::transparentBlack);

    textEditor->setIndents (0, 0);
    textEditor->setBorder ({});
    textEditor->setAlpha (textAlpha);
    populateTextEditor();
    resized();
    repaint();
}
} // namespace ry
