#include "editor/AltivoClipperLayout.h"
#include "editor/MasterPageLayout.h"

#include <editor/pages/BandCountFollower.h>
#include <editor/settings/SettingsLayout.h>

#include <gtest/gtest.h>

using R = juce::Rectangle<int>;

namespace
{
// The selector buttons as the main page places them at scale 1 in a 1000 x 752 editor:
// LIMITER/EQ 455-579, TRANSIENT 601-725, CLIPPER 747-871; the sub-page starts at x 75.
MasterPageLayout::Input masterAtScale1()
{
    MasterPageLayout::Input in;
    in.width = 820;
    in.height = 375;
    in.x = 75;
    in.scale = 1.0f;
    in.selectorEdges = { 455, 579, 601, 725, 747, 871 };
    in.limiterHeadingWidth = 60;
    return in;
}

std::vector<R> allPieces (const MasterPageLayout::Result& r)
{
    std::vector<R> pieces { r.truePeakButton, r.bandCountBox, r.limiterGain,       r.adaptiveGain,      r.speed,
                            r.adaptiveSpeed,  r.ceiling,      r.transientEmphasis, r.adaptiveTransient, r.drive,
                            r.clipperShape };
    for (const auto* group : { &r.topBrackets, &r.connectors, &r.headings, &r.lines, &r.frameTops, &r.frameBottoms })
        pieces.insert (pieces.end(), group->begin(), group->end());
    return pieces;
}
} // namespace

TEST (MasterPageLayout, ColumnsFramesAndControlsAtScale1)
{
    const auto r = MasterPageLayout::compute (masterAtScale1());

    // Brackets exactly under the three selector buttons, in the page's coordinates.
    EXPECT_EQ (r.topBrackets[0], R (380, 3, 124, 5));
    EXPECT_EQ (r.topBrackets[1], R (526, 3, 124, 5));
    EXPECT_EQ (r.topBrackets[2], R (672, 3, 124, 5));

    // Columns of half, a sixth less a gap, and the rest, 28-pixel margins.
    EXPECT_EQ (r.columns[0], juce::Range<int> (28, 410));
    EXPECT_EQ (r.columns[1], juce::Range<int> (473, 600));
    EXPECT_EQ (r.columns[2], juce::Range<int> (664, 792));

    // The LIMITER heading centred in its column between the switch and the box.
    EXPECT_EQ (r.truePeakButton, R (124, 29, 60, 15));
    EXPECT_EQ (r.headings[0], R (189, 29, 60, 15));
    EXPECT_EQ (r.bandCountBox, R (254, 29, 70, 15));
    EXPECT_EQ (r.headings[0].getCentreX(), (r.columns[0].getStart() + r.columns[0].getEnd()) / 2);
    EXPECT_EQ (r.headings[1], R (473, 29, 127, 15));
    EXPECT_EQ (r.headings[2], R (664, 29, 128, 15));

    EXPECT_EQ (r.lines[1], R (473, 46, 127, 5));
    EXPECT_EQ (r.frameTops[1], R (473, 51, 127, 8));
    EXPECT_EQ (r.frameBottoms[2], R (664, 367, 128, 8));

    // Sliders above knobs; column 1 in thirds of a sixth of the content width.
    EXPECT_EQ (r.limiterGain, R (28, 59, 127, 240));
    EXPECT_EQ (r.adaptiveGain, R (28, 309, 127, 58));
    EXPECT_EQ (r.speed, R (155, 59, 127, 240));
    EXPECT_EQ (r.adaptiveSpeed, R (155, 309, 127, 58));
    EXPECT_EQ (r.ceiling, R (282, 59, 127, 240));
    EXPECT_EQ (r.transientEmphasis, R (473, 59, 127, 240));
    EXPECT_EQ (r.adaptiveTransient, R (473, 309, 127, 58));
    EXPECT_EQ (r.drive, R (664, 59, 128, 240));
    EXPECT_EQ (r.clipperShape, R (664, 309, 128, 58));

    // Connectors from each heading's centre to its selector bracket's; the clipper's is one stroke.
    EXPECT_EQ (r.connectors[0], R (219, 8, 223, 18));
    EXPECT_EQ (r.connectors[1], R (536, 8, 52, 18));
    EXPECT_EQ (r.connectors[2], R (728, 8, 1, 18));
}

