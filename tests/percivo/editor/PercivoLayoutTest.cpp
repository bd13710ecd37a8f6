// The transient shaper's main page layout as a pure function: every child of a
// 1000 x 720 page at scale 1 from the worked example, and the pixel lengths that do not
// grow with the scale.
#include "editor/LayoutBoxes.h"
#include "editor/PercivoMainLayout.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// Only size and scale vary between the tests. The margin and the text widths are fixed, so no font
// has to be measured; they keep these values at scale 2 too.
PercivoMainLayout::Inputs inputs (int width, int height, float scale)
{
    PercivoMainLayout::Inputs in;
    in.width = width;
    in.height = height;
    in.scale = scale;
    in.knobMargin = 1;
    in.meterTitleWidth = 110;
    in.pagesTitleWidth = 112;
    in.stackTextWidth = 100;
    in.spreadTextWidth = 104;
    return in;
}
} // namespace

TEST (PercivoMainLayout, PlacesEveryChildOfAThousandBySevenHundredTwentyPageAtScaleOne)
{
    const auto l = PercivoMainLayout::compute (inputs (1000, 720, 1.0f));
    // Boxes are x, y, width, height. Neighbours share edges: the left value axis ends at 85 + 28 =
    // 113, where the waveform starts, and that ends at 113 + 774 = 887, where the right axis
    // starts. Each title is 10 wider than its text, 110 to 120 and 112 to 122, and centred on 500.
    layout_boxes::expectAll ({
        { "maker logo", l.header.wordmark, { 5, 5, 208, 35 } },
        { "marker", l.header.marker, { 994, 5, 1, 35 } },
        { "product logo", l.productLogo, { 844, 8, 150, 29 } },
        { "ACTIVE", l.header.activeButton, { 238, 13, 50, 19 } },
        { "delta", l.header.deltaButton, { 293, 13, 20, 19 } },
        { "Mix, grown by its margin", l.mixKnob, { 317, 12, 52, 21 } },
        { "header rule", l.header.rule, { 105, 45, 770, 1 } },
        { "INPUT", l.input.caption, { 5, 56, 60, 14 } },
        { "input knob, grown", l.input.knob, { 4, 73, 62, 21 } },
        { "input meter", l.input.meter, { 5, 99, 60, 621 } },
        { "left column rule", l.leftRule, { 75, 95, 10, 620 } },
        { "OUTPUT", l.output.caption, { 935, 56, 60, 14 } },
        { "output meter", l.output.meter, { 935, 99, 60, 621 } },
        { "right column rule", l.rightRule, { 915, 95, 10, 620 } },
        { "TRANSIENT METER title", l.meterTitle.title, { 440, 61, 120, 16 } },
        { "transient waveform", l.waveform, { 113, 100, 774, 159 } },
        { "time axis", l.timeAxis, { 108, 259, 784, 28 } },
        { "left value axis", l.leftAxis, { 85, 95, 28, 169 } },
        { "right value axis", l.rightAxis, { 887, 95, 28, 169 } },
        { "PARAMETER PAGES title", l.pagesTitle.title, { 439, 307, 122, 16 } },
        { "FILTER BANK button", l.filterBankButton, { 113, 338, 377, 40 } },
        { "divider", l.divider, { 492, 338, 20, 40 } },
        { "TRANSIENT button", l.transientButton, { 514, 338, 377, 40 } },
        { "filter-bank page", l.filterBankPage, { 113, 378, 789, 337 } },
        { "transient page", l.transientPage, { 85, 378, 830, 337 } },
    });
    // The middle column fills the space between the rules: from 75 + 10 = 85 to 915, which is 830
    // wide.
    EXPECT_EQ (l.middleX, 85);
    EXPECT_EQ (l.middleWidth, 830);
    // The view choice sits centred in the waveform column, on the section's top row.
    EXPECT_EQ (l.stackButton.getY(), 82);
    // 31 is the 13 + 5 + 13 that the next check adds around the two texts. The rest, 539, halves
    // to 269 in whole numbers, so the button starts at 382 and the label ends at 617.
    EXPECT_EQ (l.stackButton.getX(), 113 + (774 - 31 - 100 - 104) / 2);
    EXPECT_EQ (l.spreadLabel.getRight(), l.stackButton.getX() + 13 + 100 + 5 + 13 + 104);
}

TEST (PercivoMainLayout, AtDoubleScaleOnlyTheUnscaledLengthsStay)
{
    const auto one = PercivoMainLayout::compute (inputs (1000, 720, 1.0f));
    const auto two = PercivoMainLayout::compute (inputs (2000, 1440, 2.0f));
    EXPECT_EQ (two.header.marker.getWidth(), 1);
    EXPECT_EQ (two.header.rule.getHeight(), 1);
    // Size and outer margin double, but the 1 pixel marker does not: x is 1689, where doubling 844
    // would give 1688.
    EXPECT_EQ (two.productLogo, Rect (2000 - 10 - 1 - 300, 16, 300, 58));
    // The gap above the page selector is 15 pixels at every scale.
    EXPECT_EQ (one.filterBankButton.getY() - one.pagesTitle.title.getBottom(), 15);
    // Doubling this gap as well would give 30.
    EXPECT_EQ (two.filterBankButton.getY() - two.pagesTitle.title.getBottom(), 15);
    EXPECT_EQ (two.transientPage.getWidth(), 2 * one.transientPage.getWidth());
}

TEST (PercivoMainLayout, ATinyPageGivesEmptyNeverNegativePieces)
{
    // The page is as wide as one 60 pixel meter column alone, so plain subtraction would leave
    // negative widths. Only sizes are checked here, not positions.
    const auto l = PercivoMainLayout::compute (inputs (60, 40, 1.0f));
    for (const auto& r : { l.productLogo, l.mixKnob, l.waveform, l.filterBankPage, l.transientPage, l.filterBankButton,
                           l.transientButton, l.input.meter, l.output.meter })
    {
        EXPECT_GE (r.getWidth(), 0);
        EXPECT_GE (r.getHeight(), 0);
    }
}
