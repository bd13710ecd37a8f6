// The main page's geometry as pure functions: the numbers a user sees on a 1000 × 752
// page, the centring rules, and small pages that must never give negative sizes.
#include "editor/AltivoMainLayout.h"
#include "editor/AltivoMeterColours.h"

#include <gtest/gtest.h>

namespace
{
// The text widths are fixed numbers that do not follow the scale, so the expected rectangles do
// not depend on any installed font. They come back in the results: the 60 given here for the
// match-level text is the width of its caption in the full-size test.
AltivoMainLayout::Inputs pageOf (int width, int height, float scale)
{
    AltivoMainLayout::Inputs in;
    in.width = width;
    in.height = height;
    in.scale = scale;
    in.matchLevelTextWidth = 60;
    in.bandMeterTextWidths = { 60, 70, 110 };
    in.stackSpreadTextWidths = { 80, 85 };
    in.titleTextWidth = 120;
    return in;
}

// Looks at sizes only, so a piece of zero width or one placed off the page passes. A rectangle
// takes part only if it is gathered in this list or in one of the two button arrays, so a new
// piece of the layout has to be added here to be covered.
bool anyNegative (const AltivoMainLayout::Layout& l)
{
    std::vector<juce::Rectangle<int>> all { l.wideLogo,      l.smallLogo,      l.activeButton, l.deltaButton, l.matchLevelSwitch,
                                            l.inputMeter,    l.outputMeter,    l.displays,     l.subPage,     l.filterBankPage,
                                            l.timeAxis,      l.displayRule,    l.headerRule,   l.outputKnob,  l.autoButton,
                                            l.titleRuleLeft, l.titleRuleRight, l.title,        l.separator,   l.leftColumnRule };
    for (const auto& r : l.subModuleButtons)
        all.push_back (r);
    for (const auto& r : l.meterButtons)
        all.push_back (r);
    for (const auto& r : all)
        if (r.getWidth() < 0 || r.getHeight() < 0)
            return true;
    return false;
}
} // namespace

