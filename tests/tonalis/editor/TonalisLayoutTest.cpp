// The equaliser's page layouts as pure functions: the main page and the settings page
// from their worked examples, the integrated gain page's arithmetic from its rules.
#include "editor/IntegratedGainPageLayout.h"
#include "editor/LayoutBoxes.h"
#include "editor/TonalisMainLayout.h"

#include <editor/settings/SettingsLayout.h>

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;
using layout_boxes::expectAll;
} // namespace

// The columns meet without overlap: input 5 to 65, left rule 75 to 85, gain page 85 to 915, right
// rule up to 925, output 935 to 995. The meters (89 + 631) and the gain page (46 + 674) both end
// on the bottom edge at 720, so a taller header has to come out of their heights.
TEST (TonalisMainLayout, PlacesEveryChildOfAThousandBySevenHundredTwentyPageAtScaleOne)
{
    const auto l = TonalisMainLayout::compute (1000, 720, 1.0f, 1);
    expectAll ({
        { "wordmark", l.header.wordmark, { 5, 5, 208, 35 } },
        { "marker", l.header.marker, { 994, 5, 1, 35 } },
        { "maker logo", l.header.makerLogo, { 864, 5, 130, 35 } },
        { "ACTIVE", l.header.activeButton, { 238, 13, 50, 19 } },
        { "delta", l.header.deltaButton, { 293, 13, 20, 19 } },
        { "header rule", l.header.rule, { 105, 45, 790, 1 } },
        { "input label", l.input.caption, { 5, 46, 60, 14 } },
        { "input knob", l.input.knob, { 4, 63, 62, 21 } },
        { "input meter", l.input.meter, { 5, 89, 60, 631 } },
        { "left rule", l.leftRule, { 75, 85, 10, 630 } },
        { "output label", l.output.caption, { 935, 46, 60, 14 } },
        { "output mode", l.output.modeSelector, { 980, 64, 15, 19 } },
        { "output knob", l.output.knob, { 934, 63, 47, 21 } },
        { "AUTO", l.output.autoButton, { 935, 64, 45, 19 } },
        { "output meter", l.output.meter, { 935, 89, 60, 631 } },
        { "right rule", l.rightRule, { 915, 85, 10, 630 } },
        { "gain page", l.gainPage, { 85, 46, 830, 674 } },
    });
}

// The gain page starts at 91, not 92, because the 45 above the header rule doubles to 90 while the
// rule still adds 1. The knob keeps a margin of 1 pixel round its 120 by 38 box, which gives 122
// by 40 from x 9.
TEST (TonalisMainLayout, AtScaleTwoTheOnePixelMarkerRuleAndKnobMarginDoNotDouble)
{
    const auto l = TonalisMainLayout::compute (2000, 1440, 2.0f, 1);
    expectAll ({
        { "ACTIVE", l.header.activeButton, { 476, 26, 100, 38 } },
        { "delta", l.header.deltaButton, { 586, 26, 40, 38 } },
        { "input label", l.input.caption, { 10, 91, 120, 28 } },
        { "input knob", l.input.knob, { 9, 126, 122, 40 } },
        { "input meter", l.input.meter, { 10, 177, 120, 1263 } },
        { "gain page", l.gainPage, { 170, 91, 1660, 1349 } },
    });
    EXPECT_EQ (l.header.marker.getWidth(), 1);
    EXPECT_EQ (l.header.rule.getHeight(), 1);
}

TEST (TonalisMainLayout, ATinyPageGivesEmptyBoundsAndNeverNegativeSizes)
{
    // At this scale the gain page starts 85 pixels in from either side, so plain subtraction would
    // make it 12 - 170 = -158 pixels wide. juce::Rectangle keeps a negative size as given, so the
    // layout itself must stop at zero.
    const auto l = TonalisMainLayout::compute (12, 8, 1.0f, 1);
    for (const auto& r : { l.header.wordmark, l.input.knob, l.output.knob, l.input.meter, l.gainPage, l.leftRule })
    {
        EXPECT_GE (r.getWidth(), 0);
        EXPECT_GE (r.getHeight(), 0);
    }
}

