#pragma once

#include <array>
#include <cstddef>

/** Per-band meter values collected sample by sample and handed to their display channels
    in runs: numMeters meters of up to numBands bands, each band's values of one run side by
    side, so a channel takes its run with DisplayChannelBase::pushValues. Every channel sees
    the same values in the same order as with one pushValue per sample; the display only
    learns of them at the hand-over, which the owner makes when the batch is full and at the
    end of every block. Audio thread; nothing here allocates. */
template <int numMeters, int numBands, int capacity = 64> class BandMeterBatch
{
public:
    void set (int meter, int band, float value) noexcept
    {
        values[((std::size_t) meter * numBands + (std::size_t) band) * capacity + (std::size_t) position] = value;
    }

    /** Ends the sample; true when the batch is full and must be handed over. */
    bool endSample() noexcept { return ++position == capacity; }

    /** Hands meter m's values of bands 0 … count − 1 to groups[m][band], for every meter in
        the order given, and empties the batch. */
    template <typename... Groups> void handOver (int count, Groups&... groups) noexcept
    {
        static_assert (sizeof...(Groups) == numMeters, "one channel group per meter");
        int meter = 0;
        (handOverMeter (meter++, count, groups), ...);
        position = 0;
    }

private:
    template <typename Group> void handOverMeter (int meter, int count, Group& channels) noexcept
    {
        for (int b = 0; b < count && b < numBands; ++b)
            channels[(std::size_t) b].pushValues (&values[((std::size_t) meter * numBands + (std::size_t) b) * capacity],
                                                  position);
    }

    std::array<float, (std::size_t) numMeters * numBands * capacity> values {};
    int position = 0;
};
