// The displays as components, without a screen: what they hold after readings,
// clicks, source changes and parameter polls.
#include "core/TestProcessors.h"

#include <core/meters/DisplayChannel.h>
#include <editor/ManagedOpenGLRenderer.h>
#include <editor/displays/BarMeterDisplayOGL.h>
#include <editor/displays/DisplaySurface.h>
#include <editor/displays/FilterbankDisplay.h>
#include <editor/displays/FreqLabelComponent.h>
#include <editor/displays/TickMeter.h>
#include <editor/displays/WaveformDisplayOGL.h>
#include <editor/displays/YAxisLabelComponent.h>
#include <gui/LabelTextWidth.h>
#include <gui/ManagedTimerSource.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/ValueTextFitter.h>
#include <gui/WidgetDrawing.h>
#include <core/parameters/OrvaneParameterFloat.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** Pushes one entry of a level in dB into a decibel channel of one value per entry. */
void pushDb (DisplayChannelDB& channel, float db)
{
    // The value that completes an entry opens the next, so a level shows up in the ring
    // one push later: push it twice.
    const auto amplitude = std::pow (10.0f, db / 20.0f);
    // The channel takes linear amplitudes, so 0 dB goes in as 1.0 and -20 dB as 0.1.
    channel.pushValue (amplitude);
    channel.pushValue (amplitude);
}

// Paints a component off screen and throws the picture away. The meter test calls it between
// pushing levels and checking the columns, because painting is what makes the meter take a
// reading.
void paintOnce (juce::Component& c)
{
    // A component that has no size yet would ask for an image 0 pixels wide, which juce::Image
    // does not allow, so both sides are at least 1.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    // Unlike a plain paint() call this goes through the child components too, in the order a
    // window would draw them.
    c.paintEntireComponent (g, false);
}
} // namespace

TEST (DisplaySurface, WithoutAScreenTheDisplayScaleIsOne)
{
    juce::Component component;
    // With a screen attached the scale depends on the machine running the test, so just a lower
    // bound can be checked there; the exact 1 is for a machine without displays.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        EXPECT_EQ (DisplaySurface::desktopScaleFor (component), 1.0f);
    else
        EXPECT_GE (DisplaySurface::desktopScaleFor (component), 1.0f);
}

