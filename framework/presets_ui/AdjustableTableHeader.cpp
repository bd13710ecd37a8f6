/*
 * Lays out a row of column titles and turns mouse input into column resizing and title clicks.
 * Widths are kept in unscaled units: mouse positions are divided by the scale on the way in, and
 * title bounds are multiplied by it on the way out. A press picks either a boundary or a column, a
 * drag recalculates the widths from those at the press, and the release reports a click.
 * TableColumns does the width arithmetic, and titles and columns share their index.
 */
#include "AdjustableTableHeader.h"

#include <gui/WidgetDrawing.h>

AdjustableTableHeader::AdjustableTableHeader (const std::vector<ColumnLayout>& layouts, OrvaneParameterFloat* scale)
    : uiScale (scale)
{
    for (const auto& layout : layouts)
    {
        auto* title = titles.add (new OrvaneSortLabel (layout.title, layout.title, scale, layout.icon));
        // The titles let the mouse through, so the header gets each event in its own coordinates,
        // which the edge and icon tests rely on.
        title->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (title);
        columns.push_back ({ layout.width, layout.fixed });
    }
    setInterceptsMouseClicks (true, false);
}

float AdjustableTableHeader::getScale() const
{
    return WidgetDrawing::scaleOf (uiScale);
}

std::vector<int> AdjustableTableHeader::getColumnWidths() const
{
    std::vector<int> widths;
    for (const auto& c : columns)
        widths.push_back (c.width);
    return widths;
}

int AdjustableTableHeader::getMinimumColumnWidth (OrvaneSortLabel& title) const
{
    const auto font = title.getLookAndFeel().getLabelFont (title);
    // In pixels: a text 41.2 wide in a title 20 high needs 42 + 60 = 102, which
    // getMinimumWidthUnits turns into 51 at scale 2.
    return (int) std::ceil (font.getStringWidthFloat (title.getText())) + 3 * title.getHeight();
}

std::vector<int> AdjustableTableHeader::getMinimumWidthUnits()
{
    const auto s = getScale();
    std::vector<int> minimums;
    for (auto* title : titles)
        minimums.push_back ((int) ((float) getMinimumColumnWidth (*title) / s));
    return minimums;
}

void AdjustableTableHeader::updateMouseCursor (int x)
{
    // During a drag the held boundary decides the cursor, even when the pointer has run ahead of
    // it.
    const auto candidate =
        draggedBoundary >= 0 ? draggedBoundary : TableColumns::edgeUnder (columns, (int) ((float) x / getScale()));
    setMouseCursor (TableColumns::isResizableEdge (columns, candidate) ? juce::MouseCursor::LeftRightResizeCursor
                                                                       : juce::MouseCursor::NormalCursor);
}

void AdjustableTableHeader::mouseDown (const juce::MouseEvent& e)
{
    startWidths = columns;
    const auto x = (int) ((float) e.x / getScale());
    draggedBoundary = TableColumns::edgeUnder (columns, x);
    // -1 means none; a press on a boundary never counts as a column click.
    pressedColumn = draggedBoundary >= 0 ? -1 : TableColumns::columnUnder (columns, x);
}

void AdjustableTableHeader::mouseDrag (const juce::MouseEvent& e)
{
    if (! TableColumns::canTradeAt (startWidths, draggedBoundary))
        return;

    const int travel = (int) ((float) juce::roundToInt (e.position.x - e.mouseDownPosition.x) / getScale());
    // Starting from the widths at the press keeps rounding from adding up over many events. At
    // scale 1.5 a pull of 30 pixels is a travel of 20 units.
    columns = TableColumns::resizeByDrag (startWidths, getMinimumWidthUnits(), draggedBoundary, travel);
    listeners.call ([this] (Listener& l) { l.tableHeaderWidthsChanged (this); });
    resized();
}

void AdjustableTableHeader::mouseUp (const juce::MouseEvent& e)
{
    if (pressedColumn >= 0 && ! e.mouseWasDraggedSinceMouseDown())
    {
        const auto column = pressedColumn;
        auto* title = titles[column];
        // The icon area is a square as wide as the title is high, at its left end. A title without
        // text reports a column click wherever it is hit.
        if (title->getText().isNotEmpty() && e.x < title->getX() + title->getHeight())
            listeners.call ([this, column] (Listener& l) { l.tableHeaderIconClicked (this, column); });
        else
            listeners.call ([this, column] (Listener& l) { l.tableHeaderColumnClicked (this, column); });
    }
    // Both marks are cleared first, so the cursor follows what now lies under the pointer.
    pressedColumn = -1;
    draggedBoundary = -1;
    updateMouseCursor (e.x);
}

void AdjustableTableHeader::resized()
{
    const auto s = getScale();
    const auto totalUnits = (float) getWidth() / s;
    columns = TableColumns::fitToWidth (columns, {}, (int) totalUnits);

    int sum = 0;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        // Neighbours leave a gap around their boundary: widths 100 and 60 at scale 1 in 160 pixels
        // give titles from 0 to 99 and from 101 to 160.
        const float left = i == 0 ? 0.0f : (float) (sum + 1);
        const float right = i + 1 == columns.size() ? totalUnits : (float) (sum + columns[i].width - 1);
        titles[(int) i]->setBounds ((int) (left * s), 0, (int) (((float) (int) right - left) * s), getHeight());
        sum += columns[i].width;
    }
}
