/*
 * Checks the GUI's fonts, text fitting, colours, column arithmetic, shared timer, address launcher
 * and tutorial steps by calling them directly and comparing the results with literal expectations.
 * Many tests hold their rows in a local Case table, and most loops over one set a SCOPED_TRACE so
 * that a failure names its row. A ParameterHost supplies the UI scale parameter where sizes depend
 * on it; a look-and-feel built with nullptr works unscaled. The timer tests call timerCallback by
 * hand, so ticks happen exactly where written and no message loop is needed. The launcher test
 * swaps in a recording opener and has to take it out again before the list it writes to goes away.
 */
#include "GuiTestSupport.h"

#include "core/allocation/AllocatorInterceptor.h"
#include "support/TestDisplay.h"
#include "gui/BandColumns.h"
#include "gui/LevelScale.h"
#include "gui/ManagedTimer.h"
#include "gui/ManagedTimerSource.h"
#include "gui/OrvaneFonts.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/SliderMacroActivity.h"
#include "gui/TableColumns.h"
#include "gui/TutorialSteps.h"
#include "gui/UrlLauncher.h"
#include "gui/ValueTextFitter.h"
#include "gui/WidgetDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <xmmintrin.h>

// ---------------------------------------------------------------------------- fonts

TEST (Fonts, GetFontForMapsFamilyAndStyleOntoTheEmbeddedFaces)
{
    OrvaneLookAndFeel lookAndFeel (nullptr);
    struct Case
    {
        const char* family;
        const char* style;
        const char* expectedFamily;
        const char* expectedStyle;
    };
    // The first two families give the Glyphora face whatever the style says. Any other family,
    // empty or unknown, falls to Lato, where "Bold" is kept, "Narrow" becomes Hairline and
    // "Regular" stays Regular.
    const Case cases[] = { { "Glyphora", "Bold", "Glyphora", "Regular" },
                           { "Ruziveva", "Narrow", "Glyphora", "Regular" },
                           { "Lato", "Bold", "Lato", "Bold" },
                           { "", "Bold", "Lato", "Bold" },
                           { "", "Narrow", "Lato", "Hairline" },
                           { "Lato", "Regular", "Lato", "Regular" },
                           { "Helvetica", "Regular", "Lato", "Regular" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.family) + "/" + c.style);
        const auto font = lookAndFeel.getFontFor (c.family, c.style, 20.0f);
        EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);
        // The loaded typeface is asked, not the font, because a juce::Font can carry the requested
        // name while another face does the drawing.
        EXPECT_EQ (font.getTypefacePtr()->getName(), juce::String (c.expectedFamily));
        EXPECT_EQ (font.getTypefacePtr()->getStyle(), juce::String (c.expectedStyle));
    }

    // Lower-case "bold" is not "Bold": the regular face with that style name.
    EXPECT_EQ (lookAndFeel.getFontFor ("", "bold", 12.0f).getTypefaceStyle(), juce::String ("bold"));
    // The display face is shared by every look-and-feel of the process.
    OrvaneLookAndFeel second (nullptr);
    // Typeface pointers are compared, so an equal face loaded a second time would fail.
    EXPECT_EQ (second.getFontFor ("Glyphora", "", 10.0f).getTypefacePtr(),
               lookAndFeel.getFontFor ("Glyphora", "", 10.0f).getTypefacePtr());
}

TEST (Fonts, WithoutADisplayTheScaleIsOne)
{
    // A real display may report another scale, and the check for exactly 1.0 holds only without
    // one.
    if (test_display::isHandedOne())
        GTEST_SKIP() << "a display is present";
    EXPECT_EQ (OrvaneFonts::getPrimaryDisplayScale(), 1.0);
    EXPECT_NE (OrvaneFonts::getDisplay().getTypefacePtr(), nullptr);
}

TEST (Fonts, AlertPopupAndComboFontsFollowTheScale)
{
    ParameterHost host;
    OrvaneLookAndFeel lookAndFeel (host.uiScale);
    // setValue takes a normalised value, so the plain scale 2.0 goes through plainToNormalised
    // first. The look-and-feel was built before this change, so the heights below come out right
    // only if it reads the parameter when a font is asked for.
    host.uiScale->setValue (host.uiScale->plainToNormalised (2.0f));
    EXPECT_FLOAT_EQ (lookAndFeel.getAlertWindowFont().getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 28.0f);

    int w = 0, h = 0;
    // The flag marks a separator: it takes 50 by 10 although the scale still stands at 2, and
    // neither text nor font plays a part.
    lookAndFeel.getIdealPopupMenuItemSize ("", true, 0, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 10);
    OrvaneLookAndFeel unscaled (nullptr);
    unscaled.getIdealPopupMenuItemSize ("Some text", false, 20, w, h);
    EXPECT_EQ (h, 30);
    // The text width is rounded up before the fixed 60 is added, so a text 55.2 wide asks for 116
    // and is not clipped by a fraction of a pixel.
    EXPECT_EQ (w, static_cast<int> (std::ceil (unscaled.getPopupMenuFont().getStringWidthFloat ("Some text"))) + 60);

    ValueLookAndFeel value;
    value.getIdealPopupMenuItemSize ("x", false, 0, w, h);
    EXPECT_EQ (h, 27);
    // The suggested height of 21 does not count for a separator, which stays at 10.
    value.getIdealPopupMenuItemSize ("x", true, 21, w, h);
    EXPECT_EQ (h, 10);
}

