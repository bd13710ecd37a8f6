/*
 * Answers pointer hits and works out new widths for a header by walking the column list and adding
 * up widths, so a right edge is the sum of the widths up to it. One search for the nearest column
 * that may change width underlies the fitting, the trade test and the drag, which keeps them
 * agreed on which columns give way. Nothing is kept between calls.
 */
#include "TableColumns.h"

#include <algorithm>
#include <cstdlib>

namespace TableColumns
{
namespace
{
int minimumOf (const std::vector<int>& minimumWidths, size_t column)
{
    // A list shorter than the columns is allowed: the missing entries count as 0, as do negative
    // ones.
    return column < minimumWidths.size() ? std::max (0, minimumWidths[column]) : 0;
}

int nearestResizable (const std::vector<Column>& columns, int from, int step)
{
    // Both bounds are tested whatever the direction, so a start one past the last column is valid
    // and gives -1.
    for (int i = from; i >= 0 && i < (int) columns.size(); i += step)
        if (! columns[(size_t) i].fixedWidth)
            return i;
    return -1;
}
} // namespace

std::vector<Column> fitToWidth (std::vector<Column> columns, const std::vector<int>& minimumWidths, int width)
{
    const int slack = nearestResizable (columns, (int) columns.size() - 1, -1);
    if (slack < 0)
        return columns;

    int others = 0;
    for (size_t i = 0; i < columns.size(); ++i)
        if ((int) i != slack)
            others += columns[i].width;

    // With width 300, others 250 and a minimum of 80, the slack column gets 80 rather than 50.
    columns[(size_t) slack].width = std::max (minimumOf (minimumWidths, (size_t) slack), width - others);
    return columns;
}

int edgeUnder (const std::vector<Column>& columns, int x)
{
    int edge = 0;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        edge += columns[i].width;
        // The leftmost edge in reach wins: with edges at 100 and 104, x = 103 gives column 0.
        if (std::abs (edge - x) < edgeCatchDistance)
            return (int) i;
    }
    return -1;
}

int columnUnder (const std::vector<Column>& columns, int x)
{
    int edge = 0;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        edge += columns[i].width;
        // An x exactly on an edge belongs to the next column with any width.
        if (edge > x)
            return (int) i;
    }
    return -1;
}

bool isResizableEdge (const std::vector<Column>& columns, int edge)
{
    return edge >= 0 && edge + 1 < (int) columns.size() && ! columns[(size_t) edge].fixedWidth
           && ! columns[(size_t) edge + 1].fixedWidth;
}

bool canTradeAt (const std::vector<Column>& columns, int edge)
{
    return edge >= 0 && edge < (int) columns.size() && nearestResizable (columns, edge, -1) >= 0
           && nearestResizable (columns, edge + 1, 1) >= 0;
}

std::vector<Column> resizeByDrag (const std::vector<Column>& atDragStart, const std::vector<int>& minimumWidths, int edge,
                                  int travel)
{
    if (! canTradeAt (atDragStart, edge))
        return atDragStart;

    const int left = nearestResizable (atDragStart, edge, -1);
    const int right = nearestResizable (atDragStart, edge + 1, 1);
    const int l = atDragStart[(size_t) left].width;
    const int r = atDragStart[(size_t) right].width;
    // Widths 100 and 60 with a right minimum of 40 turn a travel of 50 into 20, giving 120 and 40.
    const int moved = travel >= 0 ? std::min (travel, r - minimumOf (minimumWidths, (size_t) right))
                                  : std::max (travel, minimumOf (minimumWidths, (size_t) left) - l);

    auto columns = atDragStart;
    columns[(size_t) left].width = l + moved;
    columns[(size_t) right].width = r - moved;
    return columns;
}
} // namespace TableColumns
