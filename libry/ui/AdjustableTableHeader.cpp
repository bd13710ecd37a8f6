/*
 * Draws the table's header row and turns mouse actions on it into listener calls. The titles let
 * clicks through, so the header itself decides in mouseDown whether a press is on an edge or a
 * column, and mouseDrag and mouseUp act on that decision. sortFields and columns run in parallel,
 * with one index naming the same column in both. TableColumnLayout does the width arithmetic, and
 * resized places the titles from its result.
 */
#include "AdjustableTableHeader.h"

#include "BaseLookAndFeel.h"

#include <cmath>

namespace ry
{
AdjustableTableHeader::SortField::SortField (const juce::String& title) : juce::Label ("FIELD", title)
{
    setInterceptsMouseClicks (false, false);
}

// The 36 pixels leave room for the centred text and its arrow: a 50 pixel text gives 86, the text
// ends at 68 and the arrow spans 72 to 82.
int AdjustableTableHeader::SortField::getMinimumWidth()
{
    const auto labelFont = getLookAndFeel().getLabelFont (*this);
    return (int) std::ceil (labelFont.getStringWidthFloat (getText())) + 36;
}

void AdjustableTableHeader::SortField::setSortOrder (int order)
{
    if (order == sortOrder)
        return;

    sortOrder = order;
    repaint();
}

void AdjustableTableHeader::SortField::paint (juce::Graphics& g)
{
    g.setColour (findColour (BaseLookAndFeel::sortFieldColourId));
    g.fillRect (getLocalBounds());
    // A column without a title shows only its background, never an arrow.
    if (getText().isEmpty())
        return;

    const auto labelFont = getLookAndFeel().getLabelFont (*this);
    g.setColour (findColour (BaseLookAndFeel::tableTextColourId));
    g.setFont (labelFont);
    g.drawText (getText(), getLocalBounds(), juce::Justification::centred, false);

    if (sortOrder != 1 && sortOrder != 2)
        return;

    const int textWidth = (int) std::ceil (labelFont.getStringWidthFloat (getText()));
    // Right end of the centred text, (text width + field width) / 2. The arrow starts 4 pixels
    // further on, 10 wide and 7 high.
    const auto ax = (float) ((textWidth + getWidth()) / 2);
    const auto top = (float) ((getHeight() - 7) / 2);
    const auto bottom = (float) ((getHeight() + 7) / 2);
    juce::Path arrow;
    // Order 1 points up, order 2 points down.
    if (sortOrder == 1)
        arrow.addTriangle (ax + 4, bottom, ax + 14, bottom, ax + 9, top);
    else
        arrow.addTriangle (ax + 4, top, ax + 14, top, ax + 9, bottom);
    g.fillPath (arrow);
}

AdjustableTableHeader::AdjustableTableHeader (const std::vector<std::tuple<juce::String, int, bool>>& columnList)
{
    addAndMakeVisible (selectorButton);
    selectorButton.addListener (this);

    for (const auto& [title, width, fixedWidth] : columnList)
    {
        sortFields.push_back (std::make_unique<SortField> (title));
        columns.push_back ({ width, fixedWidth });
        addAndMakeVisible (*sortFields.back());
    }

    setInterceptsMouseClicks (true, false);
}

std::vector<int> AdjustableTableHeader::getColumnWidths() const
{
    std::vector<int> widths;
    for (const auto& column : columns)
        widths.push_back (column.width);
    return widths;
}

// Surplus widths are ignored and columns without a new width keep theirs. The layout then fits the
// result to the header, so getColumnWidths may return other numbers. Listeners are not told.
void AdjustableTableHeader::setColumnWidths (const std::vector<int>& widths)
{
    for (size_t i = 0; i < columns.size() && i < widths.size(); ++i)
        columns[i].width = widths[i];
    resized();
}

std::vector<int> AdjustableTableHeader::getMinimumWidths()
{
    std::vector<int> minimums;
    for (auto& field : sortFields)
        minimums.push_back (field->getMinimumWidth());
    return minimums;
}

// At most one title carries an arrow; a column outside the range, such as -1, clears them all.
void AdjustableTableHeader::setSortOrder (int column, int order)
{
    for (size_t i = 0; i < sortFields.size(); ++i)
        sortFields[i]->setSortOrder ((int) i == column ? order : 0);
}

void AdjustableTableHeader::setSelectorState (int state)
{
    // The button numbers its states differently: 2 (all) is sent as 1, 1 (some) as 2, and anything
    // else as 0.
    selectorButton.setState (state == 2 ? 1 : (state == 1 ? 2 : 0));
}

void AdjustableTableHeader::resized()
{
    selectorButton.setBounds (0, 0, TableColumnLayout::selectorColumnWidth - spacing / 2, getHeight());
    // The fitted widths replace the stored ones, so each resize starts from the previous result.
    columns = TableColumnLayout::fitToWidth (columns, getMinimumWidths(), getWidth());

    int x = TableColumnLayout::selectorColumnWidth;
    for (size_t i = 0; i < sortFields.size(); ++i)
    {
        const bool isLast = i + 1 == sortFields.size();
        // The last title stretches to the header's right edge. With a header 400 wide, x at 300
        // and a column of 90, it gets max (99, 88) = 99 pixels.
        const int width =
            isLast ? std::max (getWidth() - x - spacing / 2, columns[i].width - spacing) : columns[i].width - spacing;
        // A column narrower than the spacing would give a negative width, hence the lower bound of
        // 0.
        sortFields[i]->setBounds (x + spacing / 2, 0, std::max (0, width), getHeight());
        x += columns[i].width;
    }
}

void AdjustableTableHeader::lookAndFeelChanged()
{
    if (auto* base = dynamic_cast<BaseLookAndFeel*> (&getLookAndFeel()))
        for (auto& field : sortFields)
            field->setFont (base->getFont().withHeight (12.0f));
}

// An edge takes precedence over the column beneath it, so a press there can resize but not sort.
void AdjustableTableHeader::mouseDown (const juce::MouseEvent& e)
{
    widthsAtDragStart = columns;
    draggedEdge = TableColumnLayout::edgeUnder (columns, e.x);
    clickedColumn = draggedEdge >= 0 ? -1 : TableColumnLayout::columnUnder (columns, e.x);
}

void AdjustableTableHeader::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedEdge < 0)
        return;

    // Works from the widths at the press and the total distance, not from the last step. Rounding
    // therefore does not build up, and moving the pointer back restores the widths.
    auto resizedColumns = TableColumnLayout::resizeByDrag (widthsAtDragStart, getMinimumWidths(), draggedEdge,
                                                           juce::roundToInt ((float) e.getDistanceFromDragStartX()));
    if (resizedColumns.size() != columns.size())
        return;

    // Replaced before the listeners run, because they read the new widths through getColumnWidths.
    columns = std::move (resizedColumns);
    listeners.call ([this] (Listener& l) { l.tableHeaderWidthsChanged (*this); });
    resized();
}

