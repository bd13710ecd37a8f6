/*
 * Works out the settings page's rectangles from sizes and the UI scale, keeping no state between
 * calls. Each section function makes a Column, whose y moves down with each title, gap and row;
 * these calls must therefore run from top to bottom, the title first because it sets y outright.
 * The column function stacks whole sections in the same clipped way, and navStrip places the title
 * band and exit button.
 */
#include "SettingsLayout.h"

namespace SettingsLayout
{
namespace
{
/** Walks down a section: rows of the content column with gaps before them. */
struct Column
{
    Column (int w, int h, float s) : width (w), height (h), scale (s)
    {
        // At width 600 and scale 1, left is 100 and the column 400 wide. The width is derived from
        // the truncated left, so both margins stay equal and an odd pixel goes to the column:
        // width 601 gives 100 and 401.
        left = static_cast<int> ((static_cast<float> (w) - 400.0f * s) / 2.0f);
        columnWidth = juce::jmax (0, w - 2 * left);
    }

    int scaled (float units) const { return static_cast<int> (units * scale); }
    int heightLeft() const { return juce::jmax (0, height - y); }

    // Clipped to the height left, so y never passes the bottom and later rows come out with height
    // 0, not a negative one.
    void gap (float units) { y += juce::jmin (scaled (units), heightLeft()); }

    juce::Rectangle<int> row (float units = 20.0f)
    {
        // With 10 pixels left, a 20-pixel row becomes 10 high and the next one 0.
        const auto rowHeight = juce::jmin (scaled (units), heightLeft());
        juce::Rectangle<int> r (left, y, columnWidth, rowHeight);
        y += rowHeight;
        return r;
    }

    juce::Rectangle<int> title()
    {
        const auto h = juce::jmax (0, juce::jmin (height, scaled (20.0f)));
        y = h;
        return { scaled (16.0f), 0, juce::jmax (0, width - scaled (32.0f)), h };
    }

