#pragma once

#include <array>
#include <vector>

namespace ry
{
/** The geometry of the preset table, shared by its header and rows, as pure functions
    so that the widths can be checked without a display. Every column starts after the
    20 px selector column; widths are in pixels. */
namespace TableColumnLayout
{
constexpr int selectorColumnWidth = 20;
/** How close (in pixels, exclusive) the pointer must be to a column's right edge to catch it. */
constexpr int edgeCatchDistance = 6;

struct Column
{
    int width = 0;
    bool fixedWidth = false;
};

/** The columns after fitting them into a header `headerWidth` wide: the last resizable
    column takes what the others leave, but never less than its minimum width, so a
    narrow header lets the columns overflow rather than giving one a negative width. */
std::vector<Column> fitToWidth (std::vector<Column> columns, const std::vector<int>& minimumWidths, int headerWidth);

/** The column whose right edge lies within the catch distance of `x`, or -1. */
int edgeUnder (const std::vector<Column>& columns, int x);

/** The first column whose right edge lies right of `x`, or -1 right of every column. */
int columnUnder (const std::vector<Column>& columns, int x);

/** Whether dragging the edge of column `edge` resizes anything. */
bool isResizableEdge (const std::vector<Column>& columns, int edge);

/** The columns after dragging the right edge of `edge` by `travel` pixels from the press:
    the nearest resizable columns on either side trade width, their sum stays constant and
    the shrinking one stops at its minimum. Computed from the press's widths, so dragging
    back restores them exactly. Unchanged when no resizable pair exists. */
std::vector<Column> resizeByDrag (const std::vector<Column>& atDragStart, const std::vector<int>& minimumWidths, int edge,
                                  int travel);

/** Widths of the id, name and author columns sharing `pageWidth` pixels, from
    what the widest texts need and each title's minimum: id gets what it needs, the name
    at most three quarters of the rest when the author needs the remainder, the author
    the rest; none below its minimum. */
std::array<int, 3> autoWidths (const std::array<int, 3>& needed, const std::array<int, 3>& minimumWidths, int pageWidth);
} // namespace TableColumnLayout
} // namespace ry
