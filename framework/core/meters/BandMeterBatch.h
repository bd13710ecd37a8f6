#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

/** Per-band meter values collected sample by sample and handed to their display channels
    in runs: numMeters meters of up to numBands bands. One sample's values of a meter lie
    side by side, band after band, so the audio thread writes a meter's bands with a few
    vector stores; the hand-over folds the rows into the channels lanes at a time
    (DisplayChannelBase::pushRows). Every channel sees the same values in the same order
    as with one pushValue per sample; the display only learns of them at the hand-over,
    which the owner makes when the batch is full and at the end of every block. Audio
    thread; nothing here allocates. */
template <int numMeters, int numBands, int capacity = 64> class BandMeterBatch
{
public:
    using Bands = std::array<float, (std::size_t) numBands>;

    /** One meter's bands for the sample under way, to be written in place. Bands beyond
        the count handed over are carried but never reach a channel. */
    Bands& bands (int meter) noexcept
    {
        writeOutRepeatedRow (meter);
        return rowOf (position, meter);
    }

    /** Sets every band of one meter to value for the sample under way. While a meter
        takes the same value (to the bit) at every sample of a batch, the batch keeps one
        row of it, and the hand-over folds that row in once per run. */
    void fillBands (int meter, float value) noexcept
    {
        auto& repeated = repeatedRows[(std::size_t) meter];
        if (position == 0)
        {
            repeated.active = true;
            repeated.row.fill (value);
            return;
        }
        if (repeated.active && sameBits (repeated.row[0], value))
            return;
        bands (meter).fill (value);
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
        using Channel = std::remove_reference_t<decltype (channels[0])>;
        const auto& repeated = repeatedRows[(std::size_t) meter];
        if (repeated.active)
            Channel::template pushRows<numBands> (channels, count, repeated.row.data(), 0, position);
        else
            Channel::template pushRows<numBands> (channels, count, rowOf (0, meter).data(), numMeters * numBands, position);
    }

    /** Turns a meter's repeated row into the rows of the samples so far, so the sample
        under way can differ. */
    void writeOutRepeatedRow (int meter) noexcept
    {
        auto& repeated = repeatedRows[(std::size_t) meter];
        if (! repeated.active)
            return;
        repeated.active = false;
        for (int sample = 0; sample < position; ++sample)
            rowOf (sample, meter) = repeated.row;
    }

    static bool sameBits (float a, float b) noexcept
    {
        std::uint32_t x, y;
        std::memcpy (&x, &a, sizeof x);
        std::memcpy (&y, &b, sizeof y);
        return x == y;
    }

    Bands& rowOf (int sample, int meter) noexcept { return rows[(std::size_t) (sample * numMeters + meter)]; }

    std::array<Bands, (std::size_t) numMeters * capacity> rows {};
    struct RepeatedRow
    {
        bool active = false;
        Bands row {};
    };
    std::array<RepeatedRow, (std::size_t) numMeters> repeatedRows {};
    int position = 0;
};
