// The displays' arithmetic from tables, without a display: reducers, scales, bar and
// trace geometry, clip curves, axis layouts and decorations.
#include <core/meters/DisplayChannel.h>
#include <editor/displays/ArrowComponent.h>
#include <editor/displays/BarGeometry.h>
#include <editor/displays/Bracket.h>
#include <editor/displays/FilterbankDisplay.h>
#include <editor/displays/FrameShading.h>
#include <editor/displays/HorizontalLine.h>
#include <editor/displays/MeterDisplayBase.h>
#include <editor/displays/RedrawCheck.h>
#include <editor/displays/SkewedLevelScale.h>
#include <editor/displays/SoftClipCurve.h>
#include <editor/displays/TickMeterScale.h>
#include <editor/displays/TimeAxisLabelComponent.h>
#include <editor/displays/VerticalLine.h>
#include <editor/displays/WaveformDisplayOGL.h>
#include <editor/displays/WaveformTrace.h>
#include <editor/displays/XAxisLabelComponent.h>
#include <editor/displays/YAxisLabelComponent.h>

#include "support/MelScale.h"

#include <gtest/gtest.h>

#include <cmath>

// The check remembers what it saw at its latest look, so each answer depends on the calls before
// it and the order of these expectations matters. A change is used up by the look that reports it,
// as the repeated calls show.
TEST (RedrawCheck, AnswersTrueOnlyForNewEntriesAMarkOrAnotherSourceList)
{
    // One value per entry, so each push completes the entry before it.
    DisplayChannel first (16, 1, 0.0f), second (16, 1, 0.0f);
    std::vector<DisplayChannelMutableBase*> sources { &first };
    RedrawCheck check;
    EXPECT_TRUE (check.takeChange (sources)) << "a new display draws once";
    EXPECT_FALSE (check.takeChange (sources)) << "nothing written: nothing to draw";

    first.pushValue (0.5f);
    first.pushValue (0.5f);
    EXPECT_TRUE (check.takeChange (sources));
    EXPECT_FALSE (check.takeChange (sources));

    check.markChanged();
    EXPECT_TRUE (check.takeChange (sources));
    EXPECT_FALSE (check.takeChange (sources));

    sources.push_back (&second);
    EXPECT_TRUE (check.takeChange (sources)) << "a source added";
    sources.pop_back();
    // The list is now the same as at the earlier looks, yet the answer is true: the comparison is
    // with the latest look, which saw two sources.
    EXPECT_TRUE (check.takeChange (sources)) << "a source removed";

    // A writer that went once round the ring between two looks still counts.
    for (int i = 0; i < 16; ++i)
        first.pushValue (0.25f);
    // Sixteen one-value entries bring the write index of a 16-entry ring back to where it stood,
    // so comparing indices alone would answer false here.
    EXPECT_TRUE (check.takeChange (sources));
}

// Each reducer takes the writer's position as an argument and the reader's by reference. It covers
// the entries from the reader up to the writer and moves the reader on, so one reader position
// cannot serve two reducers.
TEST (MeterReducers, ReduceTheEntriesSinceTheReaderAndRepeatTheLastValueWithNothingNew)
{
    struct Case
    {
        const char* name;
        int writeIndex;
        int reader;
        float minimum, maximum, mean;
        // After a wrap the reader stops at 0 and not at the writer. In the case with the writer at
        // 2, entries 0 and 1 are left for the next call.
        int readerAfter;
    };
    // The minima show that the entry before the reader is included: with the reader at 3 and the
    // writer at 6 the minimum is 2, from entry 2. The mean leaves that entry out: the midpoints 8,
    // 9 and 10 of entries 3 to 5 give 9, where entry 2 would pull it down to 8.5. The maxima
    // cannot tell the difference, because the values rise with the index.
    const Case cases[] = {
        { "nothing new: the entry before the reader", 5, 5, 4, 14, 9, 5 },
        { "reader and writer at 0: the last entry of the ring", 0, 0, 7, 17, 12, 0 },
        { "one new entry: its own midpoint", 5, 4, 3, 14, 9, 5 },
        { "three new entries", 6, 3, 2, 15, 9, 6 },
        { "writer wrapped: read to the end, restart at 0", 2, 6, 5, 17, 11.5f, 0 },
        { "write index beyond the ring: like a wrap", 9, 6, 5, 17, 11.5f, 0 },
    };
    // Entry e holds (e, e + 10): minima, maxima and midpoints (e + 5) are told apart.
    struct Ring : DisplayChannel
    {
        // The entries are stored directly instead of being pushed, so their contents do not depend
        // on how pushed values are grouped. The write index comes from the table, which is how a
        // case can use 9 on a ring of 8.
        Ring() : DisplayChannel (8, 1, 0.0f)
        {
            for (int e = 0; e < 8; ++e)
                storeEntry (e, static_cast<float> (e), static_cast<float> (e + 10));
        }
    } ring;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each reducer moves r, so it is set back to the case's start before the next one runs.
        int r = c.reader;
        EXPECT_EQ (MeterDisplayBase::reduceMinimum (ring, c.writeIndex, r), c.minimum);
        EXPECT_EQ (r, c.readerAfter);
        r = c.reader;
        EXPECT_EQ (MeterDisplayBase::reduceMaximum (ring, c.writeIndex, r), c.maximum);
        EXPECT_EQ (r, c.readerAfter);
        r = c.reader;
        EXPECT_FLOAT_EQ (MeterDisplayBase::reduceMean (ring, c.writeIndex, r), c.mean);
        EXPECT_EQ (r, c.readerAfter);
    }
}