TEST (AltivoMainLayout, FullSizePageAtScaleOneHasTheDesignedBands)
{
    const auto l = AltivoMainLayout::compute (pageOf (1000, 752, 1.0f));
    // Header 5 ... 40.
    EXPECT_EQ (l.wideLogo, juce::Rectangle<int> (5, 5, 208, 35));
    // Aligned from the right: 1000 - 5 - 1 - 105 = 889, which puts its right edge at 994, one
    // pixel inside the 5 pixel margin.
    EXPECT_EQ (l.smallLogo, juce::Rectangle<int> (1000 - 5 - 1 - 105, 5, 105, 35));
    // The header controls are 19 high and centred in the 35 high header: 5 + (35 - 19) / 2 = 13.
    // Each then starts where the one before it ends plus a gap, so a changed width moves
    // everything to its right.
    EXPECT_EQ (l.activeButton, juce::Rectangle<int> (5 + 208 + 25, 13, 50, 19));
    EXPECT_EQ (l.deltaButton, juce::Rectangle<int> (238 + 55, 13, 20, 19));
    EXPECT_EQ (l.matchLevelSwitch, juce::Rectangle<int> (293 + 25, 13, 19, 19));
    EXPECT_EQ (l.matchLevelCaption, juce::Rectangle<int> (337, 13, 60, 19));
    EXPECT_EQ (l.headerRule, juce::Rectangle<int> (105, 45, 995 - 120 - 105, 1));

    // Meter-view row 33 high, buttons 142 wide, centred on the page width.
    for (const auto& b : l.meterButtons)
    {
        EXPECT_EQ (b.getHeight(), 33);
        EXPECT_EQ (b.getWidth(), 142);
        EXPECT_EQ (b.getY(), 56);
    }
    // One button and one gap make a pitch of 149.56. The left button starts at 500 - 224.33 =
    // 275.67, cut to 275, and the right one at 574.78, cut to 574. The cast truncates, so rounding
    // in the layout would fail here.
    EXPECT_EQ (l.meterButtons[0].getX(), static_cast<int> (500.0f - 1.5f * (7.5555558f + 142.0f)));
    EXPECT_EQ (l.meterButtons[2].getX(), static_cast<int> (500.0f + 0.5f * (7.5555558f + 142.0f)));

    // Display block 214 high from y 94: 13 switch row, 5 gap, displays, 28 axis row.
    // The middle area runs from 75 to 895 (the right column and its rule take 100).
    EXPECT_EQ (l.displays, juce::Rectangle<int> (75 + 28, 94 + 18, 820 - 56, 214 - 28 - 18));
    // The axis strip overhangs the displays by 5 pixels at each end, 98 to 872 against 103 to 867.
    // The history axis below does the same vertically, 107 to 285 against 112 to 280.
    EXPECT_EQ (l.timeAxis, juce::Rectangle<int> (103 - 5, 94 + 186, 764 + 10, 28));
    EXPECT_EQ (l.historyAxisLeft, juce::Rectangle<int> (75, 112 - 5, 28, 168 + 10));
    EXPECT_EQ (l.historyAxisRight.getX(), 103 + 764);

    // Sub-module row 44 high below the display rule.
    EXPECT_EQ (l.mainParametersButton.getY(), 94 + 214 + 15 + 5);
    EXPECT_EQ (l.mainParametersButton.getHeight(), 44);
    // The sub-page starts at 372, directly under the 44 high button row, and stops at 747, 5 above
    // the page's bottom edge. The filter-bank page shares that height but is inset by 28 on the
    // left and 13 on the right.
    EXPECT_EQ (l.subPage, juce::Rectangle<int> (75, 328 + 44, 820, 752 - 5 - 372));
    EXPECT_EQ (l.filterBankPage, juce::Rectangle<int> (103, 372, 820 - 28 - 13, 375));

    // Columns: 70 on the left, 90 on the right.
    EXPECT_EQ (l.inputCaption, juce::Rectangle<int> (5, 56, 60, 14));
    EXPECT_EQ (l.inputKnob, juce::Rectangle<int> (4, 73, 62, 21));
    EXPECT_EQ (l.inputMeter, juce::Rectangle<int> (5, 99, 60, 752 - 99));
    EXPECT_EQ (l.outputModeSelector, juce::Rectangle<int> (980, 74, 15, 19));
    // The auto button spans 930 to 980 and so ends exactly where the mode selector begins. The
    // selector in turn ends at 995, the right edge of the output column.
    EXPECT_EQ (l.autoButton, juce::Rectangle<int> (915 + 15, 74, 80 - 30, 19));
    EXPECT_EQ (l.outputMeter, juce::Rectangle<int> (915, 99, 80, 653));
    EXPECT_EQ (l.leftColumnRule, juce::Rectangle<int> (65, 95, 10, 747 - 95));
}

TEST (AltivoMainLayout, SubModuleSelectorsShareWhatIsLeftAndTheClipperTakesTheShortfall)
{
    const auto l = AltivoMainLayout::compute (pageOf (1000, 752, 1.0f));
    // The factor is 1 / 5.5: the main button takes one and a half shares and each of the four
    // selectors one. Of the 764 pixels 80 are set aside, so a share is 684 / 5.5 = 124.36, cut to
    // 124, and the main button gets 186.
    const auto nb = static_cast<int> ((764.0f - 80.0f) * 0.18181818f);
    EXPECT_EQ (l.mainParametersButton.getWidth(), static_cast<int> ((764.0f - 80.0f) * 0.18181818f * 1.5f));
    EXPECT_EQ (l.separator.getWidth(), 20);
    EXPECT_EQ (l.subModuleButtons[0].getWidth(), nb);
    EXPECT_EQ (l.subModuleButtons[1].getWidth(), nb);
    EXPECT_EQ (l.subModuleButtons[2].getWidth(), nb);
    // 20 + 3 × 22 = 86 of fixed width against the 80 set aside: the last button is narrower.
    EXPECT_LT (l.subModuleButtons[3].getWidth(), nb);
    // The last button is pinned to the right edge of the displays, so its width is whatever
    // remains and the row neither overruns nor falls short.
    EXPECT_EQ (l.subModuleButtons[3].getRight(), 103 + 764);
    // Only the first three buttons have an arrow after them: 2 pixels of gap and 18 of arrow, with
    // the rest of the 22 left before the next button.
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (l.arrows[(size_t) i].getX(), l.subModuleButtons[(size_t) i].getRight() + 2);
        EXPECT_EQ (l.arrows[(size_t) i].getWidth(), 18);
        // The edges are stored flat as left and right pairs, starting with button 1. For i = 1,
        // entries 2 and 3 hold the left and right edge of button 2; button 0 has no entry.
        EXPECT_EQ (l.selectorEdges[(size_t) (2 * i)], l.subModuleButtons[(size_t) i + 1].getX());
        EXPECT_EQ (l.selectorEdges[(size_t) (2 * i + 1)], l.subModuleButtons[(size_t) i + 1].getRight());
    }
}