TEST (TonalisSettingsLayout, StacksInfoGraphicsAndPresetsDownTheProductColumn)
{
    const std::vector<float> heights { SettingsLayout::productColumn.infoBaseHeight,
                                       SettingsLayout::productColumn.graphicsBaseHeight,
                                       SettingsLayout::productColumn.presetsBaseHeight };
    // The sections come back in the order of the heights, 24 pixels apart: 28 + 230 = 258, then
    // 282 + 216 = 498, then 522.
    const auto sections = SettingsLayout::column (1000, 720, 1.0f, heights, SettingsLayout::productColumn);
    // This must be an ASSERT: indexing a shorter vector below would be undefined behaviour.
    ASSERT_EQ (sections.size(), 3u);
    EXPECT_EQ (sections[0], Rect (0, 28, 1000, 230));
    EXPECT_EQ (sections[1], Rect (0, 282, 1000, 216));
    EXPECT_EQ (sections[2], Rect (0, 522, 1000, 108));

    // A page 10 pixels high: the Info section starts at the bottom edge, with no height.
    const auto squeezed = SettingsLayout::column (1000, 10, 1.0f, heights, SettingsLayout::productColumn);
    ASSERT_EQ (squeezed.size(), 3u);
    EXPECT_EQ (squeezed[0].getY(), 10);
    EXPECT_EQ (squeezed[0].getHeight(), 0);
}

TEST (IntegratedGainPageLayout, InsertButtonsGrowOnceWithTheScale)
{
    // A base of 12.75 fits all four rows: 6.375, 12.75, 25.5 and 51 round to 6, 13, 26 and 51.
    // Multiplying the rounded 13 would give 52 at scale 4, and applying the scale twice would give
    // 51 already at scale 2.
    const struct
    {
        float scale;
        int size;
    } table[] = { { 0.5f, 6 }, { 1.0f, 13 }, { 2.0f, 26 }, { 4.0f, 51 } };
    for (const auto& row : table)
    {
        SCOPED_TRACE (row.scale);
        EXPECT_EQ (IntegratedGainPageLayout::insertButtonSize (row.scale), row.size);
    }
}

TEST (IntegratedGainPageLayout, HeaderColumnsRunInwardFromTheRightEdgeAndBandsShareTheWidth)
{
    IntegratedGainPageLayout::Inputs in;
    in.width = 830;
    in.height = 674;
    in.numBands = 26;
    // Text widths are inputs, so the layout needs no font and the expected boxes hold on every
    // machine.
    in.titleTextWidth = 150;
    in.inputMetersTextWidth = 80;
    in.outputMetersTextWidth = 90;
    const auto l = IntegratedGainPageLayout::layout (in);

    // Left block: title and band count over MEL and CUSTOM, 25 in from the left, 20 down.
    EXPECT_EQ (l.title, Rect (25, 20, 150, 18));
    EXPECT_EQ (l.countBox, Rect (180, 20, 75, 18));
    // The two buttons span the row above, 150 + 5 + 75 = 230. Less the gap of 5 that leaves an odd
    // 225, and the spare pixel goes to CUSTOM.
    EXPECT_EQ (l.melButton, Rect (25, 43, 112, 18));
    EXPECT_EQ (l.customButton, Rect (142, 43, 113, 18));
    EXPECT_EQ (l.separator1, Rect (270, 20, 1, 41));
    // Meter switches: a 17-pixel box and its caption, input above output.
    EXPECT_EQ (l.inputMetersToggle, Rect (286, 22, 17, 17));
    EXPECT_EQ (l.inputMetersLabel, Rect (303, 22, 80, 17));
    EXPECT_EQ (l.outputMetersToggle, Rect (286, 45, 17, 16));
    EXPECT_EQ (l.outputMetersLabel, Rect (303, 45, 90, 16));
    // From the right edge (805) inward: RESET over DRAW CURVE, MATCH EQ, RANGE, 15 apart.
    EXPECT_EQ (l.resetButton, Rect (730, 20, 75, 18));
    EXPECT_EQ (l.drawCurveButton, Rect (730, 43, 75, 18));
    // Each separator takes 15 + 1 + 15 pixels: 730 - 15 - 1 = 714, and MATCH EQ then ends at 714 -
    // 15 = 699.
    EXPECT_EQ (l.separator2, Rect (714, 20, 1, 41));
    EXPECT_EQ (l.matchEqButton, Rect (624, 20, 75, 18));
    // The knob reaches 1 pixel beyond the button's column on both sides, hence 623 and 77 against
    // 624 and 75.
    EXPECT_EQ (l.matchEqAmountKnob, Rect (623, 41, 77, 21));
    EXPECT_EQ (l.separator3, Rect (608, 20, 1, 41));
    EXPECT_EQ (l.rangeLabel, Rect (518, 20, 75, 18));
    EXPECT_EQ (l.rangeKnob, Rect (517, 41, 77, 21));

    // Band rows below the header: columns of (830 - 60) / 26 pixels between the 30-pixel sides.
    const auto top = 20 + 41 + 5;
    const auto column = 770.0f / 26.0f;
    for (int j : { 0, 12, 25 })
    {
        SCOPED_TRACE (j);
        // The half column and the band's left edge are rounded separately, as whole pixels. For
        // band 0 that is 15 + 30 = 45, for band 12 it is 15 + 385 = 400 and for band 25 it is 15 +
        // 770 = 785.
        const auto cx = static_cast<int> (column * 0.5f + 0.5f) + static_cast<int> (static_cast<float> (j) * column + 30.5f);
        EXPECT_EQ (l.solo[(size_t) j], Rect (static_cast<int> (static_cast<float> (cx) - 8.5f), top, 17, 17));
        // Remove and insert sit either side of the centre with 2 pixels between them: for band 0,
        // 31 to 44 and 46 to 59.
        EXPECT_EQ (l.remove[(size_t) j], Rect (cx - 14, top + 18, 13, 13));
        EXPECT_EQ (l.insert[(size_t) j], Rect (cx + 1, top + 18, 13, 13));
        EXPECT_EQ (l.enable[(size_t) j].getY(), top + 32);
    }
    // Strip: 62.5 % of what the rows leave; the display takes the rest.
    const auto l1 = (674 - 61 - 5) - 5;
    const auto rows = 2 * 13 + 17;
    // Here l1 is 603 and rows 43, so the strip gets 560 * 0.625 = 350 exactly and the display 210.
    // The display then ends at 109 + 350 + 210 = 669, 5 pixels above the page's bottom edge.
    const auto strip = static_cast<int> ((l1 - rows) * 0.625);
    EXPECT_EQ (l.gainStrip, Rect (0, top + rows, 830, strip));
    EXPECT_EQ (l.display, Rect (30, top + rows + strip, 770, l1 - rows - strip));
    EXPECT_EQ (l.hzLabel, Rect (800, top + rows + strip + 1, 30, 20));
}