TEST (LookAndFeel, TooltipsOpenAwayFromTheParentCentreAndStayInside)
{
    OrvaneLookAndFeel lookAndFeel (nullptr);
    const juce::Rectangle<int> parent (0, 0, 800, 600);
    // The parent's centre is (400, 300). This pointer lies right of it and below it, so the tip
    // has to end left of x 700 and above y 500.
    const auto belowRight = lookAndFeel.getTooltipBounds ("Tip", { 700, 500 }, parent);
    EXPECT_LT (belowRight.getRight(), 700);
    EXPECT_LT (belowRight.getBottom(), 500);
    const auto aboveLeft = lookAndFeel.getTooltipBounds ("Tip", { 100, 100 }, parent);
    // Left of and above the centre the tip opens the other way, 10 right of the pointer and 6
    // below it: 100 + 10 and 100 + 6.
    EXPECT_EQ (aboveLeft.getX(), 110);
    EXPECT_EQ (aboveLeft.getY(), 106);

    // The tip is larger than its parent here, so it is cut to the parent's 20 by 10 instead of
    // hanging out on one side.
    const auto tiny = lookAndFeel.getTooltipBounds ("A rather long tip that cannot fit", { 5, 5 }, { 0, 0, 20, 10 });
    EXPECT_EQ (tiny, juce::Rectangle<int> (0, 0, 20, 10));
}

// ------------------------------------------------------------------ value text

TEST (ValueText, ShorteningRuleChoosesTheFirstFittingStep)
{
    OrvaneParameterFloat frequency ({ "f", 1 }, "Frequency", 0.0f, 20000.0f, 1000.0f, "Hz");
    OrvaneParameterFloat gain ({ "g", 1 }, "Gain", -24.0f, 24.0f, 0.0f, "dB");
    struct Case
    {
        OrvaneParameterFloat* parameter;
        float plain;
        int capacity;
        bool withThousands;
        const char* expected;
    };
    // Capacity counts characters. "12345.00Hz" needs 10 and fits 20; at 8 the unit goes, at 7 one
    // decimal goes, and at 6 only the point itself would fit after the five digits, so the whole
    // number is shown alone. A text that cannot fit becomes blanks as many as the capacity, never
    // a truncated number that would read as another value.
    const Case cases[] = { { &frequency, 12345.0f, 20, true, "12345.00Hz" }, // unit and decimals fit
                           { &frequency, 12345.0f, 8, true, "12345.00" },    // no room for the unit
                           { &frequency, 12345.0f, 7, true, "12345.0" },     // decimals cut to the room left
                           { &frequency, 12345.0f, 5, true, "12345" },
                           { &frequency, 12345.0f, 4, true, "12k" }, // thousands need strictly fewer characters
                           { &frequency, 12345.0f, 6, true, "12345" },
                           { &frequency, 12345.0f, 3, true, "12k" },
                           { &frequency, 12345.0f, 2, true, "  " },    // nothing fits: blanks
                           { &frequency, 12345.0f, 4, false, "    " }, // the knob has no thousands steps
                           { &gain, -12.5f, 9, true, "-12.50dB" },     // the sign counts
                           { &gain, -12.5f, 7, true, "-12.50" },
                           { &gain, -12.5f, 5, true, "-12.5" },
                           { &gain, -12.5f, 3, true, "-12" },
                           { &frequency, 12345.0f, 40, true, "12345.00Hz" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.plain) + " in " + juce::String (c.capacity));
        // fitValueText takes the normalised value, so each plain value passes through its own
        // parameter's range first.
        const auto v = c.parameter->plainToNormalised (c.plain);
        EXPECT_EQ (ValueTextFitter::fitValueText (*c.parameter, v, 2, true, c.capacity, c.withThousands),
                   juce::String (c.expected));
    }
    // A negative capacity cannot set the number of blanks, so ten come back instead of an empty or
    // failing string.
    EXPECT_EQ (ValueTextFitter::fitValueText (frequency, 1.0f, 2, true, -3), juce::String::repeatedString (" ", 10));
    // A capacity may be negative: a width of 0 gives -1, and fitValueText has to accept that, as
    // the check with -3 just above shows.
    EXPECT_EQ (ValueTextFitter::capacityFor (50, 4, 10), 6);
    EXPECT_EQ (ValueTextFitter::capacityFor (0, 4, 10), -1); // counts as no room at all
}

TEST (ValueText, BothSignsOfASignedRangeGetTheSameDecimalsInABox)
{
    OrvaneParameterFloat gain ({ "g", 1 }, "Gain", -12.0f, 12.0f, 0.0f, "dB");
    OrvaneParameterFloat level ({ "l", 1 }, "Level", 0.0f, 12.0f, 0.0f, "dB");
    struct Case
    {
        OrvaneParameterFloat* parameter;
        float plain;
        int capacity;
        const char* expected;
    };
    // Gain reaches below zero, so one character is set aside for a minus even when the value is
    // positive. With 3 characters "5.4" would fit but "-5.5" would not, so both signs lose the
    // decimal and the format does not change as the value crosses zero. With 6, "0.0dB" takes five
    // plus the reserved one and just fits. Level starts at 0, reserves nothing and keeps "5.4" in
    // 3.
    const Case cases[] = {
        { &gain, -5.54f, 4, "-5.5" }, { &gain, 5.4f, 4, "5.4" }, // room for a sign and a decimal
        { &gain, -5.54f, 3, "-6" },   { &gain, 5.4f, 3, "5" },   // room for a sign and a digit only
        { &gain, -3.8f, 3, "-4" },    { &gain, 0.0f, 3, "0" },   //
        { &gain, 0.0f, 6, "0.0dB" },  { &gain, -0.06f, 6, "-0.1dB" },
        { &level, 5.4f, 3, "5.4" }, // nothing below zero: no place kept for a sign
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.plain) + " in " + juce::String (c.capacity));
        EXPECT_EQ (ValueTextFitter::fitValueText (*c.parameter, c.parameter->plainToNormalised (c.plain), 1, true, c.capacity),
                   juce::String (c.expected));
    }
}