TEST (MasterPageLayout, ScalesWithTheUiScale)
{
    auto in = masterAtScale1();
    in.width = 1640;
    in.height = 750;
    in.x = 150;
    in.scale = 2.0f;
    for (auto& edge : in.selectorEdges)
        edge *= 2;
    in.limiterHeadingWidth = 120;
    const auto r = MasterPageLayout::compute (in);
    EXPECT_EQ (r.topBrackets[0], R (760, 6, 248, 10));
    EXPECT_EQ (r.truePeakButton, R (248, 58, 120, 30));
    EXPECT_EQ (r.columns[1], juce::Range<int> (947, 1201));
    EXPECT_EQ (r.limiterGain, R (56, 118, 254, 480));
    EXPECT_EQ (r.adaptiveGain, R (56, 618, 254, 116));
}

TEST (MasterPageLayout, SmallPagesGiveEmptyPiecesNeverNegativeOnesAndTheClipperConnectorStaysOneStroke)
{
    struct Case
    {
        int width, height, x;
        float scale;
        std::array<int, 6> edges;
        int headingWidth;
    };
    const Case cases[] = {
        { 0, 0, 0, 1.0f, {}, 60 },
        { 60, 40, 0, 1.0f, { 10, 20, 30, 40, 50, 60 }, 60 },
        { 200, 90, 500, 1.0f, { 455, 579, 601, 725, 747, 871 }, 60 },
        { 820, 375, 75, 4.0f, { 455, 579, 601, 725, 747, 871 }, 240 },
        // Selector buttons left of the headings: the connectors lose their width.
        { 820, 375, 75, 1.0f, { 0, 10, 20, 30, 40, 50 }, 60 },
        // The heading wider than its column.
        { 300, 375, 0, 1.0f, { 0, 50, 100, 150, 200, 250 }, 400 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " @" + juce::String (c.scale));
        MasterPageLayout::Input in;
        in.width = c.width;
        in.height = c.height;
        in.x = c.x;
        in.scale = c.scale;
        in.selectorEdges = c.edges;
        in.limiterHeadingWidth = c.headingWidth;
        const auto r = MasterPageLayout::compute (in);
        for (const auto& piece : allPieces (r))
        {
            EXPECT_GE (piece.getWidth(), 0) << piece.toString();
            EXPECT_GE (piece.getHeight(), 0) << piece.toString();
            EXPECT_GE (piece.getX(), 0) << piece.toString();
            EXPECT_LE (piece.getRight(), juce::jmax (0, c.width)) << piece.toString();
            EXPECT_LE (piece.getBottom(), juce::jmax (0, c.height)) << piece.toString();
        }
        EXPECT_LE (r.connectors[2].getWidth(), 1);
    }
    MasterPageLayout::Input leftOfHeadings;
    leftOfHeadings = masterAtScale1();
    leftOfHeadings.selectorEdges = { 75, 85, 95, 105, 115, 125 };
    for (const auto& connector : MasterPageLayout::compute (leftOfHeadings).connectors)
        EXPECT_EQ (connector.getWidth(), 0);
}

TEST (AltivoClipperLayout, HeadingCentredBetweenRulesGroupsAndCurveBelow)
{
    const auto r = AltivoClipperLayout::compute (820, 375, 1.0f, 130);
    EXPECT_EQ (r.leftRule, R (205, 29, 135, 15));
    EXPECT_EQ (r.heading, R (345, 29, 130, 15));
    EXPECT_EQ (r.rightRule, R (480, 29, 135, 15));
    EXPECT_EQ (r.heading.getCentreX(), 410);
    EXPECT_EQ (r.drive, R (28, 47, 375, 50));
    EXPECT_EQ (r.clipperShape, R (416, 47, 375, 50));
    EXPECT_EQ (r.detail, R (222, 102, 375, 50));
    EXPECT_EQ (r.curve, R (28, 157, 764, 213));

    // Any heading width stays centred; the rules shrink to nothing on a narrow page.
    for (const int width : { 40, 130, 300 })
    {
        const auto wide = AltivoClipperLayout::compute (1640, 750, 2.0f, width);
        EXPECT_EQ (wide.heading.getX() + width / 2, 820) << width;
        EXPECT_EQ (wide.leftRule.getRight() + 10, wide.heading.getX()) << width;
    }
    const auto narrow = AltivoClipperLayout::compute (200, 375, 1.0f, 130);
    EXPECT_EQ (narrow.leftRule.getWidth(), 0);
    EXPECT_EQ (narrow.rightRule.getWidth(), 0);

    for (const auto& piece :
         { narrow.drive, narrow.clipperShape, narrow.detail, narrow.curve, AltivoClipperLayout::compute (30, 20, 1.0f, 130).curve,
           AltivoClipperLayout::compute (0, 0, 1.0f, 0).drive })
    {
        EXPECT_GE (piece.getWidth(), 0);
        EXPECT_GE (piece.getHeight(), 0);
    }
}