    int width, height, left = 0, columnWidth = 0, y = 0;
    float scale;
};

juce::Rectangle<int> rightControl (juce::Rectangle<int> row, int controlWidth, int controlHeight)
{
    const auto y = row.getY() + (row.getHeight() - controlHeight) / 2;
    return { row.getRight() - controlWidth, y, controlWidth, controlHeight };
}
} // namespace

Section info (int width, int height, float scale)
{
    Column c (width, height, scale);
    Section s;
    s.title = c.title();
    c.gap (10.0f);
    // Centres a logo box 150 units wide: width 600 at scale 1 gives an inset of 225 on both sides.
    const auto logoInset = static_cast<int> ((static_cast<float> (width) - 150.0f * scale) / 2.0f);
    const auto logoHeight = juce::jmin (c.scaled (40.0f), c.heightLeft());
    s.logo = { logoInset, c.y, juce::jmax (0, width - 2 * logoInset), logoHeight };
    c.y += logoHeight;

    const auto controlWidth = juce::jmin (c.scaled (130.0f), c.columnWidth);
    for (int i = 0; i < 4; ++i)
    {
        c.gap (10.0f);
        s.rows.push_back (c.row());
        // The control takes the row's clipped height, so it shrinks along with its row in a short
        // section.
        s.controls.push_back (rightControl (s.rows.back(), controlWidth, s.rows.back().getHeight()));
    }
    return s;
}

Section graphics (int width, int height, float scale)
{
    Column c (width, height, scale);
    Section s;
    s.title = c.title();
    const auto controlWidth = c.scaled (130.0f);
    for (int i = 0; i < 4; ++i)
    {
        c.gap (16.0f);
        s.rows.push_back (c.row());
        // This height comes from the scale, not from the row. At scale 1 the 22-pixel knob in a
        // 20-pixel row starts (20 - 22) / 2 = -1 from the row's top, so it reaches one pixel past
        // the row above and below.
        const auto controlHeight = c.scaled (i == 1 ? 22.0f : 20.0f);
        s.controls.push_back (rightControl (s.rows.back(), controlWidth, controlHeight));
    }
    // The note takes the second gap as well as its row: at 13 units its text needs two
    // lines of the column, which one 20-unit row cannot hold.
    c.gap (16.0f);
    // At scale 1 this ends at 20 + 4 * 36 + 16 + 36 = 216, exactly the Graphics height in
    // productColumn.
    s.note = c.row (16.0f + 20.0f);
    return s;
}

Section presets (int width, int height, float scale)
{
    Column c (width, height, scale);
    Section s;
    s.title = c.title();
    const auto controlWidth = juce::jmin (c.scaled (130.0f), c.columnWidth);
    for (int i = 0; i < 2; ++i)
    {
        c.gap (16.0f);
        s.rows.push_back (c.row());
        s.controls.push_back (rightControl (s.rows.back(), controlWidth, s.rows.back().getHeight()));
    }
    return s;
}

Section productRows (int width, int height, float scale, int rowCount)
{
    Column c (width, height, scale);
    Section s;
    s.title = c.title();
    const auto controlWidth = c.scaled (130.0f);
    for (int i = 0; i < rowCount; ++i)
    {
        c.gap (16.0f);
        const auto row = c.row();
        s.rows.push_back (row);
        const auto controlHeight = c.scaled (20.0f);
        const auto x = row.getWidth() >= controlWidth ? row.getRight() - controlWidth : row.getCentreX() - controlWidth / 2;
        s.controls.push_back ({ x, row.getY() + (row.getHeight() - controlHeight) / 2, controlWidth, controlHeight });
    }
    return s;
}

std::vector<juce::Rectangle<int>> column (int width, int height, float scale, const std::vector<float>& baseHeights,
                                          const ColumnSpacing& spacing)
{
    std::vector<juce::Rectangle<int>> sections;
    if (width <= 0 || height <= 0)
        return sections;
    const auto scaled = [scale] (float units) { return static_cast<int> (units * scale); };
    // The top margin keeps its pixels at larger scales but shrinks with smaller ones:
    // kept whole it would push the last section's rows off a page half the size.
    const auto topMargin = scale < 1.0f ? scaled (static_cast<float> (spacing.topPixels)) : spacing.topPixels;
    auto y = juce::jmin (topMargin, height);
    // Moves y down by the amount, cut to what is left, and returns the part really used, so a
    // section's height always matches the step y made.
    const auto take = [&] (int amount) {
        const auto taken = juce::jlimit (0, height - y, amount);
        y += taken;
        return taken;
    };
    for (size_t i = 0; i < baseHeights.size(); ++i)
    {
        // With productColumn at scale 1 and enough height, Info runs from 16 + 12 = 28 to 258,
        // Graphics from 282 to 498 and Presets from 522 to 630. On a lower page the last sections
        // are cut first.
        take (scaled (i == 0 ? spacing.firstGap : spacing.sectionGap));
        // Kept before the next line, where take moves y to the section's bottom.
        const auto top = y;
        sections.push_back ({ 0, top, width, take (scaled (baseHeights[i])) });
    }
    return sections;
}

NavStrip navStrip (int width, int height, float scale)
{
    // Space above and below the 18-unit band. Height 40 at scale 1 gives 11, leaving 40 - 11 - 11
    // = 18; at height 41 the truncated half is still 11 and the band becomes 19.
    const auto half = static_cast<int> ((static_cast<float> (height) - 18.0f * scale) / 2.0f);
    const auto top = juce::jmin (height, half);
    const auto bandHeight = height - top - juce::jmin (height - top, half);
    const auto exitWidth = juce::jmax (0, static_cast<int> (18.0f * scale));
    // Leaves 4 units free at the right edge: width 600 at scale 1 puts the button at 596 - 18 =
    // 578.
    const auto exitX = static_cast<int> (static_cast<float> (width) - 4.0f * scale) - exitWidth;
    return { { 0, top, width, bandHeight }, { exitX, top, exitWidth, bandHeight } };
}
} // namespace SettingsLayout
