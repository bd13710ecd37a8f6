/*
 * Shows a message as selectable text, laid out a few blocks at a time. setMarkdownString takes the
 * runs and showMarkup drops the old blocks; resized then lays out a first turn for the width, and
 * layOutMoreBlocks takes a further one and reports a changed height. Blocks before
 * nextBlockToLayOut are laid out for laidOutWidth, and painting and hit testing use no others. The
 * selection is kept as positions in the whole displayed text. Layouts count in a block's laid
 * text, which may begin with a row carried from the block before and hold inserted breaks, so
 * displayedIndex converts between the two.
 */
#include "MessageComponent.h"

#include "BaseLookAndFeel.h"
#include "MessageBlockBuilder.h"

#include <algorithm>

namespace ry
{
namespace
{
/** The characters of `text` from `from` on, with their fonts and colours. */
juce::AttributedString tailOf (const juce::AttributedString& text, int from)
{
    juce::AttributedString tail;
    auto p = text.getText().getCharPointer();
    int position = 0;

    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        // With attributes 0 to 4 and 4 to 10 and `from` 6, the first is skipped and the second
        // gives its last four characters.
        const auto& attribute = text.getAttribute (i);
        const auto start = juce::jmax (from, attribute.range.getStart()), end = attribute.range.getEnd();

        if (start >= end)
            continue;

        // Ranges count characters, while the string's pointer must step over each one, so p and
        // position move on together and the text is walked once.
        for (; position < start; ++position)
            ++p;

        auto q = p;

        for (int n = start; n < end; ++n)
            ++q;

        tail.append (juce::String (p, q), attribute.font, attribute.colour);
        p = q;
        position = end;
    }

    return tail;
}

/** Where `wrapped`, which is `source` with line breaks put in, has the breaks that
    `source` lacks. Breaks go in only inside words, so a break facing anything else is one. */
std::vector<int> insertedBreaksOf (const juce::String& wrapped, const juce::String& source)
{
    std::vector<int> breaks;
    auto w = wrapped.getCharPointer(), s = source.getCharPointer();

    for (int i = 0; ! w.isEmpty(); ++i)
    {
        const auto c = w.getAndAdvance();

        // For "ab\ncd" made from "abcd", the break at index 2 faces c, so 2 is noted and the
        // source pointer waits. The indices are places in `wrapped` and ascend, as the binary
        // searches on them need.
        if (c == '\n' && *s != '\n')
            breaks.push_back (i);
        else
            ++s;
    }

    return breaks;
}

float topOf (const juce::TextLayout::Line& line)
{
    // The origin lies on the baseline, so the ascent is taken off to reach the top of the row.
    return line.lineOrigin.y - (line.runs.isEmpty() ? line.ascent : line.runs.getFirst()->font.getAscent());
}

bool isWordCharacter (juce::juce_wchar c)
{
    // Punctuation counts as part of a word, so a double click in "a.b, c" can take "a.b,".
    return ! juce::CharacterFunctions::isWhitespace (c) && c != 0;
}
} // namespace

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
    // Under another look, fonts once taken from a BaseLookAndFeel are kept. The plain fallback
    // leaves fontsSet false, so each rebuild asks again until such a look is found.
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
    auto next = sharedRunsOf (text);

    // The same text gives the same shared runs while a view holds them, so comparing pointers is
    // enough, and setting an unchanged text keeps the selection.
    if (next != runs)
    {
        runs = std::move (next);
        joinedText = {};
        displayedLength = 0;

        for (auto& run : *runs)
            displayedLength += run.text.length();

        // The old positions refer to the old text and would mark unrelated characters in the new
        // one.
        selectionAnchor = selectionEnd = 0;
    }

    showMarkup();
}

void MessageComponent::showMarkup()
{
    // Must come before resized(): it sets laidOutWidth to -1, without which an unchanged width
    // would lay out nothing.
    buildAttributedString();
    resized();
    repaint();
}

void MessageComponent::setTextAlpha (float alpha)
{
    if (alpha == textAlpha)
        return;

    // The alpha is applied while painting and has no part in the layout, so the blocks stay as
    // they are.
    textAlpha = alpha;
    repaint();
}

