/*
 * Sends the same values through a batch of two meters and, one at a time, through reference
 * channels, and requires both to end in the same state. The first meter switches between one value
 * for all bands and a value per band, depending on the pattern; the second is always written per
 * band. Each sample is written for both meters, then closed with endSample, and the batch is
 * handed over when that reports it full or a block ends.
 */
#include <gtest/gtest.h>

#include "core/meters/BandMeterBatch.h"
#include "core/meters/DisplayChannel.h"

#include <array>
#include <cmath>
#include <limits>

namespace
{
constexpr int bands = 4;
using Group = std::array<DisplayChannelDB, bands>;

Group makeGroup (int valuesPerEntry)
{
    // The entry sizes differ within a group, for example 3, 4, 3 and 1, so the bands complete
    // their entries at different samples.
    return { { DisplayChannelDB (16, valuesPerEntry), DisplayChannelDB (16, valuesPerEntry + 1),
               DisplayChannelDB (16, valuesPerEntry), DisplayChannelDB (16, 1) } };
}

// What a meter shows at a sample: either one value on every band (filled) or a value
// per band.
enum class Pattern
{
    filledThroughout,
    filledThenPerBand,
    perBandThenFilled,
    filledValueChanges,
    filledWithNaN,
};

bool filledAt (Pattern p, int sample)
{
    switch (p)
    {
    case Pattern::filledThroughout:
    case Pattern::filledValueChanges:
    case Pattern::filledWithNaN:
        return true;
    case Pattern::filledThenPerBand:
        // Samples 0 to 24 of each block are filled and 25 to 39 written per band, so the change
        // falls inside a block. The next pattern does it the other way round.
        return sample % 40 < 25;
    case Pattern::perBandThenFilled:
        return sample % 40 >= 15;
    }
    return true;
}

float fillValue (Pattern p, int sample)
{
    if (p == Pattern::filledValueChanges)
        return sample % 40 < 30 ? 0.25f : 0.75f;
    // Samples 3, 10, 17 and so on. The entries can still be compared with EXPECT_EQ, which a NaN
    // would fail, because the decibel conversion turns NaN into -144.
    if (p == Pattern::filledWithNaN && sample % 7 == 3)
        return std::numeric_limits<float>::quiet_NaN();
    return 0.5f;
}
} // namespace

TEST (BandMeterBatch, ChannelsEndAsWithOneValueAtATimeWhetherBandsAreFilledOrWritten)
{
    for (const auto pattern : { Pattern::filledThroughout, Pattern::filledThenPerBand, Pattern::perBandThenFilled,
                                Pattern::filledValueChanges, Pattern::filledWithNaN })
        for (const int valuesPerEntry : { 1, 3, 64 })
        {
            SCOPED_TRACE (testing::Message() << "pattern " << (int) pattern << ", " << valuesPerEntry << " per entry");
            BandMeterBatch<2, bands, 16> batch;
            Group filled = makeGroup (valuesPerEntry), written = makeGroup (valuesPerEntry);
            Group reference0 = makeGroup (valuesPerEntry), reference1 = makeGroup (valuesPerEntry);

            // Blocks of 40 samples, handed over when full and at every block's end.
            for (int sample = 0; sample < 200; ++sample)
            {
                // Keeps the sample for the reference channels, whichever way the batch receives
                // it.
                std::array<float, bands> values {};
                if (filledAt (pattern, sample))
                {
                    values.fill (fillValue (pattern, sample));
                    batch.fillBands (0, values[0]);
                }
                else
                {
                    // The values rise from band to band, so mixed-up bands would show in the
                    // entries.
                    for (int b = 0; b < bands; ++b)
                        values[(size_t) b] = 0.1f * (float) (1 + b) + 0.01f * (float) (sample % 9);
                    batch.bands (0) = values;
                }
                for (int b = 0; b < bands; ++b)
                    reference0[(size_t) b].pushValue (values[(size_t) b]);

                // A second meter always written per band, beside the first.
                auto& other = batch.bands (1);
                for (int b = 0; b < bands; ++b)
                {
                    other[(size_t) b] = 0.3f + 0.02f * (float) ((sample * (b + 1)) % 11);
                    reference1[(size_t) b].pushValue (other[(size_t) b]);
                }

                // endSample stands first so that it runs for every sample; behind the block test
                // it would be skipped at the end of a block.
                if (batch.endSample() || sample % 40 == 39)
                    batch.handOver (bands - 1, filled, written);
            }

            // Band 3 is beyond the count handed over: it never hears of the batch.
            for (int b = 0; b < bands - 1; ++b)
                for (const auto& [channel, reference] : { std::pair<const DisplayChannelDB*, const DisplayChannelDB*> {
                                                              &filled[(size_t) b], &reference0[(size_t) b] },
                                                          { &written[(size_t) b], &reference1[(size_t) b] } })
                {
                    SCOPED_TRACE (testing::Message() << "band " << b);
                    EXPECT_EQ (channel->getWriteIndex(), reference->getWriteIndex());
                    // The countdown also covers the entry still being collected, which no stored
                    // entry shows yet.
                    EXPECT_EQ (channel->getCountdown(), reference->getCountdown());
                    for (int e = 0; e < channel->getLength(); ++e)
                    {
                        EXPECT_EQ (channel->readEntry (e).minimum, reference->readEntry (e).minimum) << "entry " << e;
                        EXPECT_EQ (channel->readEntry (e).maximum, reference->readEntry (e).maximum) << "entry " << e;
                    }
                }
            // With one value per entry, 200 pushes would have left this index at 200 mod 16 = 8,
            // so 0 shows that nothing arrived.
            EXPECT_EQ (filled[3].getWriteIndex(), 0);
        }
}
