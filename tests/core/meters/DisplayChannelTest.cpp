/*
 * Pushes known values into display channels and checks the entries, write index and running values
 * they leave. An entry is stored only when the value after its last one arrives, and that value
 * opens the next entry; the very first push therefore stores the reset value, and expected results
 * sit one entry later than the values pushed. The last two tests hand over values in runs and in
 * rows across several channels, with single pushes as the reference.
 */
#include <gtest/gtest.h>

#include "core/meters/DisplayChannel.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Copies the entries in storage order from index 0, not from the write index, so two channels
// match only if their positions agree too.
std::vector<MinMaxEntry> entries (const DisplayChannelMutableBase& channel)
{
    std::vector<MinMaxEntry> result;
    for (int i = 0; i < channel.getLength(); ++i)
        result.push_back (channel.readEntry (i));
    return result;
}

// The expected level, worked out in double precision apart from the channel's own conversion. The
// amplitude must be above zero.
float db (double amplitude)
{
    return (float) (20.0 * std::log10 (amplitude));
}
} // namespace

TEST (DisplayChannel, DecibelConversionHasAFloorOfMinus144)
{
    const DisplayChannelDB channel;
    struct Case
    {
        float value;
        float expectedDb;
        // Zero where the result has to be exact, as at full level and at the floor.
        float tolerance;
    };
    const Case cases[] = {
        { 1.0f, 0.0f, 0.0f },
        { 0.5f, -6.0206f, 1e-4f },
        { -0.5f, -6.0206f, 1e-4f },       // magnitudes: a negative level converts like its size
        { 6.3095762e-8f, -144.0f, 0.0f }, // exactly the threshold is silence
        { 0.0f, -144.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), -144.0f, 0.0f },
        { 1e-30f, -144.0f, 0.0f },
        { 6.31e-8f, -143.9994f, 1e-3f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_NEAR (channel.convertValue (c.value), c.expectedDb, c.tolerance);
    }

    // A channel without decibels has no floor and keeps the sign.
    const DisplayChannel linear (32, 1, 0.0f);
    EXPECT_EQ (linear.convertValue (-0.25f), -0.25f);
}

TEST (DisplayChannel, FirstPushStoresTheResetEntryAndEveryLaterEntryCoversItsValues)
{
    DisplayChannelDB channel (32, 1, 0.0f);
    // The 0.5 is only held for now; entry 0 gets the reset value 0, which is -144 dB. The push of
    // 0.25 then stores 0.5 as entry 1.
    channel.pushValue (0.5f);
    EXPECT_EQ (channel.readEntry (0).minimum, -144.0f);
    EXPECT_EQ (channel.readEntry (0).maximum, -144.0f);
    EXPECT_EQ (channel.getWriteIndex(), 1);
    channel.pushValue (0.25f);
    EXPECT_NEAR (channel.readEntry (1).minimum, db (0.5), 1e-4);
    EXPECT_NEAR (channel.readEntry (1).maximum, db (0.5), 1e-4);

    // 0.1 stores the reset entry and opens entry 1, which 0.2, 0.4 and 0.8 widen. 0.05 completes
    // it with 0.1 and 0.8, or -20 and about -1.94 dB.
    DisplayChannelDB four (32, 4, 0.0f);
    for (float v : { 0.1f, 0.2f, 0.4f, 0.8f, 0.05f })
        four.pushValue (v);
    EXPECT_EQ (four.getWriteIndex(), 2);
    EXPECT_NEAR (four.readEntry (1).minimum, -20.0f, 1e-4);
    EXPECT_NEAR (four.readEntry (1).maximum, db (0.8), 1e-4);
    EXPECT_EQ (four.getRunningMin(), 0.05f); // the completing value opens the next entry
    EXPECT_EQ (four.getRunningMax(), 0.05f);
}

TEST (DisplayChannel, EntriesAreSortedAfterConversion)
{
    DisplayChannelDB channel (32, 2, 0.0f);
    channel.pushValue (-0.5f); // completes the reset entry and opens the next
    channel.pushValue (0.3f);
    channel.pushValue (0.0f);
    // The running values are -0.5 and 0.3. By magnitude they convert to -6.02 and -10.46 dB, so
    // the smaller value gives the larger level and the two have to change places.
    const auto e = channel.readEntry (1);
    EXPECT_NEAR (e.minimum, -10.457575f, 1e-4);
    EXPECT_NEAR (e.maximum, -6.0205999f, 1e-4);

    DisplayChannel linear (32, 2, 0.0f);
    for (float v : { 0.2f, 0.7f, 0.0f })
        linear.pushValue (v);
    EXPECT_EQ (linear.readEntry (1).minimum, 0.2f);
    EXPECT_EQ (linear.readEntry (1).maximum, 0.7f);
}