TEST (TickMeterComponent, ScaleTextsFollowTheUiScaleStayReadableAndFitTheirAreas)
{
    OrvaneParameterFloat uiScale ({ "uiscale", 1 }, "UI Scale", 0.5f, 4.0f, 1.0f);
    // A ring of 64 entries with one value each, resting at amplitude 0. Nothing is pushed in this
    // test, as text sizes do not depend on a level.
    DisplayChannelDB level (64, 1, 0.0f);
    for (const auto scale : { 0.5f, 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        // The parameter holds a normalised value, so the plain scale is converted first. It is set
        // before the meter is built: each pass tests a new meter at its scale, not a live one
        // being rescaled.
        uiScale.setValue (uiScale.convertTo0to1 (scale));
        TickMeter meter (TickMeter::scaleOnRight, nullptr, &uiScale);
        meter.addChannel (&level, 0, false, false, 0);
        // The box grows with the scale, 25 x 150 at 0.5 and 100 x 600 at 2, so a text that does
        // not fit is the fault of its font and not of a box laid out for another scale.
        meter.setSize (static_cast<int> (50.0f * scale), static_cast<int> (300.0f * scale));
        const auto texts = meter.getDrawnTexts();
        // An assertion, not an expectation, because texts.back() below needs a non-empty list. The
        // tick labels are the last texts in it, which is why back() is one of them.
        ASSERT_GE (texts.size(), static_cast<size_t> (TickMeterScale::numTicks));
        for (const auto& t : texts)
        {
            SCOPED_TRACE (t.text);
            EXPECT_GE (t.font.getHeight(), WidgetDrawing::minimumTextHeight);
            EXPECT_LE (t.font.getStringWidthFloat (t.text), t.area.getWidth());
        }
        // The tick labels: 9 px at scale 1, never below the smallest height.
        EXPECT_FLOAT_EQ (texts.back().font.getHeight(), std::max (9.0f * scale, WidgetDrawing::minimumTextHeight));
        // The value above the column follows the scale in direct proportion: 6 px at 0.5, 12 at 1,
        // 24 at 2.
        EXPECT_FLOAT_EQ (meter.getColumns()[0].valueLabel->getFont().getHeight(), 12.0f * scale);
    }
}

TEST (TickMeterComponent, HoldsPeaksMarksOversAndResetsOnlyFromTheLabelRows)
{
    // A gain-reduction channel rests at a gain of 1 (0 dB).
    DisplayChannelDB level (64, 1, 0.0f), reduction (64, 1, 1.0f);
    TickMeter meter (TickMeter::scaleOnLeft, nullptr, nullptr);
    meter.addChannel (&level, 0, false, false, 0);
    meter.addChannel (&reduction, 1, false, true, 3);
    meter.setSize (80, 300);
    // A reference to the meter's own columns, so the checks below see what later paints and clicks
    // change without fetching them again.
    const auto& columns = meter.getColumns();
    EXPECT_EQ (columns[1].held, 0.0f) << "gain reduction starts held at 0 dB";

    struct Step
    {
        float levelDb, reductionDb;
        float heldLevel, heldReduction;
        bool over;
        const char* label;
    };
    // The level column holds its highest reading and the reduction column its lowest. Levels -70,
    // 0, 0.5, -20 hold -70, 0, 0.5, 0.5, while reductions -3, -1, -6, -2 hold -3, -3, -6, -6.
    // Exactly 0 dB is not an over, 0.5 dB is, and the mark stays when the level falls back to -20.
    // The label prints the held value, not the current one.
    const Step steps[] = {
        { -70.0f, -3.0f, -70.0f, -3.0f, false, "-70.0" },
        { 0.0f, -1.0f, 0.0f, -3.0f, false, "0.0" },
        { 0.5f, -6.0f, 0.5f, -6.0f, true, "0.5" },
        { -20.0f, -2.0f, 0.5f, -6.0f, true, "0.5" },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.levelDb);
        // Both channels get their level before the one paint, so a single reading covers both
        // columns.
        pushDb (level, s.levelDb);
        pushDb (reduction, s.reductionDb);
        paintOnce (meter);
        EXPECT_NEAR (columns[0].held, s.heldLevel, 0.01f);
        EXPECT_NEAR (columns[1].held, s.heldReduction, 0.01f);
        EXPECT_EQ (columns[0].over, s.over);
        EXPECT_EQ (columns[0].valueLabel->getText(), s.label);
    }

    // A click built by hand at y = 200, well below the value labels at the top of the 300 px high
    // meter.
    const auto below = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 200.0f }, {}, 1.0f, 0, 0, 0,
                                         0, &meter, &meter, juce::Time(), { 10.0f, 200.0f }, juce::Time(), 1, false);
    meter.mouseDown (below);
    EXPECT_NEAR (columns[0].held, 0.5f, 0.01f) << "a click on the meter leaves the held values";
    // The same click moved up to y = 5, inside the label rows; the position is all that differs
    // from the click that changed nothing.
    const auto onLabels = below.withNewPosition (juce::Point<float> (10.0f, 5.0f));
    meter.mouseDown (onLabels);
    // One click resets both columns, not just the one under x = 10. A level goes back to -144 dB,
    // so the next reading is higher and replaces it; a reduction goes back to 0 dB, so the next
    // real reduction is lower and replaces it.
    EXPECT_EQ (columns[0].held, -144.0f);
    EXPECT_EQ (columns[1].held, 0.0f);
    EXPECT_FALSE (columns[0].over);

    // A reading repeats the entry before the reader, so let quiet entries pass first.
    for (int i = 0; i < 3; ++i)
        pushDb (level, -90.0f);
    meter.resetPeaks();
    pushDb (level, -90.0f);
    paintOnce (meter);
    // -90 dB is written as minus infinity, while -70 dB was still written as a number in the steps
    // above.
    EXPECT_EQ (columns[0].valueLabel->getText(), juce::String (juce::CharPointer_UTF8 (TickMeterScale::minusInfinity)));
    // y grows downwards, so a bar whose top is at or past the meter's height has no visible part.
    EXPECT_GE (columns[0].barTop, meter.getHeight()) << "below -64 dB the column is empty";
}

