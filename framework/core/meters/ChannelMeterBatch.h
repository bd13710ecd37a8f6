#pragma once

#include <array>
#include <cstddef>

/** Meter values of single display channels collected sample by sample and handed over
    in runs, so a channel takes a run with DisplayChannelBase::pushValues rather than
    one pushValue per sample. numChannels channels, each valuesPerSample values a sample
    (pushed in slot order), kept one channel's run after another. Every channel sees the
    same values in the same order as pushed one by one; the display only learns of them
    at the hand-over, which the owner makes when the batch is full and at the end of
    every block. Audio thread; nothing here allocates. */
template <int numChannels, int valuesPerSample = 1, int capacity = 64> class ChannelMeterBatch
{
public:
    /** Sets value slot of channel for the sample under way. */
    void set (int channel, float value, int slot = 0) noexcept
    {
        values[((std::size_t) channel * capacity + (std::size_t) position) * valuesPerSample + (std::size_t) slot] = value;
    }

    /** Ends the sample; true when the batch is full and must be handed over. */
    bool endSample() noexcept { return ++position == capacity; }

    /** The values of channel's run so far, in push order, for finishing in place before
        the hand-over. */
    float* run (int channel) noexcept { return &values[(std::size_t) channel * capacity * valuesPerSample]; }
    int runLength() const noexcept { return position * valuesPerSample; }

    /** Hands channel's run to display (any DisplayChannelBase). */
    template <typename Display> void handOver (int channel, Display& display) noexcept
    {
        display.pushValues (run (channel), runLength());
    }

    /** Empties the batch once every channel's run is handed over. */
    void clear() noexcept { position = 0; }

private:
    std::array<float, (std::size_t) numChannels * capacity * valuesPerSample> values {};
    int position = 0;
};
