#include "TableColumnLayout.h"

#include <algorithm>

namespace ry::TableColumnLayout
{
namespace
{
int minimumOf (const std::vector<int>& minimumWidths, size_t column)
{
    return column < minimumWidths.size() ? std::max (0, minimumWidths[column]) : 0;
}

int lastResizable (const std::vector<Column>& columns, int from, int step)
{
    for (int i = from; i >= 0 && i < (int) columns.size(); i += step)
        if (! columns[(size_t) i].fixedWidth)
            return i;
    return -1;
}
} // namespace

std::vector<Column> fitToWidth (std::vector<Column> columns, const std::vector<int>& minimumWidths, int headerWidth)
{
    const int slack = lastResizable (columns, (int) columns.size() - 1, -1);
    if (slack < 0)
        return columns;

    int others = 0;
    for (size_t i = 0; i < columns.size(); ++i)
        if ((int) i != slack)
            others += columns[i].width;

    columns[(size_t) slack].width =
        std::max (minimumOf (minimumWidths, (size_t) slack), headerWidth - selectorColumnWidth - others);
    return columns;
}

int edgeUnder (const std::vector<Column>& columns, int x)
{
    int edge = selectorColumnWidth;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        edge += columns[i].width;
        if (std::abs (edge - x) < edgeCatchDistance)
            return (int) i;
    }
    return -1;
}

int columnUnder (const std::vector<Column>& columns, int x)
{
    int edge = selectorColumnWidth;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        edge += columns[i].width;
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

std::vector<Column> resizeByDrag (const std::vector<Column>& atDragStart, const std::vector<int>& minimumWidths, int edge,
                                  int travel)
{
    if (edge < 0 || edge >= (int) atDragStart.size())
        return atDragStart;

    const int left = lastResizable (atDragStart, edge, -1);
    const int right = lastResizable (atDragStart, edge + 1, 1);
    if (left < 0 || right < 0)
        return atDragStart;

    const int l = atDragStart[(size_t) left].width;
    const int r = atDragStart[(size_t) right].width;
    int moved = 0;

    if (travel >= 0)
        moved = std::min (r - std::max (minimumOf (minimumWidths, (size_t) right), r - travel), travel);
    else
        moved = std::max (minimumOf (minimumWidths, (size_t) left), l + travel) - l;

    auto columns = atDragStart;
    columns[(size_t) left].width = l + moved;
    columns[(size_t) right].width = r - moved;
    return columns;
}

std::array<int, 3> autoWidths (const std::array<int, 3>& needed, const std::array<int, 3>& minimumWidths, int pageWidth)
{
    const int idWidth = std::max (needed[0], minimumWidths[0]);
    const int available = pageWidth - idWidth;
    const int nameWanted = std::max (needed[1], minimumWidths[1]);
    const int nameCap = available * 3 / 4;
    const int authorWanted = std::max (needed[2], minimumWidths[2]);

    const int authorWidth = std::max (minimumWidths[2], std::min (available - std::min (nameWanted, nameCap), authorWanted));
    const int nameWidth = std::max (minimumWidths[1], available - authorWidth);
    return { idWidth, nameWidth, authorWidth };
}
} // namespace ry::TableColumnLayout