TEST (DisplayChannel, WriteIndexWrapsAndSurvivesResetsAndResizes)
{
    DisplayChannelDB channel (32, 1, 0.0f);
    // One value per entry moves the index by one each push, the first included: 31 pushes reach
    // the last entry and the next one wraps to 0.
    for (int i = 0; i < 31; ++i)
        channel.pushValue (1.0f);
    EXPECT_EQ (channel.getWriteIndex(), 31);
    channel.pushValue (1.0f);
    EXPECT_EQ (channel.getWriteIndex(), 0);

    for (int i = 0; i < 20; ++i)
        channel.pushValue (1.0f);
    // A reset clears the entries but leaves the write position where it was.
    channel.reset();
    EXPECT_EQ (channel.getWriteIndex(), 20);

    channel.setLength (64);
    EXPECT_EQ (channel.getWriteIndex(), 20);
    // Index 20 still fits into 64 entries but not into 16, so only shrinking sends it back to 0.
    channel.setLength (16);
    EXPECT_EQ (channel.getWriteIndex(), 0);
    EXPECT_EQ (channel.getLength(), 16);
}

TEST (DisplayChannel, ResetFillsWithTheConvertedResetValue)
{
    // A reset value of 1 fills the channel with 0 dB, one of 0 with the floor.
    DisplayChannelDB gain (512, 512, 1.0f);
    DisplayChannelDB level (1024, 1024, 0.0f);
    for (const auto& e : entries (gain))
        ASSERT_EQ (e.maximum, 0.0f);
    for (const auto& e : entries (level))
        ASSERT_EQ (e.minimum, -144.0f);

    gain.pushValue (0.1f);
    // The argument holds for this reset alone: getResetValue still gives 1 afterwards. The
    // countdown of 0 means the next push stores an entry at once.
    gain.reset (0.5f);
    for (const auto& e : entries (gain))
        ASSERT_NEAR (e.minimum, db (0.5), 1e-4);
    EXPECT_EQ (gain.getResetValue(), 1.0f);
    EXPECT_EQ (gain.getCountdown(), 0);

    // Changing the entry size refills the channel with its own reset value, so entry 7 goes from
    // about -6 dB to 0.
    gain.setSamplesPerEntry (4);
    EXPECT_EQ (gain.getSamplesPerEntry(), 4);
    EXPECT_EQ (gain.readEntry (7).minimum, 0.0f);
}

TEST (DisplayChannel, ValuesPerEntryBelowOneActAsOne)
{
    DisplayChannel channel (8, 0, 0.0f);
    for (float v : { 0.1f, 0.2f, 0.3f })
        channel.pushValue (v);
    // Three pushes store three entries: the reset value, 0.1 and 0.2. The 0.3 is still running.
    EXPECT_EQ (channel.getWriteIndex(), 3);
    EXPECT_EQ (channel.readEntry (2).maximum, 0.2f);
}

TEST (DisplayChannel, RunsHandedOverTogetherLeaveWhatOneValueAtATimeLeaves)
{
    std::vector<float> values;
    // The sign turns only the sine part, so the values stay between 0.05 and 0.95 while every
    // seventh one jumps off the curve.
    for (int i = 0; i < 300; ++i)
        values.push_back (0.5f + 0.45f * (float) std::sin (0.37 * i) * (i % 7 == 0 ? -1.0f : 1.0f));

    struct Case
    {
        int valuesPerEntry;
        int run;
    };
    // Covers runs shorter than an entry, equal to it and spanning many, an entry of 256 spread
    // over several runs, and all 300 values at once. With one value per entry the 64 entries are
    // overwritten several times, which tests wrapping inside a run.
    for (const Case c :
         { Case { 1, 64 }, Case { 4, 3 }, Case { 4, 64 }, Case { 16, 5 }, Case { 16, 16 }, Case { 256, 64 }, Case { 7, 300 } })
    {
        SCOPED_TRACE (testing::Message() << c.valuesPerEntry << " per entry, runs of " << c.run);
        DisplayChannelDB single (64, c.valuesPerEntry, 0.0f), runs (64, c.valuesPerEntry, 0.0f);
        for (float v : values)
            single.pushValue (v);
        // The last run may be shorter: with runs of 64 it has 300 - 256 = 44 values.
        for (size_t i = 0; i < values.size(); i += (size_t) c.run)
            runs.pushValues (values.data() + i, (int) std::min ((size_t) c.run, values.size() - i));

        EXPECT_EQ (runs.getWriteIndex(), single.getWriteIndex());
        // The running values show that the unfinished entry agrees too.
        EXPECT_EQ (runs.getRunningMin(), single.getRunningMin());
        EXPECT_EQ (runs.getRunningMax(), single.getRunningMax());
        const auto a = entries (runs), b = entries (single);
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ (a[i].minimum, b[i].minimum) << "entry " << i;
            EXPECT_EQ (a[i].maximum, b[i].maximum) << "entry " << i;
        }
    }
}