void AdjustableTableHeader::mouseUp (const juce::MouseEvent& e)
{
    // A press that turned into a drag does not count as a click, even if it ends on the same
    // column.
    if (clickedColumn != -1 && ! e.mouseWasDraggedSinceMouseDown())
    {
        const int column = clickedColumn;
        listeners.call ([this, column] (Listener& l) { l.tableHeaderColumnClicked (*this, column); });
    }

    clickedColumn = -1;
    // Must be cleared before the cursor update, which would otherwise still show the cursor of the
    // dragged edge.
    draggedEdge = -1;
    updateMouseCursor (e.x);
}

void AdjustableTableHeader::updateMouseCursor (int x)
{
    // During a drag the cursor belongs to the dragged edge, even when the pointer has moved away
    // from it.
    const int edge = draggedEdge >= 0 ? draggedEdge : TableColumnLayout::edgeUnder (columns, x);
    setMouseCursor (TableColumnLayout::isResizableEdge (columns, edge) ? juce::MouseCursor::LeftRightResizeCursor
                                                                       : juce::MouseCursor::NormalCursor);
}

void AdjustableTableHeader::buttonClicked (juce::Button* button)
{
    if (button == &selectorButton)
        sendSelectorClicked();
}

void AdjustableTableHeader::sendSelectorClicked()
{
    listeners.call ([this] (Listener& l) { l.tableHeaderSelectorClicked (*this); });
}
} // namespace ry