void MessageComponent::buildAttributedString()
{
    if (! fontsSet)
        updateFonts();

    blocks.clear();
    nextBlockToLayOut = 0;
    laidOutWidth = -1;
    // A turn still pending was meant for the blocks just dropped; resized() asks for a new one if
    // it is needed.
    laterLayout.cancelPendingUpdate();
    builder = std::make_unique<MessageBlockBuilder> (runs, regularFont, boldFont, textColour(), blockCharacters);
    allBlocksBuilt = false;
}

void MessageComponent::layOutBlocks()
{
    int characters = 0;
    // Each turn carries on below the last block laid out, so the blocks must be laid out in order.
    auto top = nextBlockToLayOut == 0 ? 0.0f : blocks[nextBlockToLayOut - 1].top + blocks[nextBlockToLayOut - 1].height;

    // The limit is checked before a block and not within it, so a turn may run over by part of one
    // block.
    while (characters < charactersPerLayoutTurn)
    {
        // Blocks already built are used again after a change of width; the builder is asked only
        // once they run out.
        if (nextBlockToLayOut == blocks.size())
        {
            MessageBlockBuilder::Block built;

            if (allBlocksBuilt || ! builder->next (built))
            {
                allBlocksBuilt = true;
                break;
            }

            Block block;
            // The line break after a block is in no block's text but counts in the displayed text:
            // after a block at 0 with 900 characters that ends its line, the next starts at 901.
            block.start = blocks.empty() ? 0 : blocks.back().start + blocks.back().textLength + (blocks.back().endsLine ? 1 : 0);
            block.text = std::move (built.text);
            // textLength includes the breaks inside the text and serves for positions; length
            // leaves them out and serves for the turn's limit and the height estimate.
            block.textLength = block.text.getText().length();
            block.length = built.length;
            block.endsLine = built.endsLine;
            block.continuesLine = built.continuesLine;
            blocks.push_back (std::move (block));
        }

        // Taken after push_back, which may move the blocks and would leave an earlier reference
        // dangling.
        auto& block = blocks[nextBlockToLayOut];
        layOutBlock (nextBlockToLayOut++);
        block.top = top;
        top += block.height;
        characters += block.length;
    }

    if (! isFullyLaidOut())
        laterLayout.triggerAsyncUpdate();
}

void MessageComponent::layOutBlock (size_t index)
{
    auto& block = blocks[index];

    // Needs the block before to be laid out for the same width already, since carriedFrom is set
    // there.
    if (index > 0 && blocks[index - 1].continuesLine)
    {
        const auto& before = blocks[index - 1];
        block.source = tailOf (before.source, before.carriedFrom);
        block.source.append (block.text);
        // If the block before has 1000 source characters from 0 and its last row starts at 950,
        // this source starts at 950 and holds those 50 characters and its own.
        block.sourceStart = before.sourceStart + before.carriedFrom;
        block.sourceLength = before.sourceLength - before.carriedFrom + block.textLength;
    }
    else
    {
        block.source = block.text;
        block.sourceStart = block.start;
        block.sourceLength = block.textLength;
    }

    const auto width = (float) laidOutWidth;

    if (auto wrapped = wrappedToWidth (block.source, width))
    {
        block.insertedBreaks = insertedBreaksOf (wrapped->getText(), block.source.getText());
        block.laid = std::move (*wrapped);
    }
    else
    {
        // A layout at a narrower width may have left breaks here that no longer apply.
        block.insertedBreaks.clear();
        block.laid = block.source;
    }

    block.layout.createLayout (block.laid, width);
    const auto lines = block.layout.getNumLines();

    if (! block.continuesLine)
    {
        block.shownLines = lines;
        block.height = block.layout.getHeight();
        return;
    }

    // The last row is unfinished: the next block lays it out again from its start, with
    // the rest of its line, and draws it there.
    block.shownLines = juce::jmax (0, lines - 1);
    // Stays 0 when the layout has no line, so that the whole source passes to the next block.
    block.carriedFrom = 0;
    block.height = 0;

    if (lines > 0)
    {
        auto& last = block.layout.getLine (lines - 1);
        const auto laidStart = last.stringRange.getStart();
        const auto breaksBefore =
            std::lower_bound (block.insertedBreaks.begin(), block.insertedBreaks.end(), laidStart) - block.insertedBreaks.begin();
        // Laid positions count the inserted breaks, source positions do not: with one break at 40,
        // a last row starting at laid index 41 starts at source index 40.
        block.carriedFrom = juce::jlimit (0, block.sourceLength, laidStart - (int) breaksBefore);
        // The block ends where its unfinished row begins, so the next block draws that row in the
        // same place. A block with a single row gets no height and shows nothing itself.
        block.height = lines > 1 ? topOf (last) : 0.0f;
        // Keeps paint() from drawing the row twice. It must follow topOf, which reads the first
        // run's font.
        last.runs.clear();
    }
}

