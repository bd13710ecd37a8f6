// The saturator's page layouts as pure functions, pinned from tables of sizes and scales.
#include "editor/FervidaClipperLayout.h"
#include "editor/FervidaMainLayout.h"
#include "editor/LayoutBoxes.h"

#include <gui/WidgetDrawing.h>

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

namespace
{
struct MainCase
{
    int width, height;
    float scale;
    layout_boxes::HeaderBoxes header;
    Rect antiAliasing, hardLimit;
    Rect inputCaption, inputKnob, inputMeter, inputRule;
    Rect autoButton, modeSelector, outputRule, clipperPage;
};

// The smallest, the design and the largest size; the small logo keeps the drawing's 558 × 103.
const MainCase mainCases[] = {
    { 767,
      672,
      1.0f,
      { { 5, 5, 208, 35 },
        { 761, 5, 1, 35 },
        { 675, 10, 81, 25 },
        { 238, 13, 50, 19 },
        { 293, 13, 20, 19 },
        { 105, 45, 557, 1 } },
      { 328, 13, 100, 19 },
      { 433, 13, 75, 19 },
      { 5, 56, 60, 14 },
      { 4, 73, 62, 21 },
      { 5, 99, 60, 573 },
      { 75, 95, 10, 572 },
      { 675, 74, 72, 19 },
      { 747, 74, 15, 19 },
      { 655, 95, 10, 572 },
      { 85, 56, 570, 611 } },
    { 1534,
      1344,
      2.0f,
      { { 10, 10, 416, 70 },
        { 1523, 10, 1, 70 },
        { 1351, 20, 162, 50 },
        { 476, 26, 100, 38 },
        { 586, 26, 40, 38 },
        { 210, 90, 1114, 1 } },
      { 656, 26, 200, 38 },
      { 866, 26, 150, 38 },
      { 10, 111, 120, 28 },
      { 9, 146, 122, 40 },
      { 10, 197, 120, 1147 },
      { 150, 189, 20, 1145 },
      { 1360, 147, 134, 38 },
      { 1494, 147, 30, 38 },
      { 1320, 189, 20, 1145 },
      { 170, 111, 1150, 1223 } },
    { 383,
      336,
      0.5f,
      { { 2, 2, 104, 17 }, { 380, 2, 1, 17 }, { 330, 4, 48, 13 }, { 118, 5, 25, 11 }, { 145, 5, 10, 11 }, { 52, 21, 279, 1 } },
      { 162, 5, 50, 11 },
      { 214, 5, 37, 11 },
      { 2, 27, 30, 7 },
      { 1, 35, 32, 11 },
      { 2, 48, 30, 288 },
      { 37, 46, 5, 288 },
      { 333, 36, 41, 10 },
      { 374, 36, 7, 9 },
      { 323, 46, 5, 288 },
      { 42, 27, 281, 307 } },
};
} // namespace

TEST (FervidaMainLayout, PlacesHeaderColumnsAndClipperPageAtEveryScale)
{
    for (const auto& c : mainCases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " at " + juce::String (c.scale));
        const auto l = FervidaMainLayout::compute ({ c.width, c.height, c.scale, 1, 558.0f / 103.0f });
        layout_boxes::expectHeader (l.header, c.header);
        EXPECT_EQ (l.antiAliasing, c.antiAliasing);
        EXPECT_EQ (l.hardLimit, c.hardLimit);
        EXPECT_EQ (l.input.caption, c.inputCaption);
        EXPECT_EQ (l.input.knob, c.inputKnob);
        EXPECT_EQ (l.input.meter, c.inputMeter);
        EXPECT_EQ (l.inputRule, c.inputRule);
        EXPECT_EQ (l.output.autoButton, c.autoButton);
        EXPECT_EQ (l.output.modeSelector, c.modeSelector);
        EXPECT_EQ (l.output.meter.getY(), l.input.meter.getY()) << "the meters start level";
        EXPECT_EQ (l.outputRule, c.outputRule);
        EXPECT_EQ (l.clipperPage, c.clipperPage);
    }
}