TEST (BarMeterComponent, SlotsFollowTheHighestBandAndHighlightingSetsAlpha)
{
    BarMeterDisplayOGL bars (nullptr, nullptr);
    DisplayChannelDB a (8, 1, 0.0f), b (8, 1, 0.0f), c (8, 1, 0.0f);
    EXPECT_EQ (bars.getBarCount(), 0);
    // Counted, band 9 would have made ten slots, so a count of 0 shows that the null source left
    // no trace.
    bars.addBandSource (nullptr, juce::Colours::red, 0, 9, false, 1.0f, 0.0f);
    EXPECT_EQ (bars.getBarCount(), 0) << "a null channel is ignored";
    bars.addBandSource (&a, juce::Colours::red.withAlpha (0.3f), 0, 0, false, 1.0f, 0.0f);
    bars.addBandSource (&b, juce::Colours::green, 1, 2, false, 1.0f, 0.0f);
    bars.addBandSource (&c, juce::Colours::blue, 0, 5, false, 1.0f, 0.0f);
    // Slots are the highest band plus one, not the number of sources: bands 0, 2 and 5 make six
    // slots, with 1, 3 and 4 left empty.
    EXPECT_EQ (bars.getBarCount(), 6);

    // The argument is a band number, not a source index. Band 2 belongs to the source added
    // second, so record 1 keeps full alpha and records 0 and 2 drop to 128.
    bars.highlightBand (2);
    auto records = bars.getRecords();
    EXPECT_EQ (records[0].colour.getAlpha(), 128);
    EXPECT_EQ (records[1].colour.getAlpha(), 255);
    EXPECT_EQ (records[2].colour.getAlpha(), 128);
    // -1 highlights no band. The red source was added with an alpha of 0.3 and still comes back at
    // 255, so the alpha given with a colour does not survive highlighting.
    bars.highlightBand (-1);
    for (const auto& r : bars.getRecords())
        EXPECT_EQ (r.colour.getAlpha(), 255) << "restores full alpha, whatever the colour had";

    // Here the argument is a source index. Index 2 is the source on band 5; bands 0 and 2 remain,
    // which makes three slots.
    EXPECT_TRUE (bars.removeSource (2));
    EXPECT_EQ (bars.getBarCount(), 3) << "the highest remaining band sets the slots";
    // Two sources are left, so index 5 is out of range: the call returns false and removes
    // nothing.
    EXPECT_FALSE (bars.removeSource (5));
    bars.clearSources();
    EXPECT_EQ (bars.getBarCount(), 0);

    bars.setActive (false);
    EXPECT_TRUE (bars.isShowingCaption());
    bars.setActive (true);
    EXPECT_FALSE (bars.isShowingCaption());
}

TEST (FreqLabels, WriteThousandsWithTheirTenthsAndDropTheUnitThenTheTenthsWhenColumnsAreNarrow)
{
    FreqLabelComponent labels (nullptr);
    const float frequencies[] = { 49.6f, 1107.0f, 11340.0f };
    labels.setSize (600, 24);
    // Three labels share the width, so the sizes in this test give columns of 200, 30 and 22 px.
    labels.setFrequencies (frequencies, 3);
    // Frequencies are rounded to what is written: 49.6 becomes 50, 1107 becomes 1k1 and 11340
    // becomes 11k3, the k standing where the decimal point would.
    EXPECT_EQ (labels.getLabel (0).getText(), "50Hz");
    EXPECT_EQ (labels.getLabel (1).getText(), "1k1Hz");
    EXPECT_EQ (labels.getLabel (2).getText(), "11k3Hz");
    labels.setSize (90, 24);
    EXPECT_EQ (labels.getLabel (0).getText(), "50");
    EXPECT_EQ (labels.getLabel (1).getText(), "1k1");
    EXPECT_EQ (labels.getLabel (2).getText(), "11k3");
    labels.setSize (66, 24);
    // At 22 px the shorter 1k1 still fits with its tenths and keeps them; the four characters of
    // 11k3 do not, so that label alone falls back to whole thousands.
    EXPECT_EQ (labels.getLabel (1).getText(), "1k1");
    EXPECT_EQ (labels.getLabel (2).getText(), "11k");

    // One value more than the 26 bands the other tests here use at most. The whole list is
    // refused, not cut to the first 26, so the three labels from before stay.
    const float many[27] = {};
    labels.setFrequencies (many, 27);
    labels.setFrequencies (nullptr, 2);
    labels.setFrequencies (frequencies, 0);
    EXPECT_EQ (labels.getNumShown(), 3) << "27 values, none or a missing list change nothing";
}