void MessageComponent::layOutMoreBlocks()
{
    if (laidOutWidth <= 0)
        return;

    const auto before = intrinsicHeight;
    layOutBlocks();
    // The width is unchanged, so this lays out nothing anew and only works out the height from the
    // blocks now done.
    resized();
    repaint();

    if (intrinsicHeight != before && onHeightChanged != nullptr)
        onHeightChanged();
}

int MessageComponent::textHeight() const
{
    if (isFullyLaidOut() && blocks.size() == 1)
        return (int) blocks.front().layout.getHeight();

    const auto laidOut = nextBlockToLayOut == 0 ? 0.0f : blocks[nextBlockToLayOut - 1].top + blocks[nextBlockToLayOut - 1].height;

    // Until they are laid out, the rest count as lines of average letters.
    const auto lineHeight = regularFont.getHeight();
    // At line height 14 and width 350 this gives 50 letters a line; 1020 characters and 3 breaks
    // left then count as 21 + 3 lines, or 336.
    const auto lettersPerLine = juce::jmax (1.0f, (float) laidOutWidth / (0.5f * lineHeight));
    int characters = builder != nullptr ? builder->getRemainingCharacters() : 0;
    int lineBreaks = builder != nullptr ? builder->getRemainingLineBreaks() : 0;

    // The builder has already counted these blocks as used, though after a change of width they
    // wait to be laid out again.
    for (size_t i = nextBlockToLayOut; i < blocks.size(); ++i)
        characters += blocks[i].length;

    return (int) std::ceil (laidOut)
           + (int) (lineHeight * (std::ceil ((float) characters / lettersPerLine) + (float) lineBreaks));
}

juce::String MessageComponent::getDisplayedText() const
{
    // Joined on first need and kept until the runs change. It comes from the runs because the
    // blocks' texts lack the breaks between them.
    if (joinedText.isEmpty() && displayedLength > 0)
    {
        juce::StringArray texts;

        for (auto& run : *runs)
            texts.add (run.text);

        joinedText = texts.joinIntoString ({});
    }

    return joinedText;
}

juce::Range<int> MessageComponent::getSelection() const noexcept
{
    // The anchor lies after the end when the selection was made backwards: 12 and 5 give 5 to 12.
    return juce::Range<int>::between (selectionAnchor, selectionEnd).getIntersectionWith ({ 0, displayedLength });
}

juce::String MessageComponent::getSelectedText() const
{
    const auto selection = getSelection();
    return selection.isEmpty() ? juce::String() : getDisplayedText().substring (selection.getStart(), selection.getEnd());
}

void MessageComponent::selectAll()
{
    selectable = true;
    selectionAnchor = 0;
    selectionEnd = displayedLength;
    repaint();
}

void MessageComponent::copy() const
{
    // With nothing selected the clipboard keeps what it holds.
    if (! getSelection().isEmpty())
        juce::SystemClipboard::copyTextToClipboard (getSelectedText());
}

int MessageComponent::displayedIndex (const Block& block, int laidIndex)
{
    const auto breaksBefore =
        std::lower_bound (block.insertedBreaks.begin(), block.insertedBreaks.end(), laidIndex) - block.insertedBreaks.begin();
    // In a block starting at 100 with a break inserted at 8, laid index 7 is 107, and both 8 and 9
    // are 108: the break shares the position of the letter after it.
    return block.sourceStart + laidIndex - (int) breaksBefore;
}

size_t MessageComponent::blockAt (float y) const
{
    size_t found = 0;

    for (size_t i = 0; i < nextBlockToLayOut && blocks[i].top <= y; ++i)
        if (blocks[i].shownLines > 0)
            found = i;

    return found;
}