TEST (IntegratedGainPageLayout, AtTheSmallestScalesEveryTextButtonHoldsTheSmallestTextClearOfItsFrame)
{
    // A 6 px text a pixel clear of its brackets needs a 10 px face: at 0.5 the header's
    // rows and the solo switches would otherwise be 8 or 9 px.
    for (const auto scale : { 0.5f, 0.55f, 0.6f })
    {
        SCOPED_TRACE (scale);
        IntegratedGainPageLayout::Inputs in;
        in.scale = scale;
        // At 0.5 the page is 415 pixels wide, so 26 bands get less than 16 pixels each, and the
        // switches' minimum of 10 must still leave neighbours apart.
        in.width = static_cast<int> (830.0f * scale);
        in.height = static_cast<int> (674.0f * scale);
        in.numBands = 26;
        in.titleTextWidth = static_cast<int> (150.0f * scale);
        const auto l = IntegratedGainPageLayout::layout (in);
        for (const auto& [name, box] :
             { std::pair { "MEL", l.melButton }, std::pair { "CUSTOM", l.customButton },
               std::pair { "RESET GAINS", l.resetButton }, std::pair { "DRAW CURVE", l.drawCurveButton },
               std::pair { "MATCH EQ", l.matchEqButton } })
            EXPECT_GE (box.getHeight(), 10) << name;
        // The two header rows do not overlap.
        EXPECT_LE (l.resetButton.getBottom(), l.drawCurveButton.getY());
        for (size_t j = 0; j < 26; ++j)
        {
            SCOPED_TRACE (j);
            EXPECT_GE (l.solo[j].getWidth(), 10);
            EXPECT_GE (l.solo[j].getHeight(), 10);
            // Below the switch, never on it; neighbouring switches stay apart.
            EXPECT_GT (l.bandNumber[j].getY(), l.solo[j].getBottom());
            EXPECT_GE (l.remove[j].getY(), l.solo[j].getBottom());
            // Band 0 has no left neighbour, and j - 1 would wrap round in size_t.
            if (j > 0)
            {
                // getRight() is one past the last pixel, so equal values mean touching without
                // overlap.
                EXPECT_LE (l.solo[j - 1].getRight(), l.solo[j].getX());
            }
        }
    }
}

TEST (IntegratedGainPageLayout, BandsBeyondTheCountGetEmptyBounds)
{
    IntegratedGainPageLayout::Inputs in;
    in.width = 830;
    in.height = 674;
    in.numBands = 4;
    const auto l = IntegratedGainPageLayout::layout (in);
    // Band 3 is the last of the four. Without this check a layout that left every band empty would
    // pass the loop below.
    EXPECT_FALSE (l.solo[3].isEmpty());
    for (size_t j = 4; j < 26; ++j)
    {
        EXPECT_TRUE (l.solo[j].isEmpty());
        EXPECT_TRUE (l.enable[j].isEmpty());
        EXPECT_TRUE (l.bandNumber[j].isEmpty());
    }
}