namespace
{
// One mark of an axis as the cases below list it: its tick's length, its text, its place on the
// axis from 0 to 1, and a shorter text the axis may show instead where the full one does not fit
// (empty for none).
struct AxisMark
{
    int tickLength;
    const char* text;
    float value;
    const char* narrowText;
};

std::vector<AxisMark> bandNameMarks()
{
    // The spread reduction view's names: every other one of 26 bands.
    static const char* const names[] = { "Bnd1", "Bnd3", "Bnd5", "Bnd7", "Bnd9", "Bd11", "Bd13",
                                         "Bd15", "Bd17", "Bd19", "Bd21", "Bd23", "Bd25" };
    static const char* const numbers[] = { "1", "3", "5", "7", "9", "11", "13", "15", "17", "19", "21", "23", "25" };
    std::vector<AxisMark> marks;
    // The marks are spaced evenly and stay off both ends of the axis: band 1 sits at 1/27 (about
    // 0.04) and band 25 at 25/27 (about 0.93).
    for (int b = 0; b < 13; ++b)
        marks.push_back ({ 3, names[b], static_cast<float> (2 * b + 1) / 27.0f, numbers[b] });
    return marks;
}
} // namespace

TEST (YAxisLabels, EveryMarkShowsInOneFontNoSmallerThanReadableAndApartAtSmallAndLargeScales)
{
    // The meter scales of the editors, at the box sizes their layouts give them.
    const std::vector<AxisMark> filterBank { { 5, "0dB", 1.0f, "" },  { 5, "-6", 0.72f, "" },  { 5, "-12", 0.5f, "" },
                                             { 5, "-24", 0.26f, "" }, { 5, "-48", 0.06f, "" }, { 5, "-80", 0.0f, "" } };
    // The second mark has no text: a bare tick at the same place as the "+6". It still takes a
    // label index, so the labels after it keep the index of their mark.
    const std::vector<AxisMark> stack { { 5, "+12", 1.0f, "" }, { 3, "", 0.75f, "" },   { 5, "+6", 0.75f, "" },
                                        { 5, "0dB", 0.5f, "" }, { 5, "-6", 0.25f, "" }, { 5, "-12", 0.0f, "" } };
    const std::vector<AxisMark> gainStrip { { 5, "0dB", 1.0f, "" }, { 5, "-12", 0.8f, "" }, { 5, "-24", 0.6f, "" },
                                            { 5, "-36", 0.4f, "" }, { 5, "-48", 0.2f, "" }, { 5, "-60", 0.0f, "" } };
    // The plus-minus sign is written as its two UTF-8 bytes in a literal of its own. A hex escape
    // takes every hex digit that follows, so joined to "1dB" it would swallow the 1, the d and the
    // B as well.
    const std::vector<AxisMark> spread { { 5, "+6", 1.0f, "" },
                                         { 5,
                                           "\xc2\xb1"
                                           "1dB",
                                           0.5f, "" },
                                         { 5, "-12", 0.0f, "" } };
    struct Case
    {
        const char* name;
        std::vector<AxisMark> marks;
        bool labelsLeft;
        float scale;
        int width, height;
        float leastHeight; // the least font the marks' spacing calls for
    };
    // Each row sets a range for the font, from its last number up to 12 px times the scale or the
    // smallest readable height, whichever is greater. At scale 1 that is 9 to 12 px, at 1.95 it is
    // 18 to 23.4 px.
    const Case cases[] = {
        { "filter-bank meter at 0.55", filterBank, false, 0.55f, 15, 127, 6.0f },
        { "filter-bank meter at 0.6", filterBank, false, 0.6f, 16, 133, 6.0f },
        { "filter-bank meter at 1", filterBank, false, 1.0f, 28, 169, 9.0f },
        { "filter-bank meter at 1.25", filterBank, false, 1.25f, 35, 281, 12.0f },
        { "filter-bank meter at 1.95", filterBank, false, 1.95f, 54, 432, 18.0f },
        { "stacked transient meter at 0.55", stack, false, 0.55f, 15, 86, 6.0f },
        { "gain strip at 0.55", gainStrip, false, 0.55f, 16, 160, 6.0f },
        { "spread reduction at 0.75", spread, false, 0.75f, 21, 131, 6.0f },
        { "band names at 0.55", bandNameMarks(), true, 0.55f, 15, 99, 6.0f },
        { "band names at 0.7", bandNameMarks(), true, 0.7f, 19, 123, 6.0f },
        { "band names at 1", bandNameMarks(), true, 1.0f, 28, 169, 9.0f },
    };
    OrvaneLookAndFeel lookAndFeel (nullptr);
    OrvaneParameterFloat uiScale ({ "uiscale", 1 }, "UI Scale", 0.5f, 4.0f, 1.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        uiScale.setValue (uiScale.convertTo0to1 (c.scale));
        // Declared inside the loop, so the axis is gone before the look-and-feel it points at.
        YAxisLabelComponent axis (0.25f, &uiScale);
        axis.setLookAndFeel (&lookAndFeel);
        // Set before the labels and the bounds, so that the layout they bring about already has
        // the labels on the right side.
        axis.labelsLeft = c.labelsLeft;
        // The text goes through fromUTF8 because the plus-minus sign is not ASCII, which the plain
        // constructor from a char pointer expects.
        for (const auto& mark : c.marks)
            axis.addLabel (mark.tickLength, juce::String::fromUTF8 (mark.text), mark.value, mark.narrowText);
        axis.setBounds (0, 0, c.width, c.height);

        // The longest tick as drawn at this scale, not as given, marks off the strip that every
        // label has to stay clear of, also those beside shorter ticks.
        auto longestTick = 0;
        for (const auto& tick : axis.getTicks())
            longestTick = juce::jmax (longestTick, YAxisLabelComponent::drawnTickLength (tick.length, c.scale));
        std::vector<float> heights;
        std::vector<juce::Rectangle<int>> boxes;
        for (size_t i = 0; i < c.marks.size(); ++i)
        {
            // A tick without text has no label to check. Skipping it here, not leaving it out of
            // the list, keeps i equal to the label's index.
            if (juce::String (c.marks[i].text).isEmpty())
                continue;
            // getLabel returns a const label, and the cast lifts that for the calls below. The
            // axis itself is not const, so this is allowed.
            auto& label = const_cast<OrvaneLabel&> (axis.getLabel (static_cast<int> (i)));
            SCOPED_TRACE (c.marks[i].text);
            ASSERT_TRUE (label.isVisible());
            // A narrow axis may shorten a text in two ways: by the mark's own narrow text ("Bnd1"
            // to "1") or by dropping the unit ("0dB" to "0"). Anything else, such as a text cut
            // with dots, fails.
            EXPECT_TRUE (label.getText() == juce::String::fromUTF8 (c.marks[i].text) || label.getText() == c.marks[i].narrowText
                         || label.getText() == YAxisLabelComponent::withoutUnit (juce::String::fromUTF8 (c.marks[i].text)))
                << label.getText();
            EXPECT_TRUE (labelTextFits (label));
            // Clear of the ticks, inside the axis.
            const auto box = label.getBounds();
            // With labelsLeft the ticks take the left edge and the labels the room from there to
            // the right edge; without it the labels start at 0 and end where the ticks begin.
            EXPECT_GE (box.getX(), c.labelsLeft ? longestTick : 0);
            EXPECT_LE (box.getRight(), c.labelsLeft ? c.width : c.width - longestTick);
            EXPECT_GE (box.getY(), 0);
            EXPECT_LE (box.getBottom(), c.height);
            heights.push_back (label.getDrawnFont().getHeight());
            // A row is trimmed off the bottom so that two boxes may share one row of pixels: boxes
            // over rows 0 to 9 and 9 to 18 count as apart.
            boxes.push_back (box.withTrimmedBottom (1));
        }
        // Without any height the loops below would pass having checked nothing.
        ASSERT_FALSE (heights.empty());
        for (const auto height : heights)
        {
            EXPECT_FLOAT_EQ (height, heights.front()) << "one font on the axis";
            EXPECT_GE (height, WidgetDrawing::minimumTextHeight);
            EXPECT_GE (height, c.leastHeight);
            EXPECT_LE (height, juce::jmax (12.0f * c.scale, WidgetDrawing::minimumTextHeight));
        }
        // Compares every pair, not just neighbours in the list, so the result does not depend on
        // the order the marks were added in.
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE (boxes[i].intersects (boxes[j])) << "marks " << i << " and " << j << " overlap";
    }
}