std::vector<float> MessageComponent::characterEdges (const Block& block, const juce::TextLayout::Line& line)
{
    const auto range = line.stringRange;
    std::vector<float> edges;
    // A row of n characters has n + 1 edges, from the left of the first to the right of the last.
    edges.reserve ((size_t) range.getLength() + 1);
    auto x = line.lineOrigin.x;
    edges.push_back (x);
    auto p = block.laid.getText().getCharPointer();

    for (int n = 0; n < range.getStart() && ! p.isEmpty(); ++n)
        ++p;

    for (int i = 0; i < block.laid.getNumAttributes(); ++i)
    {
        const auto& attribute = block.laid.getAttribute (i);
        const auto part = attribute.range.getIntersectionWith (range);

        if (part.isEmpty())
            continue;

        auto q = p;

        for (int n = 0; n < part.getLength() && ! q.isEmpty(); ++n)
            ++q;

        // Measured as the layout measures them: line ends and tabs as blanks.
        const auto text = juce::String (p, q).replaceCharacters ("\r\n\t", "   ");
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        attribute.font.getGlyphPositions (text, glyphs, offsets);
        const auto letters = part.getLength();

        // When glyphs and letters do not match one to one, as with ligatures, the part's width is
        // shared out evenly: 4 letters over 30 get 7.5 each.
        for (int k = 1; k <= letters; ++k)
            edges.push_back (offsets.size() == letters + 1 ? x + offsets[k]
                                                           : x + offsets.getLast() * (float) k / (float) letters);

        x = edges.back();
        p = q;
    }

    // Callers read the edge after any character of the row, so the list is filled up to its full
    // size.
    while ((int) edges.size() < range.getLength() + 1)
        edges.push_back (x);

    return edges;
}

int MessageComponent::characterIndexAt (juce::Point<int> position) const
{
    if (nextBlockToLayOut == 0)
        return 0;

    // Takes off the same 10 and textLeft() that paint() adds, which leaves a point relative to the
    // blocks.
    const auto y = (float) (position.y - 10), x = (float) (position.x - textLeft());
    const auto& block = blocks[blockAt (y)];

    if (block.shownLines == 0)
        return block.sourceStart;

    int lineIndex = 0;

    // Stops at the last shown row, so a point below the text falls on that row and the carried one
    // is not reached.
    while (lineIndex < block.shownLines - 1 && block.layout.getLine (lineIndex).getLineBoundsY().getEnd() <= y - block.top)
        ++lineIndex;

    const auto& line = block.layout.getLine (lineIndex);
    const auto edges = characterEdges (block, line);
    const auto letters = line.stringRange.getLength();
    int k = 0;

    // The nearer side of a letter wins: with edges 0, 8 and 16, x = 5 is past the middle of the
    // first letter and gives 1, while x = 3 gives 0.
    while (k < letters && (edges[(size_t) k] + edges[(size_t) k + 1]) * 0.5f < x)
        ++k;

    // A row's line break is not a place on it: the end of the row is before the break.
    if (k == letters && letters > 0 && block.laid.getText()[line.stringRange.getEnd() - 1] == '\n')
        --k;

    return juce::jlimit (0, displayedLength, displayedIndex (block, line.stringRange.getStart() + k));
}

void MessageComponent::paintSelection (juce::Graphics& g, const Block& block, float y) const
{
    const auto selection = getSelection();

    // The source range includes a carried row, so the block that draws the row also marks it.
    if (selection.isEmpty() || ! selection.intersects ({ block.sourceStart, block.sourceStart + block.sourceLength }))
        return;

    g.setColour (findColour (juce::TextEditor::highlightColourId, true).withMultipliedAlpha (0.35f * textAlpha));

    for (int k = 0; k < block.shownLines; ++k)
    {
        const auto& line = block.layout.getLine (k);
        const auto start = line.stringRange.getStart(), letters = line.stringRange.getLength();

        // Rows wholly outside the selection are skipped before the letter by letter search.
        if (displayedIndex (block, start + letters) <= selection.getStart()
            || displayedIndex (block, start) >= selection.getEnd())
            continue;

        // For a row starting at displayed index 3 and a selection from 5 to 9, first is 2 and last
        // is 5, so the mark runs from edge 2 to edge 6.
        int first = -1, last = -1;

        for (int j = 0; j < letters; ++j)
            if (selection.contains (displayedIndex (block, start + j)))
            {
                first = first < 0 ? j : first;
                last = j;
            }

        if (first < 0)
            continue;

        const auto edges = characterEdges (block, line);
        const auto rows = line.getLineBoundsY();
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom ((float) textLeft() + edges[(size_t) first], y + rows.getStart(),
                                                                (float) textLeft() + edges[(size_t) last + 1],
                                                                y + rows.getEnd()));
    }
}

