#pragma once

#include <vector>

/** The column arithmetic of a table header whose inner column edges can be dragged:
    which edge or column lies under the pointer, fitting the columns to the header, and
    trading width between the neighbours of a dragged edge. Pure functions on widths in
    one unit (pixels or unscaled units, as the caller keeps them), measured from the
    left edge of the first column, so that a header's behaviour can be pinned from a
    table without a display. Plain C++: libry compiles it against its own build too. */
namespace TableColumns
{
/** How close (exclusive) the pointer must be to a column's right edge to catch it. */
constexpr int edgeCatchDistance = 6;

struct Column
{
    int width = 0;
    bool fixedWidth = false;
};

/** The columns after fitting them into `width`: the last resizable column takes what
    the others leave, but never less than its minimum width (none given: 0), so a narrow
    header lets the columns overflow rather than giving one a negative width. */
std::vector<Column> fitToWidth (std::vector<Column> columns, const std::vector<int>& minimumWidths, int width);

/** The column whose right edge lies within the catch distance of `x`, or -1. */
int edgeUnder (const std::vector<Column>& columns, int x);

/** The first column whose right edge lies right of `x`, or -1 right of every column. */
int columnUnder (const std::vector<Column>& columns, int x);

/** Whether the pointer over the edge of column `edge` offers a resize: both columns
    beside it are resizable. */
bool isResizableEdge (const std::vector<Column>& columns, int edge);

/** Whether dragging the edge of column `edge` can trade width: a resizable column lies
    at or left of it and another right of it. */
bool canTradeAt (const std::vector<Column>& columns, int edge);

/** The columns after dragging the right edge of `edge` by `travel` from the press: the
    nearest resizable columns on either side trade width, their sum stays constant and
    the shrinking one stops at its minimum. Computed from the press's widths, so dragging
    back restores them exactly. Unchanged when canTradeAt is false. */
std::vector<Column> resizeByDrag (const std::vector<Column>& atDragStart, const std::vector<int>& minimumWidths, int edge,
                                  int travel);
} // namespace TableColumns