TEST (YAxisLabels, ARefilledAxisShowsItsMarksInTheSameLabelsWithTheNewTicksRoom)
{
    YAxisLabelComponent axis (0.25f, nullptr);
    // A 20 px tick in an axis 28 px wide leaves at most 8 px, too little for "-12".
    axis.addLabel (20, "-12", 0.0f);
    axis.addLabel (20, "0dB", 1.0f);
    axis.setBounds (0, 0, 28, 100);
    // Kept for its address, to tell below whether the refilled axis uses the same label component
    // or has made a new one.
    const auto* first = &axis.getLabel (0);
    EXPECT_FALSE (axis.getLabel (0).isVisible()) << "a long tick leaves no room";

    axis.clearLabels();
    // The bounds are not set again after this, so adding marks must by itself lay the axis out
    // anew.
    axis.addLabel (5, "-12", 0.0f);
    axis.addLabel (5, "0dB", 1.0f);
    EXPECT_EQ (&axis.getLabel (0), first);
    EXPECT_TRUE (axis.getLabel (0).isVisible()) << "the longer ticks of before are forgotten";
    EXPECT_TRUE (axis.getLabel (1).isVisible());
    // Two children after four addLabel calls: clearing keeps the label components for the next
    // fill and does not pile up new ones.
    EXPECT_EQ (axis.getNumChildComponents(), 2);
}