// One reduction stops at the end of the ring, so after a wrap a reader needs a second call to
// catch up. The peak rises by 5 dB per round, from -60 to -15 dB, so a reading that misses it
// falls back to an older or quieter value and fails.
TEST (MeterReducers, AReaderFollowsAWrappingWriterWithoutLosingAnEntry)
{
    DisplayChannelDB channel (8, 1, 0.0f);
    int reader = MeterDisplayBase::initialReaderIndex (channel);
    float loudest = -200.0f;
    // Ten rounds of 5 values: the writer wraps every other round; every value pushed
    // before a reading is covered by it or by the reading after the wrap.
    for (int round = 0; round < 10; ++round)
    {
        const auto peakDb = -60.0f + static_cast<float> (round) * 5.0f;
        // The channel is fed linear amplitudes and read in dB: the first peak of -60 dB is pushed
        // as 0.001. The peak is the third of five values, so the pushes after it complete its
        // entry within the same round.
        for (int i = 0; i < 5; ++i)
            channel.pushValue (std::pow (10.0f, (i == 2 ? peakDb : -100.0f) / 20.0f));
        loudest = MeterDisplayBase::reduceMaximum (channel, channel.getWriteIndex(), reader);
        // A reader at 0 with the writer elsewhere means that the first call only reached the
        // ring's end. With a writer that starts at 0, round 1 moves it from 5 to 2: the first call
        // covers entries 5 to 7, the second entries 0 and 1. If the writer is at 0 too, there is
        // nothing left to read.
        if (reader == 0 && channel.getWriteIndex() != 0)
            loudest = juce::jmax (loudest, MeterDisplayBase::reduceMaximum (channel, channel.getWriteIndex(), reader));
        EXPECT_NEAR (loudest, peakDb, 0.01f) << "round " << round;
    }
}

// Adding returns the new source's index, or -1 for a null channel, which takes up no slot: the
// next channel still gets index 0.
TEST (MeterDisplaySources, NullChannelsAndIndicesOutOfRangeChangeNothing)
{
    MeterDisplayBase display;
    DisplayChannel a (4, 1, 0.0f), b (4, 1, 0.0f);
    EXPECT_EQ (display.addSource (nullptr), -1);
    EXPECT_EQ (display.addSource (&a), 0);
    EXPECT_EQ (display.addSource (&b), 1);
    // With two sources, 2 is the first index past the end.
    EXPECT_FALSE (display.removeSource (2));
    display.setSource (-1, &b);
    EXPECT_EQ (display.getSource (0), &a);
    // Removing a source closes the gap, so the indices of the sources after it drop by one and b
    // is now source 0.
    EXPECT_TRUE (display.removeSource (0));
    EXPECT_EQ (display.getSource (0), &b);
    EXPECT_TRUE (display.clearSources());
    EXPECT_EQ (display.getNumSources(), 0);
}

// Positions run from 0 at the bottom of the range to 1 at its top. A skew of 0 is a case of its
// own, exactly linear in dB, and is not what the formula gives for a skew of 0.
TEST (LevelScale, SkewedPositionsFollowTheClosedFormAndLinearIsExactInDb)
{
    struct Case
    {
        float minimum, maximum, skew, level, expected;
    };
    // At skew 0.96, k is 1000 - 959.04 = 40.96, which puts -40 dB on a range of -80 to 0 at about
    // 0.0955. At skew 0, k is 1000 and -72 dB on a range of -144 to 0 would come out near 0.459,
    // so the linear cases below state 0.5 outright instead of calling this.
    const auto closedForm = [] (float v, float lo, float hi, float skew) {
        const auto k = 1000.0 - 999.0 * skew;
        return static_cast<float> ((std::pow (10.0, v / k) - std::pow (10.0, lo / k))
                                   / (std::pow (10.0, hi / k) - std::pow (10.0, lo / k)));
    };
    const Case cases[] = {
        { -80, 0, 0.96f, -40, closedForm (-40, -80, 0, 0.96f) },
        { -80, 0, 0.96f, -80, 0.0f },
        { -80, 0, 0.96f, 0, 1.0f },
        { -144, 0, 0.0f, -72, 0.5f },
        { -144, 0, 0.0f, -144, 0.0f },
        { -60, 6, 0.5f, -12, closedForm (-12, -60, 6, 0.5f) },
    };
    for (const auto& c : cases)
    {
        SkewedLevelScale scale;
        scale.setRange (c.minimum, c.maximum, c.skew);
        EXPECT_NEAR (scale.position (c.level), c.expected, 2e-5f) << c.level << " dB on " << c.minimum << " … " << c.maximum;
    }
    // The often-quoted 0.094 for −40 dB on the limiter's band bars is the formula's
    // 0.0955 rounded down: the formula holds.
    SkewedLevelScale bands;
    bands.setRange (-80.0f, 0.0f, 0.96f);
    // The tolerance is narrow enough to tell the two figures apart: 0.094 is 0.0015 away and would
    // fail.
    EXPECT_NEAR (bands.position (-40.0f), 0.0955f, 5e-4f);
}