void MessageComponent::lookAndFeelChanged()
{
    updateFonts();

    // Fonts and colour are stored in the blocks' texts, so they must be built anew. The runs are
    // the same and the selection stays.
    if (! runs->empty())
        showMarkup();
}

void MessageComponent::resized()
{
    const auto width = textWidth();

    // A view not yet given its width lays out nothing rather than a column of letters.
    if (width <= 0)
    {
        // Makes the next usable width count as new. The built blocks are kept for it.
        laidOutWidth = -1;
        nextBlockToLayOut = 0;
        intrinsicHeight = 16;
        return;
    }

    // For an unchanged width the layouts stand, and only the height below is worked out again.
    if (width != laidOutWidth)
    {
        laidOutWidth = width;
        nextBlockToLayOut = 0;
        layOutBlocks();
    }

    intrinsicHeight = textHeight() + 16;
}

void MessageComponent::paint (juce::Graphics& g)
{
    g.setOpacity (textAlpha);
    const auto clip = g.getClipBounds();

    for (size_t i = 0; i < nextBlockToLayOut; ++i)
    {
        const auto& block = blocks[i];
        const auto y = 10.0f + block.top;

        if (y + block.height < (float) clip.getY())
            continue;

        // The blocks lie in order from top to bottom, so none after this one can be visible
        // either.
        if (y > (float) clip.getBottom())
            break;

        // Comes before the text so that the letters are drawn over the mark.
        paintSelection (g, block, y);
        const auto height = blocks.size() == 1 ? (float) (getHeight() - 16) : block.height;
        block.layout.draw (g, { (float) textLeft(), y, (float) textWidth(), height });
    }
}

void MessageComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! selectable)
    {
        selectable = true;
        setWantsKeyboardFocus (true);
        setMouseCursor (juce::MouseCursor::IBeamCursor);
    }

    // keyPressed is called only with the keyboard focus, and the focus can be taken only while the
    // component is on screen.
    if (isShowing())
        grabKeyboardFocus();

    if (e.mods.isPopupMenu())
    {
        // Leaves the selection alone, so that the menu's Copy applies to it.
        showMenu();
        return;
    }

    // With shift held the old anchor stays: an anchor at 5 and a click at 20 select 5 to 20.
    selectionEnd = characterIndexAt (e.getPosition());

    if (! e.mods.isShiftDown())
        selectionAnchor = selectionEnd;

    repaint();
}

void MessageComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! selectable || e.mods.isPopupMenu())
        return;

    // Only the end moves; getSelection puts the two in order when the drag goes back past the
    // anchor.
    selectionEnd = characterIndexAt (e.getPosition());
    repaint();
}

void MessageComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! selectable || e.mods.isPopupMenu())
        return;

    const auto text = getDisplayedText();
    const auto at = characterIndexAt (e.getPosition());
    auto start = at, end = at;

    // In "foo bar", a double click at 5 walks back to 4 and on to 7 and selects "bar". Between two
    // blanks neither loop moves and the selection is empty.
    while (start > 0 && isWordCharacter (text[start - 1]))
        --start;

    while (end < displayedLength && isWordCharacter (text[end]))
        ++end;

    selectionAnchor = start;
    selectionEnd = end;
    repaint();
}

bool MessageComponent::keyPressed (const juce::KeyPress& key)
{
    if (! selectable)
        return false;

    // The command modifier is Ctrl on Windows and Linux and Cmd on macOS. The key counts as
    // handled even when nothing is selected.
    if (key == juce::KeyPress ('c', juce::ModifierKeys::commandModifier, 0)
        || key == juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys::ctrlModifier, 0))
    {
        copy();
        return true;
    }

    if (key == juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0))
    {
        selectAll();
        return true;
    }

    return false;
}

void MessageComponent::showMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, TRANS ("Copy"), ! getSelection().isEmpty());
    menu.addItem (2, TRANS ("Select All"), displayedLength > 0);
    // The menu answers later, when the component may be gone. The safe pointer is then null, where
    // a captured `this` would dangle. A dismissed menu gives 0, which matches neither item.
    juce::Component::SafePointer<MessageComponent> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [self] (int chosen) {
        if (self == nullptr)
            return;

        if (chosen == 1)
            self->copy();
        else if (chosen == 2)
            self->selectAll();
    });
}
} // namespace ry