TEST (AltivoMainLayout, MeterViewButtonsStayCentredOnThePageAtEveryScale)
{
    for (const auto scale : { 0.5f, 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto w = static_cast<int> (1000 * scale), h = static_cast<int> (720 * scale);
        const auto l = AltivoMainLayout::compute (pageOf (w, h, scale));
        // Centred on W, not on the middle area (whose centre lies 10·s to the left): the
        // middle button sits half a gap left of the page centre.
        const auto offset = static_cast<float> (l.meterButtons[1].getCentreX()) - static_cast<float> (w) / 2.0f;
        EXPECT_NEAR (offset, -7.5555558f * scale / 2.0f, 2.0f); // whole pixels on both sides
        const auto firstGap = l.meterButtons[1].getX() - l.meterButtons[0].getRight();
        const auto secondGap = l.meterButtons[2].getX() - l.meterButtons[1].getRight();
        // Whole-pixel positions cannot split every remainder evenly. At scale 1 the outer buttons
        // start at 275 and 574, which leaves 574 - 417 - 142 = 15 pixels for two gaps, so one is 7
        // and the other 8.
        EXPECT_LE (std::abs (firstGap - secondGap), 1);
        EXPECT_FALSE (anyNegative (l));
    }
}

// The sizes fail in different ways: nothing at all, narrower than the left column, narrower than
// both columns together, and wide enough but so low that only 6 pixels remain below the display
// block's top at 94.
TEST (AltivoMainLayout, PagesTooSmallGiveEmptyPiecesNeverNegativeOnes)
{
    for (const auto& size :
         { juce::Point<int> (0, 0), juce::Point<int> (30, 20), juce::Point<int> (120, 90), juce::Point<int> (400, 100) })
    {
        SCOPED_TRACE (size.toString());
        EXPECT_FALSE (anyNegative (AltivoMainLayout::compute (pageOf (size.x, size.y, 1.0f))));
    }
}

// The box is 60 × 20 times the scale and centred vertically. On a wide strip it ends at the right
// edge, 200 - 60 = 140; on a narrow one it is centred and may overhang, (40 - 60) / 2 = -10, so a
// negative x is expected. At a width of exactly 60 both rules give 0.
TEST (AltivoMainLayout, GainLockSitsAtTheRightOfAWideStripAndCentredOnANarrowOne)
{
    const struct
    {
        int width, height;
        float scale;
        juce::Rectangle<int> expected;
    } cases[] = {
        { 200, 32, 1.0f, { 140, 6, 60, 20 } },   { 40, 32, 1.0f, { -10, 6, 60, 20 } }, { 60, 32, 1.0f, { 0, 6, 60, 20 } },
        { 300, 64, 2.0f, { 180, 12, 120, 40 } }, { 0, 16, 0.5f, { -15, 3, 30, 10 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        EXPECT_EQ (AltivoMainLayout::gainLockBounds (c.width, c.height, c.scale), c.expected);
    }
}

//==============================================================================
TEST (AltivoMeterColours, BandGradientDarkensLowBandsAndLightensHighOnes)
{
    const juce::Colour base (0xff1f5a7d);
    // Band 0 with pivot 0.25: the base scaled by 1 / 1.25.
    const auto low = AltivoMeterColours::bandGradient (base, 0.0f, 0.5f, 0.25f);
    // The cast cuts the fraction: 31 × 0.8 = 24.8 gives 24.
    EXPECT_EQ (low.getRed(), static_cast<juce::uint8> (0x1f * 0.8f));
    EXPECT_EQ (low.getGreen(), static_cast<juce::uint8> (0x5a * 0.8f));
    EXPECT_EQ (low.getBlue(), static_cast<juce::uint8> (0x7d * 0.8f));
    // The middle band is the base itself; the top band is lighter.
    EXPECT_EQ (AltivoMeterColours::bandGradient (base, 0.5f, 0.5f, 0.25f), base);
    const auto high = AltivoMeterColours::bandGradient (base, 25.0f / 26.0f, 0.5f, 0.25f);
    EXPECT_GT (high.getRed(), base.getRed());
    EXPECT_GT (high.getBlue(), base.getBlue());
    EXPECT_EQ (high.getAlpha(), 0xff);
    // Brightness rises band by band.
    float previous = -1.0f;
    // Neighbouring bands may round to the same 8-bit colour, so equal brightness is accepted and
    // only a fall fails.
    for (int b = 0; b < 26; ++b)
    {
        const auto v = AltivoMeterColours::brightness (AltivoMeterColours::bandGradient (base, b / 26.0f, 0.5f, 0.25f));
        EXPECT_GE (v, previous) << b;
        previous = v;
    }
}

TEST (AltivoMeterColours, OutputTraceIsLighterOnDarkSchemesAndDarkerOnLightOnes)
{
    const juce::Colour input (0xff00a0b0);
    const auto onDark = AltivoMeterColours::outputTraceColour (input, juce::Colour (0xff1a1a1a));
    // On a dark background the distance of each channel to 255 shrinks by the factor: green 160
    // becomes 255 - 55.9, cut to 199. On a light one the channel itself shrinks, 160 to 94, and a
    // red of 0 stays 0.
    EXPECT_EQ (onDark, juce::Colour (static_cast<juce::uint8> (255 - 255 * 0.58823526f),
                                     static_cast<juce::uint8> (255 - 95 * 0.58823526f),
                                     static_cast<juce::uint8> (255 - 79 * 0.58823526f)));
    const auto onLight = AltivoMeterColours::outputTraceColour (input, juce::Colour (0xfffafaf7));
    EXPECT_EQ (onLight,
               juce::Colour (0, static_cast<juce::uint8> (160 * 0.58823526f), static_cast<juce::uint8> (176 * 0.58823526f)));
    // The brightness weights: white is 1 within float rounding, black 0.
    EXPECT_NEAR (AltivoMeterColours::brightness (juce::Colours::white), 1.0f, 1e-3f);
    EXPECT_EQ (AltivoMeterColours::brightness (juce::Colours::black), 0.0f);
}

TEST (AltivoMeterColours, ReductionTracesThinOutWithManyBands)
{
    // The expected values follow 255 × limit / bands, rounded and capped at 255, with a limit of 7
    // bands, or 13 in the spread view: 255 × 7 / 26 = 68.7 gives 69, and 255 × 13 / 14 = 236.8
    // gives 237.
    const struct
    {
        int bands;
        bool spread;
        int alpha;
    } cases[] = { { 26, false, 69 }, { 26, true, 128 }, { 7, false, 255 }, { 8, false, 223 },
                  { 13, true, 255 }, { 14, true, 237 }, { 1, false, 255 } };
    for (const auto& c : cases)
        EXPECT_EQ (AltivoMeterColours::reductionTraceAlpha (c.bands, c.spread), c.alpha) << c.bands << " " << c.spread;
}

TEST (AltivoMeterColours, SpreadViewNamesEveryBandUpToTwelveThenEverySecond)
{
    EXPECT_EQ (AltivoMeterColours::namedSpreadBands (12).size(), 12u);
    EXPECT_EQ (AltivoMeterColours::namedSpreadBands (13), (std::vector<int> { 0, 2, 4, 6, 8, 10, 12 }));
    EXPECT_EQ (AltivoMeterColours::namedSpreadBands (1), (std::vector<int> { 0 }));
    // The index counts from 0 and the name from 1. Two-digit numbers drop a letter, so these names
    // all stay four characters long.
    EXPECT_EQ (AltivoMeterColours::shortBandName (0), "Bnd1");
    EXPECT_EQ (AltivoMeterColours::shortBandName (9), "Bd10");
    EXPECT_EQ (AltivoMeterColours::shortBandName (25), "Bd26");
    const auto ticks = AltivoMeterColours::spreadReductionTicks();
    // Must stop the test on failure, because entry 9, the middle one of the 19, is read further
    // down.
    ASSERT_EQ (ticks.size(), 19u);
    int labelled = 0;
    for (const auto& t : ticks)
        labelled += t.kind == 5 ? 1 : 0;
    EXPECT_EQ (labelled, 3);
    EXPECT_EQ (juce::String::fromUTF8 (ticks[9].text), juce::String::fromUTF8 ("\xc2\xb1") + "1dB");
}