TEST (ValueText, NarrowBandBoxesKeepTheTenthsOfThousands)
{
    OrvaneParameterFloat centre ({ "c", 1 }, "Centre", 0.0f, 20000.0f, 1000.0f, "Hz");
    struct Case
    {
        float plain;
        int capacity;
        const char* expected;
    };
    // The k stands where the decimal point would: 1234 is 12.34 tenths of a thousand, rounded to
    // 12, hence "1k2", while 1250 gives 12.5, rounded to 13, hence "1k3". 999.6 rounds to 1000
    // first and so reads "1k". In two characters 1050 and 2900 lie close to a whole thousand and
    // are shown, but 1400 would mislead as "1k" and is left blank.
    const Case cases[] = { { 1234.0f, 3, "1k2" },
                           { 1250.0f, 3, "1k3" }, // tenths rounded half up
                           { 2000.0f, 3, "2k" },
                           { 2040.0f, 3, "2k" },     // no ".0" tenth
                           { 1234.0f, 4, "1k2" },    // thousands so even where the whole number fits
                           { 1234.0f, 10, "1k2Hz" }, // with its unit where that fits
                           { 12345.0f, 4, "12k3" },
                           { 12345.0f, 3, "12k" },
                           { 999.6f, 3, "1k" },
                           { 456.0f, 3, "456" },
                           { 12345.0f, 2, "  " },
                           // Two characters: a thousand is shown only where it is near the value.
                           { 218.0f, 2, "  " },
                           { 1050.0f, 2, "1k" },
                           { 1400.0f, 2, "  " },
                           { 2900.0f, 2, "3k" },
                           { 480.0f, 2, "  " } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.plain) + " in " + juce::String (c.capacity));
        // The last two flags turn on the thousands and their tenths; the earlier tests leave the
        // second one out and get "12k" where this one can give "12k3".
        EXPECT_EQ (ValueTextFitter::fitValueText (centre, centre.plainToNormalised (c.plain), 0, true, c.capacity, true, true),
                   juce::String (c.expected));
    }

    // Band centres spaced evenly in mel from 0 to 20 kHz, as the filter bank lays
    // them out: in boxes of three or four characters no two neighbours read alike.
    const auto mel = [] (double hz) { return 2595.0 * std::log10 (1.0 + hz / 700.0); };
    // Starting at 4 bands also keeps the divisor bands - 1 above zero.
    for (int bands = 4; bands <= 28; ++bands)
        for (int capacity : { 3, 4 })
        {
            // Empty at the start of every bank, so the first band passes as long as it shows some
            // text, and banks are not compared with each other.
            juce::String previous;
            for (int i = 0; i < bands; ++i)
            {
                // Equal steps in mel, turned back into Hz on the next line by the inverse of the
                // formula above. 20 kHz is about 3817 mel, so with 28 bands a step is about 141
                // mel and band 1 lies near 94 Hz, while the top two bands are more than 2 kHz
                // apart.
                const auto m = mel (20000.0) * i / (bands - 1);
                const auto hz = static_cast<float> (700.0 * (std::pow (10.0, m / 2595.0) - 1.0));
                const auto text =
                    ValueTextFitter::fitValueText (centre, centre.plainToNormalised (hz), 0, true, capacity, true, true);
                SCOPED_TRACE (juce::String (bands) + " bands, band " + juce::String (i) + " in " + juce::String (capacity));
                // Only direct neighbours have to differ, and two blank texts in a row would fail
                // as well.
                EXPECT_NE (text, previous);
                previous = text;
            }
        }
}

TEST (WidgetDrawingColours, ContrastRatiosAndReadableSecondaryTexts)
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so white on black
    // gives 1.05 / 0.05 = 21, the highest possible, and a colour on itself gives 1, the lowest.
    EXPECT_NEAR (WidgetDrawing::contrastRatio (juce::Colours::black, juce::Colours::white), 21.0f, 1.0e-3f);
    EXPECT_NEAR (WidgetDrawing::contrastRatio (juce::Colour (0xff777777), juce::Colour (0xff777777)), 1.0f, 1.0e-6f);
    // Mid grey 0x777777 on white: 4.48, the textbook figure.
    EXPECT_NEAR (WidgetDrawing::contrastRatio (juce::Colour (0xff777777), juce::Colours::white), 4.48f, 0.01f);

    // Dark text on a light page keeps enough contrast when mixed toward the page.
    const auto text = juce::Colour (0xff58423a), page = juce::Colour (0xfffafaf7);
    // Shows that the plain half mix falls short of 3 : 1 for this pair, so the next call has to
    // mix less far to pass.
    EXPECT_LT (WidgetDrawing::contrastRatio (text.interpolatedWith (page, 0.5f), page), 3.0f);
    const auto mixed = WidgetDrawing::secondaryTextColour (text, page, 0.5f, 3.0f);
    EXPECT_GE (WidgetDrawing::contrastRatio (mixed, page), 3.0f);
    EXPECT_NE (mixed, text); // still a secondary shade

    // Where the half mix already reads, it is kept.
    const auto light = juce::Colour (0xffc1c1c1), dark = juce::Colour (0xff1a1a1a);
    // Exact equality: where the half mix already reaches the minimum, the function must not adjust
    // it at all.
    EXPECT_EQ (WidgetDrawing::secondaryTextColour (light, dark, 0.5f, 3.0f), light.interpolatedWith (dark, 0.5f));
    // Text that has too little contrast itself is left as it is.
    EXPECT_EQ (WidgetDrawing::secondaryTextColour (dark, dark, 0.5f, 3.0f), dark);
}