// p and pLow are positions on the level scale, 0 at the bottom and 1 at the top, while y grows
// downwards. A rising bar of p = 0.5 in a height of 200 therefore starts at y = 100, and a hanging
// one of p = 0.75 covers the top (1 - 0.75) * 200 = 50 pixels.
TEST (BarGeometry, EachStyleFillsItsPartOfTheSlot)
{
    using namespace BarGeometry;
    // Two styles need a closer look. Spanning with p = 0.3 and pLow = 0.8 would have its edges
    // crossed, at y = 140 and 40; the expected bar is empty and sits at mid-height, y = 100.
    // Leftward grows from the slot part's right edge at x = 40 by (1 - 0.75) * 100 = 25 pixels,
    // hence x = 15, and takes the full height.
    struct Case
    {
        const char* name;
        int style;
        float p, pLow;
        juce::Rectangle<float> expected;
    };
    // 4 slots of 25 px in a 100 x 200 area; band 1, offset 0.2, width 0.4 -> x 30, w 10.
    const Case cases[] = {
        { "rising half", rising, 0.5f, 0, { 30, 100, 10, 100 } },
        { "rising below the range is empty", rising, -0.2f, 0, { 30, 200, 10, 0 } },
        { "rising above the range is full", rising, 1.5f, 0, { 30, 0, 10, 200 } },
        { "hanging a quarter", hanging, 0.75f, 0, { 30, 0, 10, 50 } },
        { "spanning keeps the middle", spanning, 0.3f, 0.8f, { 30, 100, 10, 0 } },
        { "spanning wide", spanning, 0.9f, 0.1f, { 30, 20, 10, 160 } },
        { "leftward", leftward, 0.75f, 0, { 15, 0, 25, 200 } },
        { "unknown style", 9, 0.5f, 0, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bar = barRectangle (c.style, c.p, c.pLow, 100, 200, 4, 1, 0.2f, 0.4f);
        EXPECT_NEAR (bar.getX(), c.expected.getX(), 1e-4f);
        EXPECT_NEAR (bar.getY(), c.expected.getY(), 1e-4f);
        EXPECT_NEAR (bar.getWidth(), c.expected.getWidth(), 1e-4f);
        EXPECT_NEAR (bar.getHeight(), c.expected.getHeight(), 1e-4f);
    }
    // The fifth argument is the number of slots; with 0 there is no slot width to work out, and
    // the result has to be an empty rectangle.
    EXPECT_TRUE (barRectangle (rising, 1, 0, 100, 100, 0, 0, 0, 1).isEmpty()) << "no slots, no bars";
}

// Ticks and levels share one pixel grid: each lies an even number of pixels from tick 0. Code that
// changes how positions are rounded has to keep that parity, at odd heights and fractional UI
// scales too.
TEST (TickMeterScale, TicksLieAnEvenDistanceBelowTheTopAndLevelsLandBetweenThem)
{
    for (const auto scale : { 0.5f, 1.0f, 1.5f, 2.0f })
        for (const auto height : { 200, 301, 517 })
        {
            const auto ticks = TickMeterScale::tickPositions (height, scale);
            // The scales give 19, 38, 58 and 77 pixels, from 19.2, 38.4, 57.6 and 76.8.
            EXPECT_EQ (ticks[0], std::lround (38.4f * scale)) << "the top margin grows linearly with the UI scale";
            for (int i = 1; i < TickMeterScale::numTicks; ++i)
            {
                EXPECT_GT (ticks[static_cast<size_t> (i)], ticks[static_cast<size_t> (i - 1)]);
                EXPECT_EQ ((ticks[static_cast<size_t> (i)] - ticks[0]) % 2, 0);
            }
            // The two value-label rows (12 and 6 + 12 units) always fit above tick 0.
            EXPECT_GE (ticks[0], static_cast<int> (30.0f * scale));
        }

    const auto ticks = TickMeterScale::tickPositions (400, 1.0f);
    struct Case
    {
        float level;
        int y;
        bool over;
    };
    // Below the last tick, -64 dB belongs at the bottom edge, moved up by a pixel if the edge is
    // off the even grid. Above tick 0, half a dB goes up by half the distance between the 0 and -1
    // dB ticks, rounded down to an even number: a distance of 10 would give 2 * (10 / 4) = 4
    // pixels.
    const Case cases[] = {
        { 0.0f, ticks[0], false },
        { -1.0f, ticks[1], false },
        { -6.0f, ticks[3], false },
        { -60.0f, ticks[7], false },
        { -64.0f, 400 - (400 - ticks[7]) % 2, false },
        { 0.5f, ticks[0] - 2 * ((ticks[1] - ticks[0]) / 4), true },
    };
    for (const auto& c : cases)
    {
        const auto level = TickMeterScale::levelToY (c.level, ticks, 400);
        // The tolerance of one pixel is not slack: the expected values lie on the even grid, and
        // the parity check below rejects a neighbouring pixel, so both together demand the exact
        // position.
        EXPECT_NEAR (level.y, c.y, 1) << c.level << " dB";
        EXPECT_EQ (level.over, c.over) << c.level << " dB";
        EXPECT_EQ ((level.y - ticks[0]) % 2, 0) << c.level << " dB";
    }
    EXPECT_GE (TickMeterScale::levelToY (-70.0f, ticks, 400).y, 400) << "below -64 dB the bar is empty";
}

// Each row holds the coefficients of an odd polynomial, c[j] being the factor of x to the power 2j
// + 1. The conditions checked here are what lets a row be picked by its slope at 0 and joined to a
// flat line at 1.
TEST (PolynomialClipRows, TheShapesMeetTheirDefiningConditions)
{
    const PolynomialClipTable table;
    // Evaluates a row or its first derivative. At x = 0 the derivative reduces to c[0], because
    // std::pow (0, 0) is 1 and the higher powers vanish; the slope check at 0 rests on that.
    const auto f = [] (const double* c, double x, int derivative) {
        double sum = 0.0;
        for (int j = 0; j < SoftClipShapes::numPowers; ++j)
        {
            const auto power = 2 * j + 1;
            sum += derivative == 0 ? c[j] * std::pow (x, power) : c[j] * power * std::pow (x, power - 1);
        }
        return sum;
    };
    for (int b = 0; b < SoftClipShapes::numShapes; ++b)
    {
        SCOPED_TRACE (b);
        const auto* row = table.rows[b];
        EXPECT_NEAR (f (row, 1.0, 0), 1.0, 1e-9) << "every row ends at 1";
        EXPECT_NEAR (f (row, 0.0, 1), table.breakpoints[b], 1e-12) << "breakpoint is the slope at 0";
        // Row 0 is left out because it is the straight line y = x, whose slope at 1 is 1 and not
        // 0.
        if (b > 0)
        {
            EXPECT_NEAR (f (row, 1.0, 1), 0.0, 1e-9) << "flat at full scale";
            EXPECT_GT (table.breakpoints[b], table.breakpoints[b - 1]);
        }
    }
    // Breakpoints from the closed forms: (2k + 1) / 2k for k = 13 … 2, then the
    // normalised integrals of (1 − t²)^n, whose slope is 1 / ∫0..1 (1 − t²)^n dt.
    for (int k = 13; k >= 2; --k)
        EXPECT_DOUBLE_EQ (table.breakpoints[14 - k], (2.0 * k + 1.0) / (2.0 * k));
    // These fill breakpoints 13 to 25, after the twelve of the loop above. The two families meet
    // in ascending order: k = 2 gives 1.25 at index 12, n = 1 gives 1 / (2/3) = 1.5 at index 13.
    for (int n = 1; n <= 13; ++n)
    {
        // ∫0..1 (1 − t²)^n dt = (2n)!! / (2n + 1)!!
        double integral = 1.0;
        // Builds the ratio of double factorials one factor at a time: n = 2 gives 2/3 * 4/5 =
        // 8/15, so breakpoint 14 is 1.875.
        for (int i = 1; i <= n; ++i)
            integral *= (2.0 * i) / (2.0 * i + 1.0);
        EXPECT_NEAR (table.breakpoints[12 + n], 1.0 / integral, 1e-12) << "n = " << n;
    }
}

// interpolate() leaves its result in current, which the next call overwrites. A slope of 1 selects
// the straight line of row 0, and one beyond the last breakpoint selects row 25 unchanged.
TEST (PolynomialClipRows, InterpolationBlendsNeighbouringRowsAndClampsAtTheEnds)
{
    PolynomialClipTable table;
    table.interpolate (1.0f);
    EXPECT_DOUBLE_EQ (table.current[0], 1.0);
    EXPECT_DOUBLE_EQ (table.current[1], 0.0);
    table.interpolate (100.0f);
    // The tolerance grows with the coefficient, as a fixed one would be too strict for large
    // coefficients or too loose for small ones; the added 1e-12 keeps it above zero.
    for (int j = 0; j < SoftClipShapes::numPowers; ++j)
        EXPECT_NEAR (table.current[j], table.rows[25][j], 1e-6 * std::abs (table.rows[25][j]) + 1e-12);
    // Half way between breakpoints 14 and 15, which are 1.875 and 2.1875, so the requested slope
    // is 2.03125.
    const auto middle = static_cast<float> ((table.breakpoints[14] + table.breakpoints[15]) * 0.5);
    table.interpolate (middle);
    // The first coefficient is a row's slope at 0, which is also its breakpoint, so blending by
    // the distance between breakpoints has to return the slope asked for.
    EXPECT_NEAR (table.current[0], middle, 1e-6) << "the blend keeps the requested slope";
}

// computeGain() returns a factor and not the output, so the output is the factor times x. For a
// tiny input that factor is the drive, and for a huge one it falls as 1 / x to hold the output at
// 1.
TEST (SoftClipCurve, EveryKindStartsAtTheDriveAndLevelsOffAtOne)
{
    struct Case
    {
        int kind;
        double drive, shape;
    };
    const Case cases[] = { { SoftClipCurve::polynomial, 2.0, 0.0 },  { SoftClipCurve::quarticKnee, 2.0, 0.0 },
                           { SoftClipCurve::softMinimum, 2.0, 0.3 }, { SoftClipCurve::rationalKnee, 2.0, 0.5 },
                           { SoftClipCurve::quarticKnee, 1.0, 0.0 }, { SoftClipCurve::polynomial, 3.0, 1.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "kind " << c.kind << " drive " << c.drive << " shape " << c.shape);
        SoftClipCurve curve;
        curve.kind = c.kind;
        // The input is small enough for the curve's bend to be negligible, and the tolerance is
        // relative to the drive.
        EXPECT_NEAR (curve.computeGain (1e-4, c.drive, c.shape), c.drive, 1e-3 * c.drive) << "small-signal gain";
        const auto big = 1e4;
        EXPECT_NEAR (curve.computeGain (big, c.drive, c.shape) * big, 1.0, 2e-3) << "output levels off at 1";
        double previous = 0.0;
        // Walks the range that contains the knee. The 1e-6 of slack absorbs rounding where the
        // curve is flat and neighbouring outputs are nearly equal.
        for (double x = 0.01; x < 3.0; x += 0.01)
        {
            const auto y = curve.computeGain (x, c.drive, c.shape) * x;
            EXPECT_GE (y, previous - 1e-6) << "monotonic at " << x;
            EXPECT_LE (y, 1.0 + 1e-6) << "never above 1 at " << x;
            previous = y;
        }
    }
}

// At a drive of 1 the straight part has slope 1, so the knee alone separates the output from a
// hard clip. The inputs up to 0.4 lie below the knee and those from 1.6 on above it.
TEST (SoftClipCurve, QuarticKneeAtUnityDriveIsTheIdentityThenAKneeThenFlat)
{
    SoftClipCurve curve;
    curve.kind = SoftClipCurve::quarticKnee;
    for (const auto x : { 0.1, 0.25, 0.4 })
        EXPECT_NEAR (curve.computeGain (x, 1.0, 0.0) * x, x, 1e-6);
    for (const auto x : { 1.6, 2.0, 5.0 })
        EXPECT_NEAR (curve.computeGain (x, 1.0, 0.0) * x, 1.0, 1e-6);
    // The input is 1, so the gain is the output as well.
    const auto y = curve.computeGain (1.0, 1.0, 0.0);
    EXPECT_GT (y, 0.4);
    EXPECT_LT (y, 1.0);
    // At 0 the gain cannot be had by dividing output by input, which would be 0 / 0; the limit,
    // the drive, is expected exactly.
    EXPECT_DOUBLE_EQ (SoftClipCurve().computeGain (0.0, 3.0, 0.5), 3.0) << "polynomial at 0 gives the drive";
    SoftClipCurve soft;
    soft.kind = SoftClipCurve::softMinimum;
    EXPECT_DOUBLE_EQ (soft.computeGain (0.0, 3.0, 0.5), 3.0);
}

TEST (MelAxis, LabelsSitAtTheMelPositionsOfTheirFrequencies)
{
    // The positions agree with log (1 + f / 700) / log (1 + 20000 / 700); any constant factor in
    // the mel formula cancels in the ratio. For 200 Hz that is 0.2513 / 3.3868 = 0.0742.
    const std::pair<double, double> labels[] = { { 0, 0.0 },         { 200, 0.074204 },  { 500, 0.159146 },   { 1000, 0.261988 },
                                                 { 2000, 0.398584 }, { 5000, 0.619209 }, { 10000, 0.805159 }, { 20000, 1.0 } };
    for (const auto& [hz, position] : labels)
    {
        // Both the test's own mel formula and the display's are held against the same table, so an
        // error cannot hide by being made in both.
        EXPECT_NEAR (mel_scale::melFromHz (hz) / mel_scale::melFromHz (20000.0), position, 1e-6) << hz << " Hz";
        EXPECT_NEAR (FilterbankDisplay::melPosition (static_cast<float> (hz)), position, 1e-6) << hz << " Hz";
    }
    // A band at 1000 Hz on a display 810 pixels wide (margins 5 and 5).
    EXPECT_NEAR (5.0f + 800.0f * FilterbankDisplay::melPosition (1000.0f), 214.6f, 0.01f);
}

// n spread traces divide the height into n + 1 parts, so three put their 0 dB lines at 1/4, 2/4
// and 3/4. On this scale 0 dB is at position 1, which makes the offsets -0.75, -0.5 and -0.25.
TEST (WaveformTrace, SpreadTracesPutTheirZeroDbLinesAtEvenFractions)
{
    SkewedLevelScale scale;
    scale.setRange (-60.0f, 0.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (scale.position (0.0f) + WaveformTrace::spreadOffset (i, 3, true, scale), 0.25f * static_cast<float> (i + 1),
                     1e-6f);
    // With spreading off, the traces lie on top of each other, without an offset.
    EXPECT_EQ (WaveformTrace::spreadOffset (1, 3, false, scale), 0.0f);
}

TEST (WaveformTrace, ABandAtLeastAPixelThickJoinsConsecutiveEntries)
{
    DisplayChannel channel (4, 1, 0.0f);
    // The value that completes an entry opens the next, so these five values leave
    // entries 1, 2, 3, 0 = −80, −50, −50, −10 dB (positions 0.2, 0.5, 0.5, 0.9 on
    // −100 … 0) with the writer at 1.
    for (const auto v : { -80.0f, -50.0f, -50.0f, -10.0f, -5.0f })
        channel.pushValue (v);
    SkewedLevelScale scale;
    scale.setRange (-100.0f, 0.0f, 0.0f);
    // Four floats per column, the lower point's x and y and then the upper point's, for one column
    // per entry plus a closing one. Each of the four gaps between columns takes two triangles, so
    // six indices.
    std::vector<float> vertices (4 * 5);
    std::vector<uint16_t> indices (6 * 4);
    // The entries are drawn oldest first, starting at the writer's index, and the width of 40 puts
    // the columns 10 apart.
    WaveformTrace::build (channel, scale, 0.0f, WaveformTrace::line, 40.0f, 100.0f, vertices, indices);
    // Each entry's band runs from y + 1 to y + 2, widened to reach the previous one.
    const float expectedLower[] = { 21, 21, 51, 51, 51 };
    // Column 1 is at y = 50, so its own band is 51 to 52, and it is pulled down to 21 to meet
    // column 0. Column 2 repeats the level and stays one pixel thick; column 3 at y = 90 reaches
    // from 92 down to 51. The last column repeats column 3.
    const float expectedUpper[] = { 22, 52, 52, 92, 92 };
    for (int j = 0; j <= 4; ++j)
    {
        SCOPED_TRACE (j);
        EXPECT_FLOAT_EQ (vertices[static_cast<size_t> (4 * j)], 10.0f * static_cast<float> (j));
        EXPECT_NEAR (vertices[static_cast<size_t> (4 * j + 1)], expectedLower[j], 1e-3f);
        EXPECT_NEAR (vertices[static_cast<size_t> (4 * j + 3)], expectedUpper[j], 1e-3f);
    }
    EXPECT_FLOAT_EQ (vertices[16], 40.0f) << "closing pair at the right edge";
    // The second quad starts at vertex 2 and ends at vertex 5, so it shares the two vertices of
    // column 1 with the first.
    EXPECT_EQ (indices[6], 2);
    EXPECT_EQ (indices[11], 5);

    // Filling replaces one edge and leaves the other to the trace: the lower edge becomes 0 here,
    // the upper one the full height of 100 below.
    WaveformTrace::build (channel, scale, 0.0f, WaveformTrace::fillFromBottom, 40.0f, 100.0f, vertices, indices);
    for (int j = 0; j <= 4; ++j)
        EXPECT_EQ (vertices[static_cast<size_t> (4 * j + 1)], 0.0f);
    WaveformTrace::build (channel, scale, 0.0f, WaveformTrace::fillToTop, 40.0f, 100.0f, vertices, indices);
    for (int j = 0; j <= 4; ++j)
        EXPECT_EQ (vertices[static_cast<size_t> (4 * j + 3)], 100.0f);
}

TEST (WaveformTrace, TheMaximumReadingPlotsTheLouderEndOfEachEntry)
{
    // Two values per entry: every entry holds the pair (-12 dB, -3 dB) once the ring
    // has gone round (the first write is the reset entry).
    DisplayChannel channel (4, 2, -100.0f);
    // Ten values make five entries, one more than the ring holds, so the reset entry of -100 dB is
    // overwritten.
    for (int i = 0; i < 5; ++i)
    {
        channel.pushValue (-12.0f);
        channel.pushValue (-3.0f);
    }
    SkewedLevelScale scale;
    scale.setRange (-40.0f, 3.0f, 0.0f);
    std::vector<float> vertices (4 * 5);
    std::vector<uint16_t> indices (6 * 4);
    struct Case
    {
        WaveformTrace::Reading reading;
        float plottedDb;
    };
    // The mean of the pair is -7.5 dB, its maximum -3 dB.
    for (const auto& c : { Case { WaveformTrace::mean, -7.5f }, Case { WaveformTrace::maximum, -3.0f } })
    {
        SCOPED_TRACE (c.plottedDb);
        WaveformTrace::build (channel, scale, 0.0f, WaveformTrace::fillFromBottom, 40.0f, 100.0f, vertices, indices, c.reading);
        // The range of -40 to 3 dB spans 43 dB, so the mean gives 32.5 / 43 * 100 + 2 = 77.6 and
        // the maximum 37 / 43 * 100 + 2 = 88.0. The level is constant, so joining neighbouring
        // columns does not move the edge.
        const auto top = (c.plottedDb + 40.0f) / 43.0f * 100.0f + 2.0f; // the band's upper edge
        for (int j = 0; j <= 4; ++j)
        {
            EXPECT_EQ (vertices[static_cast<size_t> (4 * j + 1)], 0.0f) << "filled from the bottom";
            EXPECT_NEAR (vertices[static_cast<size_t> (4 * j + 3)], top, 1e-3f);
        }
    }
    // The default stays the mean, for the callers that never ask.
    std::vector<float> defaulted (vertices.size());
    WaveformTrace::build (channel, scale, 0.0f, WaveformTrace::fillFromBottom, 40.0f, 100.0f, defaulted, indices);
    EXPECT_NEAR (defaulted[3], (-7.5f + 40.0f) / 43.0f * 100.0f + 2.0f, 1e-3f);
}

// A trace of n entries uses two vertices per entry and two closing ones, so its highest index is
// 2n + 1. For 32768 entries that is 65537, past the 65535 of a uint16_t, and the indices would
// wrap round to the wrong vertices.
TEST (WaveformDisplay, RingsBeyondSixteenBitIndicesAreRefused)
{
    WaveformDisplayOGL display (nullptr, nullptr, nullptr, nullptr);
    DisplayChannel largest (32768, 1, 0.0f);
    EXPECT_FALSE (display.addLabelledSource (&largest, juce::Colours::red, "", 0));
    EXPECT_FALSE (display.addLabelledSource (nullptr, juce::Colours::red, "", 0));
    EXPECT_EQ (display.getNumSources(), 0);
    // 32767 is not a power of two, so no channel of that length exists; the limit
    // itself is what 16-bit indices allow.
    EXPECT_EQ (2 * WaveformTrace::maxEntries + 1, 65535);
    DisplayChannel large (16384, 1, 0.0f);
    EXPECT_TRUE (display.addLabelledSource (&large, juce::Colours::red, "In", 1));
}

// The labels take 30 + 10 + 50 = 90 of 200 pixels, so the row starts at (200 - 90) / 2 = 55 and
// the last label at 95. An empty label keeps its place in the result, so indices still match the
// sources, but adds no gap: a second gap would move the start to 50.
TEST (WaveformDisplay, TheLabelRowIsCentredWithGapsBetweenNonEmptyLabels)
{
    const auto boxes = WaveformDisplayOGL::labelBoxes ({ 30, 0, 50 }, 200, 1.0f);
    ASSERT_EQ (boxes.size(), 3u);
    EXPECT_EQ (boxes[0], juce::Rectangle<int> (55, 0, 30, 15));
    EXPECT_EQ (boxes[2], juce::Rectangle<int> (95, 0, 50, 15));
    EXPECT_TRUE (boxes[1].isEmpty());
    EXPECT_EQ (WaveformDisplayOGL::labelBoxes ({ 40 }, 200, 2.0f)[0], juce::Rectangle<int> (80, 0, 40, 30));
}

// The margins of 5 leave 100 of the 110 pixels, so the fraction 0.5 lands at 5 + 50 = 55. Only the
// text is pushed inwards at the ends. Ticks and labels are found by the order they were added in,
// not by position.
TEST (AxisLayout, TicksLandAtTheirFractionsOfTheUsableLength)
{
    XAxisLabelComponent axis (5, 5, 12, 0.25f, nullptr);
    axis.setSize (110, 20);
    axis.addLabel ("middle", 0.5f);
    axis.addLabel ("20 kHz", 1.0f);
    axis.addLabel ("0 Hz", 0.0f);
    EXPECT_EQ (axis.getTicks()[0].position, 55);
    EXPECT_EQ (axis.getLabel (1).getRight(), 110) << "a label past the right edge ends at it";
    EXPECT_EQ (axis.getLabel (2).getX(), 0) << "a label past the left edge starts at 0";

    TimeAxisLabelComponent time (nullptr);
    time.setSize (510, 20);
    time.addSecondLabels();
    ASSERT_EQ (time.tickX.size(), 12u);
    // The ticks count back from the right edge, 50 pixels per index, so index 0 is the newest
    // moment and index 10 reaches the left margin.
    EXPECT_EQ (time.tickX[0], 505);
    EXPECT_EQ (time.tickX[2], 405);
    EXPECT_EQ (time.tickX[10], 5);
    EXPECT_EQ (time.labels[1]->getText(), "1s");
}

// A one-pixel line centred on a half coordinate covers exactly one row or column; on a whole
// coordinate it would be smeared over two. Sizes of 7 therefore give 3.5.
TEST (Decorations, LinesLieOnPixelCentres)
{
    EXPECT_EQ (HorizontalLine::ruleFor (30, 7).getStartY(), 3.5f);
    EXPECT_EQ (VerticalLine::ruleFor (7, 30).getStartX(), 3.5f);

    const auto arrow = ArrowComponent::linesFor (ArrowComponent::right, 40, 10);
    EXPECT_EQ (arrow[0], juce::Line<float> (0.5f, 5.5f, 40.5f, 5.5f));
    EXPECT_EQ (arrow[1], juce::Line<float> (39.5f, 5.5f, 35.5f, 1.5f));
    EXPECT_EQ (arrow[2], juce::Line<float> (39.5f, 5.5f, 35.5f, 9.5f));

    const auto bracket = Bracket::linesFor (0, 20, 10);
    ASSERT_EQ (bracket.size(), 3u);
    EXPECT_EQ (bracket[0], juce::Line<float> (0.5f, 0.5f, 0.5f, 9.5f));
    EXPECT_EQ (bracket[1], juce::Line<float> (19.5f, 0.5f, 19.5f, 9.5f));
    EXPECT_EQ (bracket[2], juce::Line<float> (0.5f, 9.5f, 19.5f, 9.5f));
    EXPECT_TRUE (Bracket::linesFor (8, 20, 10).empty());
    // The eight kinds are 0 to 7, and 8 above is the first without lines. Both sizes are odd here,
    // where halving leaves a remainder.
    for (int kind = 0; kind < 8; ++kind)
        for (const auto& line : Bracket::linesFor (kind, 21, 11))
            for (const auto p : { line.getStart(), line.getEnd() })
            {
                // The exact comparison is sound because halves of this size have an exact float
                // representation.
                EXPECT_EQ (p.x - std::floor (p.x), 0.5f) << "kind " << kind;
                EXPECT_TRUE (p.x >= 0.0f && p.x <= 21.0f && p.y >= 0.0f && p.y <= 11.0f) << "kind " << kind;
            }
}

// Two things change with the ring: the colour moves from edge to shade by ring / (depth - 1), and
// the strength falls as (depth - ring) / depth. For ring 2 of 5 that is 0.5 and 0.6. A depth of 1
// would make the first a division by zero, so it has a case here.
TEST (FrameShading, RingsRunFromTheEdgeColourToTheShadeAndFadeInward)
{
    // Both colours share their red, green and blue and differ in alpha, which is 1 for the edge
    // and 0.2 for the shade.
    const auto edge = juce::Colour (0xff58423a), shade = juce::Colour (0x3358423a);
    struct Case
    {
        int ring, depth;
        juce::Colour expected;
    };
    const Case cases[] = {
        { 0, 5, edge },                                                           // the edge itself
        { 4, 5, shade.withAlpha (shade.getFloatAlpha() * 0.2f) },                 // innermost: the shade, a fifth of it
        { 2, 5, edge.interpolatedWith (shade, 0.5f).withMultipliedAlpha (0.6f) }, // half way in colour, 3/5 strength
        { 0, 1, edge },                                                           // one ring: the edge colour
        { 5, 5, juce::Colours::transparentBlack },                                // past the depth
        { -1, 5, juce::Colours::transparentBlack },
        { 0, 0, juce::Colours::transparentBlack }, // switched off
    };
    for (const auto& c : cases)
    {
        const auto got = FrameShading::ringColour (edge, shade, c.ring, c.depth);
        EXPECT_NEAR (got.getFloatAlpha(), c.expected.getFloatAlpha(), 1.0f / 255.0f) << c.ring << "/" << c.depth;
        // A fully transparent result has no meaningful colour, so only its alpha is compared.
        if (c.expected.getAlpha() > 0)
        {
            EXPECT_NEAR (got.getRed(), c.expected.getRed(), 1) << c.ring;
            EXPECT_NEAR (got.getGreen(), c.expected.getGreen(), 1) << c.ring;
            EXPECT_NEAR (got.getBlue(), c.expected.getBlue(), 1) << c.ring;
        }
    }
    // Every ring is weaker than the one outside it.
    for (int ring = 1; ring < 5; ++ring)
        EXPECT_LT (FrameShading::ringColour (edge, shade, ring, 5).getFloatAlpha(),
                   FrameShading::ringColour (edge, shade, ring - 1, 5).getFloatAlpha());
}

// The gap towards the column is 3 units, scaled and rounded: 6 pixels at scale 2, and 2 at scale
// 0.5, from 1.5. It is taken from the right with the scale on the left and from the left
// otherwise. A scale narrower than the gap gives a width of 0, not a negative one.
TEST (TickMeterScale, CaptionsStayClearOfTheFirstColumn)
{
    struct Case
    {
        int scaleWidth;
        bool scaleOnLeft;
        float uiScale;
        int x, width;
    };
    const Case cases[] = { { 20, true, 1.0f, 0, 17 }, { 20, false, 1.0f, 3, 17 }, { 40, true, 2.0f, 0, 34 },
                           { 10, true, 0.5f, 0, 8 },  { 10, false, 0.5f, 2, 8 },  { 1, true, 1.0f, 0, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scaleWidth) + (c.scaleOnLeft ? " left" : " right") + " at " + juce::String (c.uiScale));
        const auto span = TickMeterScale::captionSpan (c.scaleWidth, c.scaleOnLeft, c.uiScale);
        EXPECT_EQ (span.x, c.x);
        EXPECT_EQ (span.width, c.width);
    }
}

// The two end labels are settled first, then the ones between are tried in order against those
// already kept. In the five-label case the label at 20 stays because the one at 10, which it
// overlaps, has already been dropped.
TEST (YAxisLabels, LabelsThatWouldOverlapAreLeftOutEndsFirst)
{
    using Spans = std::vector<juce::Range<int>>;
    // The range excludes its end, so 0 to 12 and 12 to 24 touch without overlapping.
    const auto span = [] (int top) { return juce::Range<int>::withStartAndLength (top, 12); };
    struct Case
    {
        const char* name;
        Spans spans;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        { "apart", { span (0), span (20), span (40) }, { true, true, true } },
        { "touching edges do not overlap", { span (0), span (12) }, { true, true } },
        { "the bottom end beats its neighbour", { span (0), span (50), span (58) }, { true, false, true } },
        { "blank labels take no room", { span (0), {}, span (6), span (40) }, { true, false, false, true } },
        { "the middle keeps every other one",
          { span (0), span (10), span (20), span (30), span (60) },
          { true, false, true, false, true } },
        { "nothing", {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (YAxisLabelComponent::labelsThatFit (c.spans), c.expected);
    }
}

TEST (YAxisLabels, ASkewedScaleShowsTheBottomLabelAloneOnlyWhereEvenTheSmallestTextWouldMeet)
{
    // The filter-bank meter's scale: -48 and -80 end up a few pixels apart. Six pixels
    // apart, the whole axis takes a smaller font and keeps both; one pixel apart, not
    // even the smallest text keeps them apart and -48 is left out.
    for (const auto& [gap, shown] : { std::pair { 0.03f, true }, std::pair { 0.005f, false } })
    {
        SCOPED_TRACE (gap);
        YAxisLabelComponent axis (0.5f, nullptr);
        axis.addLabel (5, "0dB", 1.0f);
        axis.addLabel (5, "-24", 0.4f);
        axis.addLabel (5, "-48", gap);
        axis.addLabel (5, "-80", 0.0f);
        // Setting the bounds lays the labels out, so visibility is read only after this. At a
        // height of 200, gaps of 0.03 and 0.005 come to about 6 pixels and 1 pixel.
        axis.setBounds (0, 0, 40, 200);

        EXPECT_TRUE (axis.getLabel (0).isVisible());
        EXPECT_TRUE (axis.getLabel (1).isVisible());
        EXPECT_EQ (axis.getLabel (2).isVisible(), shown);
        EXPECT_TRUE (axis.getLabel (3).isVisible());
    }
}

// The last argument of addLabel() is an optional short text for an axis too narrow for the full
// one. The choice is made again at each change of size, so the full text has to be kept while the
// short one shows.
TEST (YAxisLabels, BoxesSharingOnePixelRowStayAndANarrowAxisShowsTheNarrowTexts)
{
    // Twelve-pixel labels eleven and a half pixels apart: every one is kept.
    YAxisLabelComponent wide (0.5f, nullptr);
    for (int b = 0; b < 13; ++b)
        wide.addLabel (3, b < 4 ? "Bnd" + juce::String (2 * b + 1) : "Bd" + juce::String (2 * b + 1),
                       static_cast<float> (2 * b + 1) / 27.0f, juce::String (2 * b + 1));
    wide.setBounds (0, 0, 40, 160);
    for (int b = 0; b < 13; ++b)
    {
        SCOPED_TRACE (b);
        EXPECT_TRUE (wide.getLabel (b).isVisible());
        // At 40 pixels the full text fits; a bare number here would mean that the short text was
        // chosen too early.
        EXPECT_TRUE (wide.getLabel (b).getText().startsWith ("B"));
    }

    // Too narrow for "Bnd1" or "0dB": the numbers alone, rather than nothing; a mark
    // without a narrow text is left out as before.
    YAxisLabelComponent narrow (0.5f, nullptr);
    narrow.addLabel (3, "Bnd1", 0.0f, "1");
    narrow.addLabel (3, "0dB", 0.5f, "0");
    narrow.addLabel (3, "Bnd9", 1.0f);
    narrow.setBounds (0, 0, 14, 160);
    EXPECT_EQ (narrow.getLabel (0).getText(), "1");
    EXPECT_TRUE (narrow.getLabel (0).isVisible());
    EXPECT_EQ (narrow.getLabel (1).getText(), "0");
    EXPECT_TRUE (narrow.getLabel (1).isVisible());
    EXPECT_FALSE (narrow.getLabel (2).isVisible());
    // Wide again: the full texts come back.
    narrow.setBounds (0, 0, 60, 160);
    EXPECT_EQ (narrow.getLabel (0).getText(), "Bnd1");
    EXPECT_EQ (narrow.getLabel (1).getText(), "0dB");
}