TEST (FilterbankDisplayComponent, FollowsBandCountCentresAndSolosOnItsTick)
{
    // Declared before the processor so that it is destroyed after it and the test's home stays in
    // place for the processor's whole life.
    ScopedTestHome home;
    TestFilterbankProcessor processor;
    ManagedTimerSource timers;
    FilterbankDisplay display (processor, timers);
    display.setSize (810, 200);
    // The parameter counts from 0: its lowest value means one band, and the plain value 7 further
    // down means eight.
    processor.numFiltersParameter->setValueNotifyingHost (0.0f);
    // The display picks up parameter changes when it polls. Calling the timer's callback directly
    // does that at once, without a running message loop.
    display.managedTimerCallback();
    ASSERT_EQ (display.getNumVisible(), 1);
    EXPECT_EQ (display.getPeakX().size(), 1u);
    EXPECT_EQ (display.getSlider (0).getWidth(), 810 - 2) << "one band's slider spans the width";
    EXPECT_FALSE (display.getSlider (1).isVisible());

    processor.numFiltersParameter->setValueNotifyingHost (processor.numFiltersParameter->convertTo0to1 (7.0f));
    display.managedTimerCallback();
    ASSERT_EQ (display.getNumVisible(), 8);
    // Bounds from before the solo change, to compare with those after the next poll.
    const auto sliderBounds = display.getSlider (3).getBounds();
    processor.soloParameters[3]->setValueNotifyingHost (1.0f);
    display.managedTimerCallback();
    EXPECT_EQ (display.getSlider (3).getBounds(), sliderBounds) << "a solo change leaves the layout";

    processor.centreParameters[0]->setPlainValueNotifyingHost (1000.0f);
    display.managedTimerCallback();
    // The curve is drawn over 800 of the 810 px, with 5 px left free at either side. 1000 Hz lies
    // at 0.261988 of that width, so the peak is at about 214.6.
    EXPECT_NEAR (display.getPeakX()[0], 5.0f + 800.0f * 0.261988f, 0.05f);

    // Hovering one band dims the others: slider 4 stays active while slider 0 does not.
    display.setHoveredBand (4);
    EXPECT_FALSE (display.getSlider (0).isActive());
    EXPECT_TRUE (display.getSlider (4).isActive());
    // With eight bands shown, 40 names none of them. It counts as no hover (-1), which makes the
    // sliders active again, and is not held at the last band.
    display.setHoveredBand (40);
    EXPECT_EQ (display.getHoveredBand(), -1);
    EXPECT_TRUE (display.getSlider (0).isActive());
}

