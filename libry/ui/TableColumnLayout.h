#pragma once

#include <gui/TableColumns.h>

#include <array>
#include <vector>

namespace ry
{
/** The geometry of the preset table, shared by its header and rows, as pure functions
    so that the widths can be checked without a display: the framework's table-column
    arithmetic with every column after the 20 px selector column. Widths are in pixels. */
namespace TableColumnLayout
{
constexpr int selectorColumnWidth = 20;
/** How close (in pixels, exclusive) the pointer must be to a column's right edge to catch it. */
constexpr int edgeCatchDistance = TableColumns::edgeCatchDistance;

using Column = TableColumns::Column;
using TableColumns::isResizableEdge;
using TableColumns::resizeByDrag;

/** The columns after fitting them into a header `headerWidth` wide (see TableColumns::fitToWidth). */
inline std::vector<Column> fitToWidth (std::vector<Column> columns, const std::vector<int>& minimumWidths, int headerWidth)
{
    return TableColumns::fitToWidth (std::move (columns), minimumWidths, headerWidth - selectorColumnWidth);
}

/** The column whose right edge lies within the catch distance of `x` (header pixels), or -1. */
inline int edgeUnder (const std::vector<Column>& columns, int x)
{
    return TableColumns::edgeUnder (columns, x - selectorColumnWidth);
}

/** The first column whose right edge lies right of `x` (header pixels), or -1 right of every column. */
inline int columnUnder (const std::vector<Column>& columns, int x)
{
    return TableColumns::columnUnder (columns, x - selectorColumnWidth);
}

/** Widths of the id, name and author columns sharing `pageWidth` pixels, from
    what the widest texts need and each title's minimum: id gets what it needs, the name
    at most three quarters of the rest when the author needs the remainder, the author
    the rest; none below its minimum. */
std::array<int, 3> autoWidths (const std::array<int, 3>& needed, const std::array<int, 3>& minimumWidths, int pageWidth);
} // namespace TableColumnLayout
} // namespace ry
