/*
 * Tests the arithmetic of a table's column widths with plain numbers and no window: fitting to a
 * header, finding the edge or column under an x, dragging an edge, and choosing widths from the
 * page and the contents. Most inputs come from one shared set of three columns and their minimums,
 * and the results are compared as lists of widths.
 */
#include <TableColumnLayout.h>

#include <gtest/gtest.h>

using namespace ry::TableColumnLayout;

namespace
{
// Drops the flags, so expected results can be written as bare numbers.
std::vector<int> widthsOf (const std::vector<Column>& columns)
{
    std::vector<int> widths;
    for (const auto& c : columns)
        widths.push_back (c.width);
    return widths;
}

// The flag marks a column as fixed. The widths add up to 290, and the first, 30, is deliberately
// usable below its minimum of 50.
const std::vector<Column> idNameAuthor { { 30, false }, { 130, false }, { 130, false } };
const std::vector<int> minimums { 50, 64, 78 };
} // namespace

TEST (TableColumnLayout, TheLastResizableColumnTakesTheRestButNeverLessThanItsMinimum)
{
    struct Case
    {
        const char* what;
        std::vector<Column> columns;
        int headerWidth;
        std::vector<int> expected;
    };
    // The columns share the header's width less 20: 400 - 20 - 30 - 130 leaves 220 for the last,
    // and with a fixed last column 400 - 20 - 30 - 40 leaves 310 for the middle one. Columns that
    // do not take the rest keep their width, even the 30 that is below its minimum.
    const Case cases[] = {
        { "wide header", idNameAuthor, 400, { 30, 130, 220 } },
        { "exactly the minimum", idNameAuthor, 20 + 30 + 130 + 78, { 30, 130, 78 } },
        { "narrow header clamps", idNameAuthor, 100, { 30, 130, 78 } },
        { "zero-width header clamps", idNameAuthor, 0, { 30, 130, 78 } },
        { "fixed last column: the one before takes the rest",
          { { 30, false }, { 130, false }, { 40, true } },
          400,
          { 30, 310, 40 } },
        { "all fixed: nothing moves", { { 30, true }, { 130, true } }, 400, { 30, 130 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (widthsOf (ry::TableColumnLayout::fitToWidth (c.columns, minimums, c.headerWidth)), c.expected);
    }
}

TEST (TableColumnLayout, EdgesAreCaughtWithinFivePixelsAndTitlesOtherwise)
{
    // Right edges at 50, 180 and 310.
    EXPECT_EQ (ry::TableColumnLayout::edgeUnder (idNameAuthor, 45), 0);
    // Both ends of the reach count: 45 and 55 catch the edge at 50, while 44 misses it.
    EXPECT_EQ (ry::TableColumnLayout::edgeUnder (idNameAuthor, 55), 0);
    EXPECT_EQ (ry::TableColumnLayout::edgeUnder (idNameAuthor, 44), -1);
    EXPECT_EQ (ry::TableColumnLayout::edgeUnder (idNameAuthor, 175), 1);
    // The first column starts at x 20, so 25 lies in it.
    EXPECT_EQ (ry::TableColumnLayout::columnUnder (idNameAuthor, 25), 0);
    EXPECT_EQ (ry::TableColumnLayout::columnUnder (idNameAuthor, 100), 1);
    EXPECT_EQ (ry::TableColumnLayout::columnUnder (idNameAuthor, 309), 2);
    // A column's right edge is not part of it, so 309 is the last x inside the table.
    EXPECT_EQ (ry::TableColumnLayout::columnUnder (idNameAuthor, 310), -1);
    EXPECT_TRUE (ry::TableColumnLayout::isResizableEdge (idNameAuthor, 0));
    EXPECT_TRUE (ry::TableColumnLayout::isResizableEdge (idNameAuthor, 1));
    EXPECT_FALSE (ry::TableColumnLayout::isResizableEdge (idNameAuthor, 2));
    // -1 is edgeUnder's answer for no edge, so its result can be passed on unchecked.
    EXPECT_FALSE (ry::TableColumnLayout::isResizableEdge (idNameAuthor, -1));
}

TEST (TableColumnLayout, ADragTradesWidthBetweenNeighboursAndStopsAtTheShrinkingOnesMinimum)
{
    struct Case
    {
        const char* what;
        // Edge n lies between columns n and n + 1, and positive travel goes right.
        int edge, travel;
        std::vector<int> expected;
    };
    // The author can give 130 - 78 = 52, so a travel of 100 stops at 130 + 52 = 182; the name can
    // give 130 - 64 = 66, so the author ends at 196.
    const Case cases[] = {
        { "right by 40", 1, 40, { 30, 170, 90 } },
        { "right past the author's minimum", 1, 100, { 30, 182, 78 } },
        { "left past the name's minimum", 1, -100, { 30, 64, 196 } },
        { "the id column grows from the name", 0, 20, { 50, 110, 130 } },
        { "the last column's edge resizes nothing", 2, 40, { 30, 130, 130 } },
        { "no edge", -1, 40, { 30, 130, 130 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto after = ry::TableColumnLayout::resizeByDrag (idNameAuthor, minimums, c.edge, c.travel);
        EXPECT_EQ (widthsOf (after), c.expected);
        // What one column loses its neighbour gains, so the total stays at 290.
        EXPECT_EQ (after[0].width + after[1].width + after[2].width, 290);
    }

    // A shrinking column already below its minimum comes up to it on the first drag,
    // even one of no travel, taking the difference from its neighbour.
    EXPECT_EQ (widthsOf (ry::TableColumnLayout::resizeByDrag ({ { 30, false }, { 130, false }, { 60, false } }, minimums, 1, 0)),
               (std::vector<int> { 30, 112, 78 }));

    // Widths come from the press, so dragging back to the start restores them exactly.
    EXPECT_EQ (widthsOf (ry::TableColumnLayout::resizeByDrag (idNameAuthor, minimums, 1, 0)), widthsOf (idNameAuthor));
}

TEST (TableColumnLayout, AutomaticWidthsCapTheNameAtThreeQuartersAndKeepEveryMinimum)
{
    struct Case
    {
        const char* what;
        std::array<int, 3> needed;
        int pageWidth;
        std::array<int, 3> expected;
    };
    // With a page of 460 and an id of 60, 400 are left: the name gets at most 300 if the author
    // needs the other 100, but 320 if the author needs 80. On a page of 100 the minimums win, and
    // the columns add up to 202, wider than the page.
    const Case cases[] = {
        { "id never below its title", { 10, 100, 100 }, 500, { 50, 350, 100 } },
        { "long names and authors: three quarters for the name", { 60, 1000, 1000 }, 460, { 60, 300, 100 } },
        { "short author: the name gets all it leaves", { 60, 1000, 80 }, 460, { 60, 320, 80 } },
        { "narrow page: nothing below its minimum", { 60, 1000, 1000 }, 100, { 60, 64, 78 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (autoWidths (c.needed, { 50, 64, 78 }, c.pageWidth), c.expected);
    }
}