TEST (WidgetDrawingColours, ALegibleTextColourReadsOverItsBackgroundAsFarAsTheBackgroundAllows)
{
    const auto page = juce::Colour (0xfffafaf7), darkPage = juce::Colour (0xff1a1a1a), accent = juce::Colour (0xffc44e28);
    struct Case
    {
        const char* name;
        juce::Colour ink, background;
        float minimum;
    };
    // The first byte of each colour is its alpha: 0x80 is about half and 0x40 a quarter, so those
    // inks start out paler than their RGB values suggest.
    const Case cases[] = {
        { "dark text on the light page", juce::Colour (0xff58423a), page, 7.0f },
        { "half-transparent text on the light page", juce::Colour (0x8058423a), page, 7.0f },
        { "light text at a quarter on the dark page", juce::Colour (0x40c1c1c1), darkPage, 5.0f },
        { "text of the page's own colour", page, page, 4.5f },
        { "light text on the accent fill", page, accent, 4.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto legible = WidgetDrawing::legibleTextColour (c.ink, c.background, c.minimum);
        // A translucent ink is judged as it appears, laid over its background, since its own RGB
        // would overstate the contrast.
        const auto shown = c.background.overlaidWith (legible);
        // The accent fill allows at most white's 4.70 : 1: reached, not more asked.
        const auto best = juce::jmax (WidgetDrawing::contrastRatio (juce::Colours::white, c.background),
                                      WidgetDrawing::contrastRatio (juce::Colours::black, c.background));
        // No ink can beat the better of black and white, so the demand is capped there and a
        // minimum out of reach still has a definite answer. On the accent fill 4.5 lies below 4.70
        // and stays the demand. The small tolerance absorbs rounding to 8-bit channels.
        EXPECT_GE (WidgetDrawing::contrastRatio (shown, c.background), juce::jmin (c.minimum, best) - 1.0e-3f);
    }
    // A shade that already reads keeps its colour and alpha.
    EXPECT_EQ (WidgetDrawing::legibleTextColour (juce::Colour (0xff58423a), page, 7.0f), juce::Colour (0xff58423a));
    // A too-pale one moves no further than needed: darker than before, not black.
    const auto moved = WidgetDrawing::legibleTextColour (juce::Colour (0x8058423a), page, 7.0f);
    EXPECT_NE (moved, juce::Colours::black);
    // Asked for 7, the result has to stay under 8, which catches a jump straight to the strongest
    // ink.
    EXPECT_LT (WidgetDrawing::contrastRatio (moved, page), 8.0f);
}

// ------------------------------------------------------------- scales, columns

TEST (LevelScale, SkewedDecibelPositions)
{
    using LevelScale::skewedDbPosition;
    // The ends of the range map exactly to 0 and 1. In the amplitude check that follows, -6.0206
    // dB is 10^(-6.0206 / 20) = 0.5, which is why a position near 0.5 there means nearly linear in
    // amplitude.
    EXPECT_FLOAT_EQ (skewedDbPosition (-80.0f, -80.0f, 0.0f, 0.96f), 0.0f);
    EXPECT_FLOAT_EQ (skewedDbPosition (0.0f, -80.0f, 0.0f, 0.96f), 1.0f);
    // A skew near 0.98 (k near 20) is close to linear in amplitude: -6 dB near half way.
    EXPECT_NEAR (skewedDbPosition (-6.0206f, -144.0f, 0.0f, 0.98f), 0.5f, 0.03f);
    // Skew 0 is nearly linear in dB.
    EXPECT_NEAR (skewedDbPosition (-40.0f, -80.0f, 0.0f, 0.0f), 0.5f, 0.03f);
    // Monotonic over the range.
    auto previous = -1.0f;
    // previous starts at -1 so that position 0 at -80 dB passes the strict comparison. Steps of
    // 0.5 are exact in binary, so the loop really ends on 0 dB, after 161 values.
    for (auto db = -80.0f; db <= 0.0f; db += 0.5f)
    {
        const auto p = skewedDbPosition (db, -80.0f, 0.0f, 0.96f);
        EXPECT_GT (p, previous);
        previous = p;
    }
    // Higher skew compresses the low end.
    EXPECT_LT (skewedDbPosition (-40.0f, -80.0f, 0.0f, 0.96f), skewedDbPosition (-40.0f, -80.0f, 0.0f, 0.5f));
}

TEST (BandColumns, PositionsMapToEqualColumns)
{
    struct Case
    {
        float x, width;
        int columns, expected;
    };
    // In the 260 wide rows each column is 10 wide and owns its left edge: 9 is in column 0 and 10
    // in column 1. Positions outside are clamped, 400 to column 25 and -50 to column 0. With two
    // columns over 100, 74 / 50 gives column 1.
    const Case cases[] = { { 0.0f, 260.0f, 26, 0 },   { 9.0f, 260.0f, 26, 0 },    { 10.0f, 260.0f, 26, 1 },
                           { 15.0f, 260.0f, 26, 1 },  { 259.0f, 260.0f, 26, 25 }, { 400.0f, 260.0f, 26, 25 },
                           { -50.0f, 260.0f, 26, 0 }, { 50.0f, 100.0f, 1, 0 },    { 74.0f, 100.0f, 2, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ (bandColumnForPosition (c.x, c.width, c.columns), c.expected) << c.x;
    // Without columns there is nothing to clamp to, so the answer is -1 and no division by zero
    // takes place.
    EXPECT_EQ (bandColumnForPosition (10.0f, 100.0f, 0), -1);
}

TEST (BandColumns, MouseOutsideTheRowsOrDisabledGivesMinusOne)
{
    juce::Component root, top, bottom, columns;
    root.setBounds (0, 0, 300, 300);
    for (auto* c : { &top, &bottom, &columns })
        root.addAndMakeVisible (c);
    // The three rows join up from y 50 to y 200, all starting at x 20, and together form the area
    // that answers to the mouse.
    top.setBounds (20, 50, 260, 20);
    columns.setBounds (20, 70, 260, 100);
    bottom.setBounds (20, 170, 260, 30);
    // The event is given in the root's coordinates, so the function under test has to convert it
    // to the columns' own.
    auto eventAt = [&] (float x, float y) {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &root, &root, juce::Time(), { x, y }, juce::Time(), 1, false);
    };
    // x 35 is 15 inside the columns, hence column 1; used without conversion it would give 3. The
    // two calls after it lie above y 50 and below y 200, and the last repeats this position with
    // the enabled flag off.
    EXPECT_EQ (bandIndexForMouseEvent (eventAt (35.0f, 100.0f), top, bottom, columns, 26, true), 1);
    EXPECT_EQ (bandIndexForMouseEvent (eventAt (35.0f, 40.0f), top, bottom, columns, 26, true), -1);
    EXPECT_EQ (bandIndexForMouseEvent (eventAt (35.0f, 210.0f), top, bottom, columns, 26, true), -1);
    EXPECT_EQ (bandIndexForMouseEvent (eventAt (35.0f, 100.0f), top, bottom, columns, 26, false), -1);
}

// ---------------------------------------------------------------- managed tick

namespace
{
// A timer client that counts its ticks and can run an action in each. The action receives the
// participant and may even destroy it, which the removal test relies on.
struct Participant : ManagedTimer
{
    Participant (ManagedTimerSource* source, std::function<void (Participant&)> onTick = {})
        : ManagedTimer (source), action (std::move (onTick))
    {
    }
    void managedTimerCallback() override
    {
        // Counted before the action runs, because the action may delete this object; nothing after
        // it may touch a member.
        ++calls;
        // The action is empty by default, and calling an empty std::function throws.
        if (action)
            action (*this);
    }
    int calls = 0;
    std::function<void (Participant&)> action;
};
} // namespace

TEST (ManagedTimers, EveryParticipantOncePerTickAndNullSourcesNever)
{
    // Declared before its participants here and in the tests below, so it is destroyed after them
    // and they never outlive the source they registered with.
    ManagedTimerSource source;
    Participant a (&source), b (&source), loose (nullptr);
    source.timerCallback();
    source.timerCallback();
    EXPECT_EQ (a.calls, 2);
    EXPECT_EQ (b.calls, 2);
    EXPECT_EQ (loose.calls, 0);
    // The participant with a null source was not registered anywhere, so it is not counted either.
    EXPECT_EQ (source.getNumTimers(), 2);
}

TEST (ManagedTimers, RemovalDuringATickIsSafe)
{
    ManagedTimerSource source;
    std::unique_ptr<Participant> victim, self;
    std::vector<std::unique_ptr<Participant>> born;
    // Kept outside the participant because the count is read after the victim has been destroyed.
    int victimCalls = 0;

    // Whichever runs first destroys the other participant; it must not be called afterwards.
    Participant killer (&source, [&] (Participant&) { victim.reset(); });
    victim = std::make_unique<Participant> (&source, [&] (Participant&) { ++victimCalls; });
    // One destroys itself inside its own callback.
    self = std::make_unique<Participant> (&source, [&] (Participant&) { self.reset(); });
    // One registers a new participant during the tick.
    Participant parent (&source, [&] (Participant&) {
        // The guard limits this to one newcomer; without it the second tick would register another
        // and the expectations on born would no longer describe a single participant.
        if (born.empty())
            born.push_back (std::make_unique<Participant> (&source));
    });

    source.timerCallback();
    EXPECT_EQ (victim, nullptr);
    EXPECT_EQ (self, nullptr);
    // Either order of the walk is accepted: 1 if the victim ran before the killer, 0 if the killer
    // came first.
    EXPECT_LE (victimCalls, 1);
    ASSERT_EQ (born.size(), 1u);
    EXPECT_EQ (born[0]->calls, 0); // registered during the tick: first called by the next one
    // Four were registered, two were destroyed and one was added during the tick: killer, parent
    // and the newcomer remain.
    EXPECT_EQ (source.getNumTimers(), 3);

    // On this tick the killer resets a pointer that is already null, which does nothing, and the
    // newcomer gets its first call.
    source.timerCallback();
    EXPECT_EQ (born[0]->calls, 1);
    EXPECT_EQ (killer.calls, 2);
}

TEST (ManagedTimers, ATickFlushesDenormalsAndRestoresTheMode)
{
    ManagedTimerSource source;
    // volatile makes the multiplication happen at run time. A product folded by the compiler would
    // not pass through the processor mode that the tick sets.
    volatile float tiny = 1.0e-30f;
    float product = 1.0f;
    // 1e-30 times 1e-10 is 1e-40, below the smallest normal float of about 1.18e-38, so it
    // survives as a denormal unless flushing is on. product starts at 1, so a callback that never
    // ran would fail too.
    Participant p (&source, [&] (Participant&) { product = tiny * 1.0e-10f; });
    // This register holds the flush modes together with the exception flags, and the comparison at
    // the end covers all of it.
    const auto before = _mm_getcsr();
    source.timerCallback();
    EXPECT_EQ (product, 0.0f);
    EXPECT_EQ (_mm_getcsr(), before);
}

TEST (ManagedTimers, TheWalkAllocatesNothing)
{
    ManagedTimerSource source;
    std::vector<std::unique_ptr<Participant>> participants;
    for (int i = 0; i < 300; ++i)
        participants.push_back (std::make_unique<Participant> (&source));
    // One tick before measuring, so storage that a first walk might set up does not count against
    // the later ones.
    source.timerCallback();

    // The result is dropped on purpose: taking the count here keeps anything recorded earlier out
    // of the check below.
    AllocatorInterceptor::takeViolationCount();
    {
        // The inner block ends the ban on allocation before the expectations run, since GoogleTest
        // may allocate for itself.
        ScopedAllocationDisabler noAllocation;
        source.timerCallback();
        source.timerCallback();
    }
    EXPECT_EQ (AllocatorInterceptor::takeViolationCount(), 0);
    // One tick before the block and two inside it. The last participant was reached every time, so
    // the walk did not pass by stopping early.
    EXPECT_EQ (participants[299]->calls, 3);
}

// ------------------------------------------------------------------- launcher

TEST (UrlLauncher, OnlyWebAddressesWithAHostAreOpened)
{
    juce::StringArray launched;
    // The arguments are joined with a bar so that their boundaries show: an address split into two
    // arguments would not match "xdg-open|" followed by the whole address.
    UrlLauncher::setOpenerForTesting ([&] (const juce::StringArray& args) { launched.add (args.joinIntoString ("|")); });

    struct Case
    {
        const char* url;
        bool mailto;
        bool opened;
    };
    // The first flag permits mailto, and the same mail address is opened or refused by that flag
    // alone. The scheme may be in capitals and the host a bracketed IPv6 address, but the host may
    // not be empty, contain a space or a semicolon, or begin with a dash. The eight-digit port
    // exceeds the limit of 65535.
    const Case cases[] = {
        { "https://orvane.audio/presets?id=1", false, true },
        { "http://example.com:8080/a#b", false, true },
        { "HTTPS://EXAMPLE.COM", false, true },
        { "https://[::1]/x", false, true },
        { "mailto:support@orvane.audio", true, true },
        { "mailto:support@orvane.audio", false, false },
        { "https://", false, false },
        { "https:///path", false, false },
        { "javascript:alert(1)", false, false },
        { "file:///etc/passwd", false, false },
        { "ftp://example.com", false, false },
        { "https://example.com/$(touch /tmp/x)", false, false },
        { "https://example.com/`id`", false, true }, // harmless: no shell ever sees it
        { "https://exa mple.com", false, false },
        { "https://example.com;rm -rf ~", false, false },
        { "https://-oProxyCommand=x", false, false },
        { "https://example.com:99999999/", false, false },
        { "", false, false },
        { "--help", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.url);
        launched.clear();
        EXPECT_EQ (UrlLauncher::openUrl (c.url, c.mailto), c.opened);
        // A refused address must not reach the opener at all; returning false after launching
        // would fail here.
        EXPECT_EQ (launched.size(), c.opened ? 1 : 0);
        if (c.opened)
        {
            EXPECT_EQ (launched[0], "xdg-open|" + juce::String (c.url));
        }
    }

    launched.clear();
    // An existing folder is opened and a missing one refused, so exactly one launch is recorded
    // for the two calls.
    EXPECT_TRUE (UrlLauncher::openFile (juce::File::getSpecialLocation (juce::File::tempDirectory)));
    EXPECT_FALSE (UrlLauncher::openFile (juce::File ("/nonexistent/folder/for/sure")));
    EXPECT_EQ (launched.size(), 1);
    // The opener holds a reference to the local list, so it has to be removed before this function
    // returns.
    UrlLauncher::setOpenerForTesting ({});
}

// ---------------------------------------------------------------- title lines

TEST (SliderMacros, TitleWordsFillLinesFromTheBottom)
{
    struct Case
    {
        const char* title;
        int lines;
        const char* expected;
        int topLine;
    };
    const Case cases[] = { { "Adaptive Gain", 2, "Adaptive |Gain ", 0 },
                           { "Transient Emphasis Amount", 2, "Transient |Emphasis Amount ", 0 },
                           { "\"Band Gain\" Range", 2, "\"Band Gain\" |Range ", 0 }, // a quoted group is one word
                           { "Gain", 2, "|Gain ", 1 },
                           { "One Two", 1, "One Two ", 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        // Starts at a value no row expects, so a call that never sets it fails.
        int top = -1;
        EXPECT_EQ (SliderMacroActivity::titleLinesFor (c.title, c.lines, top).joinIntoString ("|"), juce::String (c.expected));
        EXPECT_EQ (top, c.topLine);
    }
}

TEST (TextSizes, FollowTheScaleButNeverDropBelowTheSmallestReadableHeight)
{
    struct Case
    {
        float base, scale, expected;
    };
    // Base times scale, held at 6 or more: 9 at 0.5 would be 4.5 and becomes 6, while 12 at 0.5
    // lands exactly on the limit.
    const Case cases[] = {
        { 12.0f, 0.5f, 6.0f },  { 12.0f, 1.5f, 18.0f },
        { 15.0f, 2.0f, 30.0f }, { 9.0f, 0.5f, 6.0f }, // the meter ticks' 4.5 px are held up
        { 9.0f, 1.5f, 13.5f },  { 14.0f, 4.0f, 56.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.base) + " at " + juce::String (c.scale));
        EXPECT_FLOAT_EQ (WidgetDrawing::scaledTextHeight (c.base, c.scale), c.expected);
    }

    ParameterHost host;
    OrvaneLookAndFeel lookAndFeel (host.uiScale);
    for (const auto scale : { 0.5f, 1.5f, 2.0f })
    {
        // The same look-and-feel is used for all three scales, giving 6, 18 and 24, so a font
        // height remembered from an earlier scale would show.
        host.uiScale->setValue (host.uiScale->plainToNormalised (scale));
        EXPECT_FLOAT_EQ (WidgetDrawing::scaledTextFont (lookAndFeel, 12.0f, host.uiScale).getHeight(),
                         std::max (12.0f * scale, WidgetDrawing::minimumTextHeight));
    }
}

TEST (TextSizes, ATextTooWideForItsBoxShrinksToFitButNotBelowTheSmallestHeight)
{
    OrvaneLookAndFeel lookAndFeel (nullptr);
    const auto font = lookAndFeel.getAlertWindowFont().withHeight (12.0f);
    const juce::String text ("DRAW CURVE");
    const auto natural = font.getStringWidthFloat (text);

    EXPECT_FLOAT_EQ (WidgetDrawing::fitToWidth (font, text, natural + 1.0f).getHeight(), 12.0f) << "fits: unchanged";
    // A width of 0 counts as not known yet rather than as no room, so the font is not shrunk to
    // the minimum.
    EXPECT_FLOAT_EQ (WidgetDrawing::fitToWidth (font, text, 0.0f).getHeight(), 12.0f) << "a box being measured";
    // Even the smallest share asks for a height of about 12 * 0.6 = 7.2, above the limit of 6, so
    // the text can still be made to fit.
    for (const auto share : { 0.95f, 0.8f, 0.6f })
    {
        SCOPED_TRACE (share);
        const auto box = natural * share;
        const auto fitted = WidgetDrawing::fitToWidth (font, text, box);
        EXPECT_LT (fitted.getHeight(), 12.0f);
        EXPECT_LE (fitted.getStringWidthFloat (text), box);
    }
    EXPECT_FLOAT_EQ (WidgetDrawing::fitToWidth (font, text, 5.0f).getHeight(), WidgetDrawing::minimumTextHeight)
        << "a box far too small keeps the text readable";
    // The limit only stops shrinking: a font that comes in at 5 leaves at 5, although the limit is
    // 6.
    EXPECT_FLOAT_EQ (WidgetDrawing::fitToWidth (font.withHeight (5.0f), text, 5.0f).getHeight(), 5.0f)
        << "a text already smaller is not made larger";
    // Two lines fit by the wider one.
    const auto twoLines = WidgetDrawing::fitToWidth (font, "short\n" + text, natural * 0.8f);
    EXPECT_LE (twoLines.getStringWidthFloat (text), natural * 0.8f);
}

TEST (TextSizes, ATextTooWideForOneLineBreaksAtSpacesIntoLinesThatEachFit)
{
    OrvaneLookAndFeel lookAndFeel (nullptr);
    const auto font = lookAndFeel.getAlertWindowFont().withHeight (6.0f);
    const juce::String text ("*after changing this setting you must close and re-open the UI");
    const auto oneLine = WidgetDrawing::neededWidth (font, text);
    EXPECT_EQ (WidgetDrawing::wrapToWidth (font, text, oneLine), text) << "fits: unchanged";
    for (const auto share : { 0.9f, 0.5f, 0.3f })
    {
        SCOPED_TRACE (share);
        // Truncated to whole pixels, the unit in which neededWidth measures.
        const auto width = static_cast<int> (static_cast<float> (oneLine) * share);
        const auto lines = juce::StringArray::fromLines (WidgetDrawing::wrapToWidth (font, text, width));
        EXPECT_GE (lines.size(), 2);
        // Joining with single spaces gives back the original, so each break replaced exactly one
        // space and no word was lost or split.
        EXPECT_EQ (lines.joinIntoString (" "), text) << "only the breaks change";
        for (int i = 0; i < lines.size(); ++i)
        {
            EXPECT_LE (WidgetDrawing::neededWidth (font, lines[i]), width) << lines[i];
            if (i + 1 < lines.size())
            {
                // Adding the next line's first word would overflow the width, which proves that no
                // line was broken too early. The last line has no successor and is exempt.
                EXPECT_GT (
                    WidgetDrawing::neededWidth (font, lines[i] + " " + lines[i + 1].upToFirstOccurrenceOf (" ", false, false)),
                    width)
                    << "each line as long as it can be";
            }
        }
    }
    // A word wider than the box keeps a line of its own rather than being split.
    EXPECT_EQ (WidgetDrawing::wrapToWidth (font, "a re-open b", WidgetDrawing::neededWidth (font, "re-op")), "a\nre-open\nb");
}

TEST (TableColumns, ADraggedEdgeTradesWidthBetweenTheNearestResizableColumnsOnly)
{
    using TableColumns::Column;
    // The preset browser's shape: a fixed heart column, then four resizable ones.
    const std::vector<Column> columns { { 30, true }, { 130, false }, { 130, false }, { 130, false }, { 130, false } };
    // One minimum per column, in the same order.
    const std::vector<int> minimums { 0, 60, 60, 60, 60 };

    struct Case
    {
        const char* what;
        int edge, travel;
        bool trades;
        std::vector<int> widths;
    };
    // Edge i is the right-hand edge of column i. Dragging edge 1 by 40 turns 130 and 130 into 170
    // and 90. Dragging it by 500 moves only 70, since the right neighbour stops at 60 and the left
    // one ends at 200. The total stays at 550 in every row.
    const Case cases[] = {
        { "the heart's edge has no resizable column left of it", 0, 40, false, { 30, 130, 130, 130, 130 } },
        { "right: the right neighbour gives", 1, 40, true, { 30, 170, 90, 130, 130 } },
        { "left: the left neighbour gives", 2, -40, true, { 30, 130, 90, 170, 130 } },
        { "the giving column stops at its minimum", 1, 500, true, { 30, 200, 60, 130, 130 } },
        { "the last edge has no column right of it", 4, 40, false, { 30, 130, 130, 130, 130 } },
        { "no edge", -1, 40, false, { 30, 130, 130, 130, 130 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Whether an edge can trade is asked apart from the drag itself, and where it cannot, the
        // drag has to return the widths unchanged.
        EXPECT_EQ (TableColumns::canTradeAt (columns, c.edge), c.trades);
        std::vector<int> widths;
        for (const auto& column : TableColumns::resizeByDrag (columns, minimums, c.edge, c.travel))
            widths.push_back (column.width);
        EXPECT_EQ (widths, c.widths);
    }

    // The pointer finds edges within the catch distance, measured from the first column.
    EXPECT_EQ (TableColumns::edgeUnder (columns, 34), 0);
    EXPECT_EQ (TableColumns::edgeUnder (columns, 36), -1);
    EXPECT_EQ (TableColumns::columnUnder (columns, 36), 1);
    EXPECT_FALSE (TableColumns::isResizableEdge (columns, 0));
    EXPECT_TRUE (TableColumns::isResizableEdge (columns, 1));
}

TEST (TutorialSteps, PointingStepsAreFoundFromAnyIndexAndAMoveOffTheEndKeepsTheStepShown)
{
    // Areas are read when asked: a step hidden now may point at something later.
    juce::Rectangle<int> movable;
    // Four steps follow: one without an area function, which counts as centred, one whose area has
    // no height and so points at nothing, one whose area starts out empty, and one of a single
    // pixel, which is enough to point.
    TutorialSteps steps;
    steps.add ("centred", {});
    steps.add ("no height", [] { return juce::Rectangle<int> (10, 10, 40, 0); });
    steps.add ("movable", [&] { return movable; });
    steps.add ("one pixel", [] { return juce::Rectangle<int> (5, 5, 1, 1); });
    EXPECT_TRUE (steps.isCentred (0));
    EXPECT_EQ (steps.areaOf (0), juce::Rectangle<int>());

    struct Case
    {
        int from, expected;
    };
    // The search includes its starting index, so 3 finds itself, while 0 and 2 both run on to 3.
    // An index outside the steps, -1 or 4, comes back unchanged.
    for (const auto& c : { Case { 0, 3 }, Case { 2, 3 }, Case { 3, 3 }, Case { -1, -1 }, Case { 4, 4 } })
        EXPECT_EQ (steps.firstPointingFrom (c.from), c.expected) << c.from;
    // The step reads this variable through a reference, so the same search now stops at 2 without
    // the step being added again.
    movable = { 0, 0, 20, 20 };
    EXPECT_EQ (steps.firstPointingFrom (0), 2);

    // Adding steps does not start the tour; -1 means that no step is shown.
    EXPECT_EQ (steps.current(), -1);
    EXPECT_TRUE (steps.moveTo (3));
    EXPECT_EQ (steps.textOf (steps.current()), "one pixel");
    // The tour that moves past its last step reads which step it ended on before it stops.
    EXPECT_FALSE (steps.moveTo (4));
    // Moving to -1 is refused like any other index out of range and does not end the tour; only
    // stop does that.
    EXPECT_FALSE (steps.moveTo (-1));
    EXPECT_EQ (steps.current(), 3);
    steps.stop();
    EXPECT_EQ (steps.current(), -1);
}