TEST (FilterbankDisplayComponent, EveryBandFrequencyShowsInOneHeightInNarrowColumns)
{
    // 26 bands from 50 Hz to 20 kHz in columns as narrow as the editors' at small scales.
    struct Case
    {
        float scale;
        int columnWidth;
    };
    const Case cases[] = { { 0.5f, 13 }, { 0.55f, 15 }, { 0.55f, 16 }, { 0.6f, 16 }, { 0.75f, 20 }, { 1.0f, 29 }, { 1.5f, 44 } };
    ScopedTestHome home;
    TestFilterbankProcessor processor;
    processor.numFiltersParameter->setValueNotifyingHost (processor.numFiltersParameter->convertTo0to1 (25.0f));
    processor.setMelSpacedFrequencies (26, false, 50.0f, 20000.0f);
    OrvaneLookAndFeel lookAndFeel (processor.uiScaleParameter);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " x " + juce::String (c.columnWidth) + " px");
        // Set before the display is built, so its first layout already uses the fonts of this
        // scale.
        processor.uiScaleParameter->setValueNotifyingHost (processor.uiScaleParameter->convertTo0to1 (c.scale));
        ManagedTimerSource timers;
        FilterbankDisplay display (processor, timers);
        display.setLookAndFeel (&lookAndFeel);
        // Polled before it gets its size, so the display already knows its 26 bands when the width
        // is shared out among them.
        display.managedTimerCallback();
        display.setSize (26 * c.columnWidth, static_cast<int> (120.0f * c.scale));
        ASSERT_EQ (display.getNumVisible(), 26);
        std::vector<float> heights;
        for (int b = 0; b < 26; ++b)
        {
            auto& label = display.getSlider (b).getValueLabel();
            const auto hz = processor.centreParameters[static_cast<size_t> (b)]->getPlainValue();
            // Trimmed because padding spaces around a value do not change how it reads.
            const auto text = label.getText().trim();
            SCOPED_TRACE (juce::String (hz) + " Hz as \"" + text + "\"");
            EXPECT_TRUE (label.isVisible());
            // Whole thousands are accepted from 9950 Hz up, where they round to at least 10: 11340
            // Hz may read "11k". Below that the tenths must stay, as "1k" for 1107 Hz would be too
            // far off.
            EXPECT_TRUE (text == ValueTextFitter::frequencyText (hz) || text == ValueTextFitter::frequencyText (hz) + "Hz"
                         || (hz >= 9950.0f && text == juce::String (juce::roundToInt (hz / 1000.0f)) + "k"));
            EXPECT_TRUE (labelTextFits (label));
            heights.push_back (label.getDrawnFont().getHeight());
        }
        // The heights are compared after the whole row is read: one narrow column that shrank its
        // own text alone would show here.
        for (const auto height : heights)
        {
            EXPECT_FLOAT_EQ (height, heights.front()) << "one height in the row";
            EXPECT_GE (height, WidgetDrawing::minimumTextHeight);
        }
        display.setLookAndFeel (nullptr);
    }
}

TEST (OpenGLDisplays, LeaveTheRenderersDrawListWhenDestroyed)
{
    juce::Component editor;
    ManagedOpenGLRenderer renderer (&editor, false);
    DisplayChannel channel (8, 1, 0.0f);
    {
        // The displays live in a scope of their own, so they are destroyed while the renderer
        // still exists and can be asked how many it has left.
        BarMeterDisplayOGL bars (nullptr, nullptr);
        WaveformDisplayOGL waveform (nullptr, nullptr, nullptr, nullptr);
        bars.addBandSource (&channel, juce::Colours::red, 0, 0, false, 1.0f, 0.0f);
        bars.setRenderer (&renderer);
        waveform.setRenderer (&renderer);
        EXPECT_EQ (renderer.getNumRegisteredComponents(), 2);
    }
    EXPECT_EQ (renderer.getNumRegisteredComponents(), 0);
}