TEST (FervidaMainLayout, ATinyPageGivesEmptyBoxesNeverNegativeOnes)
{
    for (const auto size : { 0, 3, 20, 60 })
    {
        SCOPED_TRACE (size);
        const auto l = FervidaMainLayout::compute ({ size, size, 1.0f, 1, 558.0f / 103.0f });
        for (const auto& r : { l.header.makerLogo, l.antiAliasing, l.hardLimit, l.input.knob, l.input.meter, l.output.knob,
                               l.output.autoButton, l.output.meter, l.inputRule, l.outputRule, l.clipperPage })
        {
            EXPECT_GE (r.getWidth(), 0);
            EXPECT_GE (r.getHeight(), 0);
        }
    }
}

TEST (FervidaMainLayout, TheHardLimitSwitchIsAsWideAsItsTextNeeds)
{
    struct Case
    {
        float scale;
        int textWidth, width;
    };
    // At scale 0.5 the 1.5 switch widths are narrower than the smallest text needs; from
    // scale 1 they are wider and stay as they are.
    const Case cases[] = { { 0.5f, 39, 39 }, { 0.65f, 49, 49 }, { 1.0f, 73, 75 }, { 2.0f, 141, 150 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        const auto l = FervidaMainLayout::compute ({ static_cast<int> (767.0f * c.scale), static_cast<int> (672.0f * c.scale),
                                                     c.scale, 1, 558.0f / 103.0f, c.textWidth });
        EXPECT_EQ (l.hardLimit.getWidth(), c.width);
        EXPECT_GE (l.hardLimit.getX() - l.antiAliasing.getRight(), static_cast<int> (5.0f * c.scale));
    }
}

namespace
{
struct ClipperCase
{
    int width, height;
    float scale;
    int captionWidth;
    Rect leftRule, caption, rightRule, drive, detail, shape, symmetry, ceiling, hardLimit;
    Rect meterTypeCaption, gainCurveChoice, waveformChoice, display, leftAxis, rightAxis, timeAxis;
};

// The page as the main page places it at UI scale 1 and 2.
const ClipperCase clipperCases[] = {
    { 570,
      611,
      1.0f,
      100,
      { 142, 29, 88, 15 },
      { 235, 29, 100, 15 },
      { 340, 29, 88, 15 },
      { 36, 47, 245, 50 },
      { 289, 47, 245, 50 },
      { 36, 107, 245, 50 },
      { 289, 107, 245, 50 },
      { 36, 167, 245, 50 },
      { 187, 167, 68, 15 },
      { 281, 167, 261, 15 },
      { 289, 185, 118, 29 },
      { 415, 185, 118, 29 },
      { 28, 222, 514, 369 },
      { 0, 217, 28, 379 },
      { 542, 217, 28, 379 },
      { 23, 591, 524, 20 } },
    { 1150,
      1223,
      2.0f,
      200,
      { 287, 58, 183, 30 },
      { 475, 58, 200, 30 },
      { 680, 58, 183, 30 },
      { 72, 94, 495, 100 },
      { 583, 94, 495, 100 },
      { 72, 214, 495, 100 },
      { 583, 214, 495, 100 },
      { 72, 334, 495, 100 },
      { 378, 334, 138, 30 },
      { 567, 334, 527, 30 },
      { 583, 370, 239, 58 },
      { 838, 370, 239, 58 },
      { 56, 439, 1038, 744 },
      { 0, 434, 56, 754 },
      { 1094, 434, 56, 754 },
      { 51, 1183, 1048, 40 } },
};
} // namespace

TEST (FervidaClipperLayout, PlacesControlsDisplayAndAxesAtEveryScale)
{
    for (const auto& c : clipperCases)
    {
        SCOPED_TRACE (c.scale);
        const auto l = FervidaClipperLayout::compute (c.width, c.height, c.scale, c.captionWidth);
        EXPECT_EQ (l.leftRule, c.leftRule);
        EXPECT_EQ (l.caption, c.caption);
        EXPECT_EQ (l.rightRule, c.rightRule);
        EXPECT_EQ (l.drive, c.drive);
        EXPECT_EQ (l.detail, c.detail);
        EXPECT_EQ (l.shape, c.shape);
        EXPECT_EQ (l.symmetry, c.symmetry);
        EXPECT_EQ (l.ceiling, c.ceiling);
        EXPECT_EQ (l.hardLimit, c.hardLimit);
        EXPECT_EQ (l.meterTypeCaption, c.meterTypeCaption);
        EXPECT_EQ (l.gainCurveChoice, c.gainCurveChoice);
        EXPECT_EQ (l.waveformChoice, c.waveformChoice);
        EXPECT_EQ (l.display, c.display);
        EXPECT_EQ (l.leftAxis, c.leftAxis);
        EXPECT_EQ (l.rightAxis, c.rightAxis);
        EXPECT_EQ (l.timeAxis, c.timeAxis);
        // The gaps beside the caption and above the display stay 5 pixels at every scale.
        EXPECT_EQ (l.caption.getX() - l.leftRule.getRight(), 5);
        EXPECT_EQ (l.rightRule.getX() - l.caption.getRight(), 5);
        EXPECT_EQ (l.display.getY() - l.ceiling.getBottom(), 5);
    }
}

TEST (FervidaClipperLayout, TheHardLimitSwitchStandsClearOfTheCeilingTitle)
{
    // The title ("CEILING" and its on/off dot) is centred in the ceiling column; the
    // switch keeps at least a few pixels right of it, however wide the title is drawn.
    for (const auto scale : { 0.5f, 1.0f, 1.5f, 2.0f })
        for (const auto titleUnits : { 40.0f, 70.0f, 110.0f })
        {
            SCOPED_TRACE (juce::String (scale) + " x " + juce::String (titleUnits));
            const auto title = static_cast<int> (titleUnits * scale);
            const auto l = FervidaClipperLayout::compute (static_cast<int> (767.0f * scale), static_cast<int> (560.0f * scale),
                                                          scale, 100, static_cast<int> (60.0f * scale), title);
            const auto titleRight = l.ceiling.getX() + l.ceiling.getWidth() / 2 + (title + 1) / 2;
            EXPECT_GE (l.hardLimit.getX() - titleRight, 2);
            EXPECT_LE (l.hardLimit.getRight(), l.ceiling.getRight());
        }
}

TEST (FervidaClipperLayout, AtTheSmallestScalesTheHardLimitFaceHoldsItsTextClearOfEverythingAroundIt)
{
    struct Case
    {
        float scale;
        int width, height, hardLimitTextWidth, ceilingTitleWidth;
    };
    // The page as the editor sizes it when a host shrinks the window, with the switch's
    // text and the ceiling title as wide as they are drawn there. At these scales 30 %
    // of the ceiling row is less than a face that keeps the smallest text a pixel clear of
    // its brackets.
    const Case cases[] = { { 0.5f, 281, 292, 39, 27 },  { 0.55f, 313, 322, 42, 31 }, { 0.6f, 344, 352, 45, 31 },
                           { 0.65f, 370, 379, 49, 35 }, { 0.7f, 398, 407, 52, 39 },  { 1.0f, 570, 579, 73, 58 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        const auto l = FervidaClipperLayout::compute (c.width, c.height, c.scale, static_cast<int> (100.0f * c.scale),
                                                      c.hardLimitTextWidth, c.ceilingTitleWidth);
        const auto& face = l.hardLimit;
        EXPECT_GE (face.getHeight(), WidgetDrawing::minimumFramedFaceHeight);
        EXPECT_GE (face.getWidth(), c.hardLimitTextWidth);
        // A clear pixel below the row above (the shape group's end captions)...
        EXPECT_GE (face.getY() - l.shape.getBottom(), 1);
        // ...nothing of the ceiling slider under it, which the group puts at 35 % of its height...
        EXPECT_LE (face.getBottom(), l.ceiling.getY() + static_cast<int> (0.35f * static_cast<float> (l.ceiling.getHeight())));
        // ...and clear of the centred CEILING title to its left, inside the column.
        const auto titleRight = l.ceiling.getX() + l.ceiling.getWidth() / 2 + (c.ceilingTitleWidth + 1) / 2;
        EXPECT_GE (face.getX() - titleRight, 2);
        EXPECT_LE (face.getRight(), l.ceiling.getRight());
        EXPECT_LE (face.getRight(), l.meterTypeCaption.getX());
    }
}

TEST (FervidaClipperLayout, AShortPageSqueezesTheLastRowsAndTheDisplayToNothing)
{
    const auto l = FervidaClipperLayout::compute (570, 120, 1.0f, 100);
    EXPECT_EQ (l.drive.getHeight(), 50);
    EXPECT_EQ (l.shape.getHeight(), 8) << "rows end 5 units above the bottom";
    EXPECT_EQ (l.ceiling.getHeight(), 0);
    EXPECT_EQ (l.display.getHeight(), 0);
    EXPECT_GE (l.gainCurveChoice.getHeight(), 0);
}
