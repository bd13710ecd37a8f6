#include "AdjustableTableHeader.h"

#include <gui/WidgetDrawing.h>

AdjustableTableHeader::AdjustableTableHeader (const std::vector<ColumnLayout>& layouts, OrvaneParameterFloat* scale)
    : uiScale (scale)
{
    for (const auto& layout : layouts)
    {
        auto* title = titles.add (new OrvaneSortLabel (layout.title, layout.title, scale, layout.icon));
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
    return (int) std::ceil (font.getStringWidthFloat (title.getText())) + 3 * title.getHeight();
}

int AdjustableTableHeader::boundaryNear (int xUnits) const
{
    int edge = 0;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        edge += columns[i].width;
        if (std::abs (edge - xUnits) < 6)
            return (int) i;
    }
    return -1;
}

void AdjustableTableHeader::updateMouseCursor (int x)
{
    const auto candidate = draggedBoundary >= 0 ? draggedBoundary : boundaryNear ((int) ((float) x / getScale()));
    const auto last = (int) columns.size() - 1;
    const bool resizable =
        candidate >= 0 && candidate < last && ! columns[(size_t) candidate].fixed && ! columns[(size_t) candidate + 1].fixed;
    setMouseCursor (resizable ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
}

void AdjustableTableHeader::mouseMove (const juce::MouseEvent& e)
{
    updateMouseCursor (e.x);
}
void AdjustableTableHeader::mouseEnter (const juce::MouseEvent& e)
{
    updateMouseCursor (e.x);
}
void AdjustableTableHeader::mouseExit (const juce::MouseEvent& e)
{
    updateMouseCursor (e.x);
}

void AdjustableTableHeader::mouseDown (const juce::MouseEvent& e)
{
    startWidths = columns;
    const auto x = (int) ((float) e.x / getScale());
    draggedBoundary = boundaryNear (x);
    if (draggedBoundary >= 0)
        return;

    pressedColumn = -1;
    int edge = 0;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        edge += columns[i].width;
        if (edge > x)
        {
            pressedColumn = (int) i;
            break;
        }
    }
}

void AdjustableTableHeader::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedBoundary < 0)
        return;

    int left = draggedBoundary;
    while (columns[(size_t) left].fixed)
    {
        if (left == 0)
            return;
        --left;
    }
    int right = -1;
    for (auto i = (size_t) draggedBoundary + 1; i < columns.size(); ++i)
        if (! columns[i].fixed)
        {
            right = (int) i;
            break;
        }
    if (right < 0)
        return;

    const auto s = getScale();
    const int d = (int) ((float) juce::roundToInt (e.position.x - e.mouseDownPosition.x) / s);
    const int startL = startWidths[(size_t) left].width, startR = startWidths[(size_t) right].width;
    const int minL = (int) ((float) getMinimumColumnWidth (*titles[left]) / s);
    const int minR = (int) ((float) getMinimumColumnWidth (*titles[right]) / s);
    const int applied = d < 0 ? std::max (d, minL - startL) : std::min (d, startR - minR);

    columns[(size_t) left].width = startL + applied;
    columns[(size_t) right].width = startR - applied;
    listeners.call ([this] (Listener& l) { l.tableHeaderWidthsChanged (this); });
    resized();
}

void AdjustableTableHeader::mouseUp (const juce::MouseEvent& e)
{
    if (pressedColumn >= 0 && ! e.mouseWasDraggedSinceMouseDown())
    {
        const auto column = pressedColumn;
        auto* title = titles[column];
        if (title->getText().isNotEmpty() && e.x < title->getX() + title->getHeight())
            listeners.call ([this, column] (Listener& l) { l.tableHeaderIconClicked (this, column); });
        else
            listeners.call ([this, column] (Listener& l) { l.tableHeaderColumnClicked (this, column); });
    }
    pressedColumn = -1;
    draggedBoundary = -1;
    updateMouseCursor (e.x);
}

void AdjustableTableHeader::resized()
{
    const auto s = getScale();
    const auto totalUnits = (float) getWidth() / s;

    for (auto i = (int) columns.size() - 1; i >= 0; --i)
    {
        if (columns[(size_t) i].fixed)
            continue;
        int others = 0;
        for (size_t j = 0; j < columns.size(); ++j)
            if ((int) j != i)
                others += columns[j].width;
        columns[(size_t) i].width = (int) (totalUnits - (float) others);
    }

    int sum = 0;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        const float left = i == 0 ? 0.0f : (float) (sum + 1);
        const float right = i + 1 == columns.size() ? totalUnits : (float) (sum + columns[i].width - 1);
        titles[(int) i]->setBounds ((int) (left * s), 0, (int) (((float) (int) right - left) * s), getHeight());
        sum += columns[i].width;
    }
}
