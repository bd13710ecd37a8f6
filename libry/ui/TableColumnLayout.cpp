/*
 * Splits a page's width among three columns, settling the first, then the third, then the second.
 */
#include "TableColumnLayout.h"

#include <algorithm>

namespace ry::TableColumnLayout
{
std::array<int, 3> autoWidths (const std::array<int, 3>& needed, const std::array<int, 3>& minimumWidths, int pageWidth)
{
    const int idWidth = std::max (needed[0], minimumWidths[0]);
    const int available = pageWidth - idWidth;
    const int nameWanted = std::max (needed[1], minimumWidths[1]);
    const int nameCap = available * 3 / 4;
    const int authorWanted = std::max (needed[2], minimumWidths[2]);

    // With 460 available, a name wanting 400 is capped at 345, leaving an author wanting 200 only
    // 115; an author wanting 100 gets it, and the name grows to 360.
    const int authorWidth = std::max (minimumWidths[2], std::min (available - std::min (nameWanted, nameCap), authorWanted));
    const int nameWidth = std::max (minimumWidths[1], available - authorWidth);
    return { idWidth, nameWidth, authorWidth };
}
} // namespace ry::TableColumnLayout
