#pragma once

#include "core/meters/DisplayChannelMutableBase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/** The operations of a meter display channel, over the concrete class T that
    supplies convertValue (resolved statically: no virtual call per value).

    Writer operations (pushValue, reset, restartEntry) run on one thread at a time:
    the audio thread, or the host's thread while audio is stopped. setLength
    allocates and runs before any display reads the channel.
*/
template <typename T> class DisplayChannelBase : public DisplayChannelMutableBase
{
public:
    /** Resizes the ring to newLength entries (a power of two), wraps a write index
        that lies beyond the new end to 0 and clears the channel. Allocates: never on
        the audio thread, never while displays read. */
    void setLength (int newLength)
    {
        newLength = std::max (newLength, 1);
        // Every entry is rewritten by the reset below, so nothing needs copying.
        auto fresh = std::make_unique<AtomicEntry[]> ((size_t) newLength);
        ringEntries = std::move (fresh);
        length = newLength;
        if (writeIndex.load (std::memory_order_relaxed) >= newLength)
            writeIndex.store (0, std::memory_order_release);
        reset();
    }

    /** Fills every entry with the converted reset value and restarts the entry under
        way; the write index keeps its place so readers stay consistent. */
    void reset() noexcept { reset (resetValue); }

    /** As reset(), with v in place of the channel's reset value (which is kept). */
    void reset (float v) noexcept
    {
        const float c = self().convertValue (v);
        for (int i = 0; i < length; ++i)
            storeEntry (i, c, c);
        runningMin = runningMax = v;
        countdown = 0;
    }

    /** Sets how many values one entry summarises (below 1 acts as 1) and clears. */
    void setSamplesPerEntry (int n) noexcept
    {
        samplesPerEntry = n;
        reset();
    }

    /** Restarts the entry under way at the reset value; ring and index stay. */
    void restartEntry() noexcept { runningMin = runningMax = resetValue; }

    /** Adds one value. Audio thread: no allocation, no lock. The value that
        completes an entry opens the next one rather than joining it. */
    void pushValue (float x) noexcept
    {
        const int32_t old = countdown;
        countdown = old - 1;

        if (old > 1)
        {
            runningMin = std::min (runningMin, x);
            runningMax = std::max (runningMax, x);
            return;
        }

        const float a = self().convertValue (runningMin);
        const float b = self().convertValue (runningMax);
        const int index = writeIndex.load (std::memory_order_relaxed);
        storeEntry (index, std::min (a, b), std::max (a, b));
        writeIndex.store ((index + 1) & (length - 1), std::memory_order_release);
        countdown = std::max (samplesPerEntry, 1);
        runningMin = runningMax = x;
    }

    /** pushValue for count values in turn. The values that only join the entry under
        way run in one tight loop, so a caller that collects a meter's values over many
        samples hands them over at a fraction of the per-value cost. */
    void pushValues (const float* x, int count) noexcept
    {
        int i = 0;
        while (i < count)
        {
            if (countdown > 1)
            {
                const int run = std::min (countdown - 1, count - i);
                joinRun (x + i, run);
                countdown -= run;
                i += run;
            }
            else
            {
                pushValue (x[i++]);
            }
        }
    }

    /** pushValue for x, count times in a row: a run that only joins the entry under way
        folds x in once, since repeating a value leaves the same minimum and maximum. */
    void pushRepeated (float x, int count) noexcept
    {
        while (count > 0)
        {
            if (countdown > 1)
            {
                const int run = std::min (countdown - 1, count);
                joinRun (&x, 1);
                countdown -= run;
                count -= run;
            }
            else
            {
                pushValue (x);
                --count;
            }
        }
    }

    /** pushValues for the channels of a group whose values arrive as rows: row r holds
        channel c's r-th value at rows[r * rowStride + c], for channels 0 … count − 1
        (count <= lanes). Every channel ends as with pushValues of its own column. While
        no channel of the group completes an entry, whole rows fold into the running
        minima and maxima lane by lane, lanes channels at a time in one vector loop;
        rows that complete an entry go through pushValue channel by channel. A rowStride
        of 0 repeats one row numRows times; a run of it then folds in once, which leaves
        the same minima and maxima. */
    template <int lanes, typename Channels>
    static void pushRows (Channels& channels, int count, const float* rows, int rowStride, int numRows) noexcept
    {
        count = std::clamp (count, 0, lanes);
        int r = 0;
        while (r < numRows)
        {
            int run = numRows - r;
            for (int c = 0; c < count; ++c)
                run = std::min (run, channels[(size_t) c].countdown - 1);

            if (run < 1)
            {
                for (int c = 0; c < count; ++c)
                    channels[(size_t) c].pushValue (rows[(size_t) r * (size_t) rowStride + (size_t) c]);
                ++r;
                continue;
            }

            float low[lanes], high[lanes];
            for (int c = 0; c < lanes; ++c)
            {
                const bool used = c < count;
                low[c] = used ? channels[(size_t) c].runningMin : 0.0f;
                high[c] = used ? channels[(size_t) c].runningMax : 0.0f;
            }
            const int foldedRows = rowStride == 0 ? 1 : run;
            for (int k = r; k < r + foldedRows; ++k)
            {
                const float* row = rows + (size_t) k * (size_t) rowStride;
                // As std::min (low, x) and std::max (high, x): a NaN never enters.
                for (int c = 0; c < lanes; ++c)
                {
                    low[c] = row[c] < low[c] ? row[c] : low[c];
                    high[c] = high[c] < row[c] ? row[c] : high[c];
                }
            }
            for (int c = 0; c < count; ++c)
            {
                auto& channel = channels[(size_t) c];
                channel.runningMin = low[c];
                channel.runningMax = high[c];
                channel.countdown -= run;
            }
            r += run;
        }
    }

private:
    /** Folds n values into the running minimum and maximum. Every lane starts from the
        running values and takes a value only when it is strictly smaller (larger), as
        std::min (std::max) with the value second does, so a NaN never enters and the
        result is that of the one-by-one fold (up to the sign of a zero, which the
        displays' conversions ignore). */
    void joinRun (const float* x, int n) noexcept
    {
        float low = runningMin, high = runningMax;
        int j = 0;
#if defined(__SSE2__)
        if (n >= 8)
        {
            __m128 lows = _mm_set1_ps (low), highs = _mm_set1_ps (high);
            for (; j + 4 <= n; j += 4)
            {
                const __m128 v = _mm_loadu_ps (x + j);
                lows = _mm_min_ps (v, lows);
                highs = _mm_max_ps (v, highs);
            }
            alignas (16) float l[4], h[4];
            _mm_store_ps (l, lows);
            _mm_store_ps (h, highs);
            for (int k = 0; k < 4; ++k)
            {
                low = std::min (low, l[k]);
                high = std::max (high, h[k]);
            }
        }
#endif
        for (; j < n; ++j)
        {
            low = std::min (low, x[j]);
            high = std::max (high, x[j]);
        }
        runningMin = low;
        runningMax = high;
    }

protected:
    DisplayChannelBase (int valuesPerEntry, float valueToResetTo) noexcept
        : DisplayChannelMutableBase (valuesPerEntry, valueToResetTo)
    {
    }

private:
    const T& self() const noexcept
    {
        return static_cast<const T&> (*this);
    }
};