TEST (MeterDisplayFrames, ShadedFramesLieInsideTheEdgeInBothModesAndOnlyWhenAsked)
{
    // A bar display and a history display drawn in software with the maker's scheme:
    // the frame is painted over the content, also when OpenGL draws the content.
    OrvaneLookAndFeel lookAndFeel (nullptr);
    // Taken from the look-and-feel and not written out, so the test checks that the outermost ring
    // is this colour, whatever the scheme makes it.
    const auto line = lookAndFeel.findColour (FrameShading::lineColourId);
    DisplayChannelDB level (8, 1, 0.0f);
    pushDb (level, -3.0f);

    BarMeterDisplayOGL bars (nullptr, nullptr);
    bars.addBandSource (&level, juce::Colours::blue, 0, 0, false, 0.5f, 0.25f);
    WaveformDisplayOGL history (nullptr, nullptr, nullptr, nullptr);
    history.addLabelledSource (&level, juce::Colours::blue, {}, 0);

    for (auto* display : std::initializer_list<juce::Component*> { &bars, &history })
    {
        display->setLookAndFeel (&lookAndFeel);
        display->setBounds (0, 0, 60, 40);
        // Each call paints into a new, fully transparent image, so an alpha of 0 means that
        // nothing was drawn at that pixel.
        const auto render = [&] {
            juce::Image image (juce::Image::ARGB, 60, 40, true);
            juce::Graphics g (image);
            display->paintEntireComponent (g, false);
            return image;
        };
        // The two setters belong to each display class and not to juce::Component, so the cast
        // that succeeds picks the display to set. The comma keeps both calls in the one statement
        // under the if.
        const auto shade = [&] (bool on, bool openGL) {
            if (auto* b = dynamic_cast<BarMeterDisplayOGL*> (display))
                b->setOpenGLMode (openGL), b->setFrameShading (on);
            if (auto* w = dynamic_cast<WaveformDisplayOGL*> (display))
                w->setOpenGLMode (openGL), w->setFrameShading (on);
        };

        // The starting point: without shading the pixel at the left edge is empty, so the line
        // found there later can come from nothing but the frame.
        shade (false, false);
        EXPECT_EQ (render().getPixelAt (0, 5).getAlpha(), 0);

        for (const auto openGL : { false, true })
        {
            shade (true, openGL);
            const auto image = render();
            // Checks the left, right and bottom edges; x = 59 and y = 39 are the last column and
            // row of the 60 x 40 image.
            EXPECT_EQ (image.getPixelAt (0, 5), line) << openGL;
            EXPECT_EQ (image.getPixelAt (59, 5), line) << openGL;
            EXPECT_EQ (image.getPixelAt (30, 39), line) << openGL;
            // Ring 4 is the last; the pixel inside it is the display's own.
            EXPECT_GT (image.getPixelAt (4, 5).getAlpha(), 0) << openGL;
            // The shading fades inwards: ring 4 is fainter than ring 1, and pixel 5 is already
            // clear of it.
            EXPECT_LT (image.getPixelAt (4, 5).getAlpha(), image.getPixelAt (1, 5).getAlpha()) << openGL;
            EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0) << openGL;
            // Writes the pictures out for a look by eye when the variable names a folder; the
            // checks do not depend on it. They are enlarged four times without smoothing, so
            // single rings stay visible.
            if (auto* folder = std::getenv ("ORVANE_DUMP_DIR"))
            {
                const auto file = juce::File (folder).getChildFile (juce::String (display == &bars ? "bars" : "history")
                                                                    + (openGL ? "-gl" : "-sw") + ".png");
                // juce::FileOutputStream appends to a file that exists, so the picture of an
                // earlier run has to go first.
                file.deleteFile();
                juce::FileOutputStream out (file);
                juce::PNGImageFormat().writeImageToStream (image.rescaled (240, 160, juce::Graphics::lowResamplingQuality), out);
            }
        }
        display->setLookAndFeel (nullptr);
    }
}

TEST (WaveformDisplayComponent, WithoutAShowMetersParameterThePageShowsAndHidesTheTraces)
{
    DisplayChannelDB level (8, 1, 0.0f);
    // Each call pushes two values, so eight calls go round the ring of 8 twice and leave no
    // resting entry in it.
    for (int i = 0; i < 8; ++i)
        pushDb (level, -6.0f);
    WaveformDisplayOGL history (nullptr, nullptr, nullptr, nullptr);
    history.setOpenGLMode (false);
    history.addLabelledSource (&level, juce::Colours::blue, {}, WaveformTrace::fillFromBottom);
    history.setBounds (0, 0, 40, 40);
    // Counts the pixels that are not fully transparent, whatever their colour. The display has no
    // frame or background here, so what is counted is the trace.
    const auto bluePixels = [&] {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        history.paintEntireComponent (g, false);
        auto count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return count;
    };
    EXPECT_TRUE (history.areMetersShown());
    EXPECT_GT (bluePixels(), 100);

    history.setMetersShown (false);
    // The change is followed by a poll before the picture is checked, as the running display would
    // have one from its timer.
    history.managedTimerCallback();
    EXPECT_FALSE (history.areMetersShown());
    EXPECT_EQ (bluePixels(), 0);
    history.setMetersShown (true);
    history.managedTimerCallback();
    EXPECT_GT (bluePixels(), 100);

    // With the parameter, the parameter decides.
    ScopedTestHome home;
    TestFilterbankProcessor processor;
    // The second argument is the show-meters parameter. It is on here, so the poll overrules the
    // setMetersShown (false) before it and the meters stay shown.
    WaveformDisplayOGL following (nullptr, processor.showMetersParameter, nullptr, nullptr);
    following.setMetersShown (false);
    following.managedTimerCallback();
    EXPECT_TRUE (following.areMetersShown());
}