TEST (DisplayChannel, RowsOfAGroupLeaveEveryChannelAsItsOwnValuesOneAtATimeDo)
{
    // Channels with entries of different sizes, so rows that complete an entry for one
    // channel fall inside runs of the others; NaNs must stay out as with pushValue.
    constexpr int lanes = 8, count = 5;
    const int valuesPerEntry[count] = { 1, 3, 16, 7, 64 };
    constexpr int numRows = 300;
    // Rows are 8 wide but only 5 channels exist. The spare lanes keep -1, which converts to 0 dB,
    // above any real value here, so reading a wrong lane would show.
    std::vector<float> rows ((size_t) (numRows * lanes), -1.0f);
    // Each channel gets a NaN once in 23 rows, each at a different row. Channel 0 has one in row
    // 0, so a NaN also arrives as a first value.
    for (int r = 0; r < numRows; ++r)
        for (int c = 0; c < count; ++c)
            rows[(size_t) (r * lanes + c)] =
                (r * 7 + c) % 23 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.5f + 0.45f * (float) std::sin (0.37 * r + c);

    for (const int run : { 1, 5, 64, 300 })
    {
        SCOPED_TRACE (testing::Message() << "rows in runs of " << run);
        std::array<DisplayChannelDB, count> grouped = {
            { DisplayChannelDB (64, valuesPerEntry[0]), DisplayChannelDB (64, valuesPerEntry[1]),
              DisplayChannelDB (64, valuesPerEntry[2]), DisplayChannelDB (64, valuesPerEntry[3]),
              DisplayChannelDB (64, valuesPerEntry[4]) }
        };
        std::array<DisplayChannelDB, count> single = {
            { DisplayChannelDB (64, valuesPerEntry[0]), DisplayChannelDB (64, valuesPerEntry[1]),
              DisplayChannelDB (64, valuesPerEntry[2]), DisplayChannelDB (64, valuesPerEntry[3]),
              DisplayChannelDB (64, valuesPerEntry[4]) }
        };
        // Each call starts r rows further on, and the last one takes only the rows that are left.
        for (int r = 0; r < numRows; r += run)
            DisplayChannelDB::pushRows<lanes> (grouped, count, rows.data() + r * lanes, lanes, std::min (run, numRows - r));
        for (int r = 0; r < numRows; ++r)
            for (int c = 0; c < count; ++c)
                single[(size_t) c].pushValue (rows[(size_t) (r * lanes + c)]);

        for (int c = 0; c < count; ++c)
        {
            SCOPED_TRACE (testing::Message() << "channel " << c);
            const auto& a = grouped[(size_t) c];
            const auto& b = single[(size_t) c];
            EXPECT_EQ (a.getWriteIndex(), b.getWriteIndex());
            // The countdown shows whether a run that ended inside an entry left the same number of
            // values to come.
            EXPECT_EQ (a.getCountdown(), b.getCountdown());
            // A NaN that opens an entry stays its running value either way.
            const auto same = [] (float p, float q) { return (std::isnan (p) && std::isnan (q)) || p == q; };
            EXPECT_TRUE (same (a.getRunningMin(), b.getRunningMin())) << a.getRunningMin() << " " << b.getRunningMin();
            EXPECT_TRUE (same (a.getRunningMax(), b.getRunningMax())) << a.getRunningMax() << " " << b.getRunningMax();
            const auto x = entries (a), y = entries (b);
            for (size_t i = 0; i < x.size(); ++i)
            {
                // Stored entries need no NaN-aware comparison, since conversion has already turned
                // NaN into the floor.
                EXPECT_EQ (x[i].minimum, y[i].minimum) << "entry " << i;
                EXPECT_EQ (x[i].maximum, y[i].maximum) << "entry " << i;
            }
        }
    }
}