/** A display channel that stores values as pushed (gain curves, raw levels). */
class DisplayChannel : public DisplayChannelBase<DisplayChannel>
{
public:
    /** ringLength must be a power of two; valuesPerEntry >= 1. Allocates. */
    DisplayChannel (int ringLength, int valuesPerEntry, float valueToResetTo)
        : DisplayChannelBase (valuesPerEntry, valueToResetTo)
    {
        setLength (ringLength);
    }

    float convertValue (float x) const noexcept { return x; }
};

/** A display channel that stores decibels of the pushed magnitudes, with a floor of
    -144 dB for anything at or below the silence threshold (zero and NaN included). */
class DisplayChannelDB : public DisplayChannelBase<DisplayChannelDB>
{
public:
    static constexpr float floorDb = -144.0f;

    /** ringLength must be a power of two; valuesPerEntry >= 1. Allocates. The
        defaults are those of a per-channel level meter. */
    explicit DisplayChannelDB (int ringLength = 32, int valuesPerEntry = 1, float valueToResetTo = 0.0f)
        : DisplayChannelBase (valuesPerEntry, valueToResetTo)
    {
        setLength (ringLength);
    }

    /** 20 log10 |x| above the threshold, else -144. */
    float convertValue (float x) const noexcept
    {
        const float magnitude = std::abs (x);
        return magnitude > silenceThreshold ? 20.0f * std::log10 (magnitude) : floorDb;
    }

    /** Amplitude of -144 dB. */
    const float silenceThreshold = 6.3095762e-8f;
};

namespace display_channel_detail
{
template <typename Channel, size_t... I>
std::array<Channel, sizeof...(I)> makeChannels (std::index_sequence<I...>, int ringLength, int valuesPerEntry,
                                                float valueToResetTo)
{
    return { { ((void) I, Channel (ringLength, valuesPerEntry, valueToResetTo))... } };
}
} // namespace display_channel_detail

/** Count channels of one configuration, for a member array of per-band or per-lane
    meters (channels can be neither copied nor moved). Allocates. */
template <typename Channel, size_t Count>
std::array<Channel, Count> makeDisplayChannels (int ringLength, int valuesPerEntry, float valueToResetTo)
{
    return display_channel_detail::makeChannels<Channel> (std::make_index_sequence<Count>(), ringLength, valuesPerEntry,
                                                          valueToResetTo);
}