TEST (AltivoSettingsLayout, SectionsStackFrom28With24UnitGapsAndClipToThePage)
{
    const std::vector<float> heights { 230.0f, 72.0f, 216.0f, 108.0f }; // Info, Audio, Graphics, Presets
    struct Case
    {
        int width, height;
        float scale;
        std::vector<R> sections;
    };
    const Case cases[] = {
        // Presets: 108 clipped to the 102 pixels left.
        { 1000, 720, 1.0f, { R (0, 28, 1000, 230), R (0, 282, 1000, 72), R (0, 378, 1000, 216), R (0, 618, 1000, 102) } },
        // The 16-pixel top margin does not grow with the scale, but shrinks with it below 1,
        // so that half the page still holds the Presets section's rows (51 of its 54).
        { 500, 360, 0.5f, { R (0, 14, 500, 115), R (0, 141, 500, 36), R (0, 189, 500, 108), R (0, 309, 500, 51) } },
        { 2000, 1440, 2.0f, { R (0, 40, 2000, 460), R (0, 548, 2000, 144), R (0, 740, 2000, 432), R (0, 1220, 2000, 216) } },
        { 1000, 10, 1.0f, { R (0, 10, 1000, 0), R (0, 10, 1000, 0), R (0, 10, 1000, 0), R (0, 10, 1000, 0) } },
        { 0, 720, 1.0f, {} },
        { 1000, 0, 1.0f, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " @" + juce::String (c.scale));
        EXPECT_EQ (SettingsLayout::column (c.width, c.height, c.scale, heights, SettingsLayout::productColumn), c.sections);
    }

    // The dither row: title inset 16, a 400-unit column, the box at its right end.
    const auto audio = SettingsLayout::productRows (1000, 72, 1.0f, 1);
    EXPECT_EQ (audio.title, R (16, 0, 968, 20));
    EXPECT_EQ (audio.rows[0], R (300, 36, 400, 20));
    EXPECT_EQ (audio.controls[0], R (570, 36, 130, 20));
    // Squeezed: the row gets what is left, the box stays centred on it.
    const auto squeezed = SettingsLayout::productRows (1000, 100, 2.0f, 1);
    EXPECT_EQ (squeezed.rows[0], R (100, 72, 800, 28));
    EXPECT_EQ (squeezed.controls[0], R (640, 66, 260, 40));
    EXPECT_EQ (SettingsLayout::productRows (1000, 10, 1.0f, 1).rows[0].getHeight(), 0);
}

TEST (BandCountFollower, CustomSpacingIsA13RatioSeriesFrom0To20kHz)
{
    struct Case
    {
        int n;
        std::vector<float> firstCentres;
    };
    const Case cases[] = {
        { 1, { 0.0f } },
        { 2, { 0.0f, 20000.0f } },
        { 3, { 0.0f, 8695.65f, 20000.0f } },
        { 4, { 0.0f, 5012.53f, 11528.82f, 20000.0f } },
        { 26, { 0.0f, 8.51f, 19.58f, 33.97f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.n);
        const auto series = BandCountFollower::customCentreSeries (c.n);
        ASSERT_EQ ((int) series.size(), c.n);
        for (size_t i = 0; i < c.firstCentres.size(); ++i)
            EXPECT_NEAR (series[i], c.firstCentres[i], 0.01f) << i;
        EXPECT_FLOAT_EQ (series.back(), c.n == 1 ? 0.0f : 20000.0f);
    }
    EXPECT_TRUE (BandCountFollower::customCentreSeries (0).empty());
}
