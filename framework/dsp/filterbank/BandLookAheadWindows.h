#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

/** Sliding-window maxima of N bands, held side by side. Band b's maximum is the largest of
    its last E values, where E is the window's length at that push.

    Every push keeps, for each level k, the maximum of the last 2^k values of every band
    (one row of N lanes per level, each level in a ring long enough for what reads it). The
    maximum of the last E values, 2^k <= E < 2^(k+1), is then the larger of two overlapping
    level-k maxima: the newest row and the row E - 2^k older. Nothing depends on the values,
    so every level and every band costs the same few lane operations per push, with no
    search and no branch on the data.

    A value, once pushed, stays in its band's window for as many pushes as the length the
    window had when the value came in; the window is the span from the oldest value still
    owed its place to the newest. So a longer window grows by one value per push once the
    values of the old length have left, and a shorter one narrows once every value that came
    in under the longer length has had its pushes. A look-ahead limiter that shortens its
    window and delays its input by as much more relies on this: the values already in the
    window still guard the samples they were computed for.
    A length of 0 acts as 1. A new window starts empty and grows to its length.

    The rows are zeroed when built, so every page is in memory before the audio thread first
    pushes. push() runs on the audio thread and never allocates. */
template <int N> class BandLookAheadWindows
{
public:
    /** capacity: the largest window length. Every window starts empty with its length at capacity. */
    explicit BandLookAheadWindows (std::uint32_t windowCapacity)
        : capacity (std::max (windowCapacity, 1u)), longest (capacity), topLevel (floorLog2 (capacity)),
          rows (std::make_unique<float[]> (levelOffset (topLevel + 1)))
    {
        for (int k = 0; k < maxLevels; ++k)
        {
            levelStart[(std::size_t) k] = levelOffset (k);
            levelMask[(std::size_t) k] = (1u << k) - 1;
        }
        requested.fill (capacity);
        for (auto& spans : lengthSpans)
            spans.length[0] = capacity;
        for (int b = 0; b < N; ++b)
            placeQuery ((std::size_t) b, 0);
        bandsChangingLength = N;
    }

    /** Band's window length W = min (capacity, n); see the class comment for how the window
        gets there. Setting the length it already has changes nothing. */
    void setWindowLength (int band, std::uint32_t n) noexcept
    {
        const auto b = (std::size_t) band;
        const std::uint32_t clamped = n < capacity ? n : capacity;
        if (clamped == requested[b])
            return;

        requested[b] = clamped;
        auto& spans = lengthSpans[b];
        const std::uint32_t w = std::clamp (clamped, 1u, longest);
        if (spans.firstPush[spans.count - 1] == pushes)
        {
            spans.length[spans.count - 1] = w;
        }
        else
        {
            if (spans.count == maxSpans)
                spans.mergeOldestTwo();
            spans.firstPush[spans.count] = pushes;
            spans.length[spans.count] = w;
            ++spans.count;
        }
        bandsChangingLength = N;
    }

    /** Sets the longest length the windows will be asked for (at most the capacity; longer
        requests are cut to it), so each push keeps only the levels those lengths read and
        only those levels are held: a look-ahead of a few milliseconds needs a small part
        of what the capacity would. When that changes the number of levels, the rows are
        allocated anew (zeroed) and every window starts empty again. Allocates:
        preparation only. */
    void setLongestWindow (std::uint32_t n)
    {
        longest = std::clamp (n, 1u, capacity);
        const int levels = floorLog2 (longest);
        if (levels == topLevel)
            return;

        topLevel = levels;
        rows = std::make_unique<float[]> (levelOffset (topLevel + 1));
        for (std::size_t b = 0; b < (std::size_t) N; ++b)
        {
            auto& spans = lengthSpans[b];
            spans.count = 1;
            spans.firstPush[0] = pushes;
            spans.length[0] = std::max (std::min (requested[b], longest), 1u);
            placeQuery (b, 0);
        }
        bandsChangingLength = N;
    }

    std::uint32_t getWindowLength (int band) const noexcept { return requested[(std::size_t) band]; }
    std::uint32_t getCapacity() const noexcept { return capacity; }

    /** Pushes in[b] as band b's newest value for every band (in holds N values), and writes
        the largest of each window to maxima[b] for the bands below numBands; the others are
        left alone. */
    void push (const float* in, float* maxima, int numBands) noexcept
    {
        const std::uint64_t t = pushes;
        float* table = rows.get();
        const auto row = (std::uint32_t) t;

        // This push's row of the level being formed, kept here until it is stored: level k
        // - 1's ring holds 2^(k - 1) rows, so the row 2^(k - 1) pushes older that level k's
        // newest row needs sits where level k - 1's newest row goes, and is read first.
        alignas (32) std::array<float, lanes> newest {};
        for (std::size_t lane = 0; lane < (std::size_t) N; ++lane)
            newest[lane] = in[lane];

        // Level k's newest row: the larger of level k - 1's newest row and its row
        // 2^(k - 1) pushes older.
        for (int k = 1; k <= topLevel; ++k)
        {
            const auto below = (std::size_t) k - 1;
            float* slot = table + levelStart[below] + (row & levelMask[below]) * lanes;
            // Written out as vectors of eight lanes (rows are whole vectors).
            for (std::size_t lane = 0; lane < lanes; lane += 8)
            {
                RowVector newer, older;
                std::memcpy (&newer, newest.data() + lane, sizeof (RowVector));
                std::memcpy (&older, slot + lane, sizeof (RowVector));
                std::memcpy (slot + lane, &newer, sizeof (RowVector));
                const RowVector larger = newer < older ? older : newer; // std::max, lane by lane
                std::memcpy (newest.data() + lane, &larger, sizeof (RowVector));
            }
        }
        std::copy (newest.begin(), newest.end(),
                   table + levelStart[(std::size_t) topLevel] + (row & levelMask[(std::size_t) topLevel]) * lanes);

        if (bandsChangingLength > 0)
            stepLengths (t);

        // Every lane reads its two rows; the bands left out keep what they had.
        alignas (32) std::array<float, (std::size_t) N> found;
        for (std::size_t lane = 0; lane < (std::size_t) N; ++lane)
        {
            const std::uint32_t mask = queryMask[lane];
            const float newer = table[queryBase[lane] + (row & mask) * (std::uint32_t) lanes];
            const float older = table[queryBase[lane] + ((row - queryLag[lane]) & mask) * (std::uint32_t) lanes];
            found[lane] = std::max (newer, older);
        }
        for (int b = 0; b < N; ++b)
            maxima[b] = b < numBands ? found[(std::size_t) b] : maxima[b];

        pushes = t + 1;
    }

private:
    static constexpr std::size_t lanes = ((std::size_t) N + 7) & ~(std::size_t) 7;
    typedef float RowVector __attribute__ ((vector_size (8 * sizeof (float))));

    static int floorLog2 (std::uint32_t n) noexcept
    {
        int k = 0;
        while ((n >> (k + 1)) != 0)
            ++k;
        return k;
    }

    // Level k's ring has 2^k rows: a query reads back fewer than 2^k pushes, and the row
    // 2^k pushes older that level k + 1 reads is taken before this push's row replaces
    // it. The rings of every level a block of pushes passes through are touched whole,
    // so they are kept no longer than that.
    static std::size_t levelOffset (int k) noexcept { return lanes * (((std::size_t) 1 << k) - 1); }

    static constexpr int maxSpans = 16;

    /** The lengths a band's window has had, each with the first push it applied to;
        the oldest still owed a place first. */
    struct LengthSpans
    {
        std::array<std::uint64_t, maxSpans> firstPush {};
        std::array<std::uint32_t, maxSpans> length {};
        int count = 1;

        // Out of room: the two oldest become one with the longer length, which keeps
        // every value at least as long as it was owed.
        void mergeOldestTwo() noexcept
        {
            length[1] = std::max (length[0], length[1]);
            firstPush[1] = firstPush[0];
            std::copy (firstPush.begin() + 1, firstPush.end(), firstPush.begin());
            std::copy (length.begin() + 1, length.end(), length.begin());
            --count;
        }
    };

    // Finds each band's window after push t; leaves the work out once every band's
    // window is the plain last-W span of one length.
    void stepLengths (std::uint64_t t) noexcept
    {
        int changing = 0;
        for (std::size_t b = 0; b < (std::size_t) N; ++b)
        {
            auto& spans = lengthSpans[b];
            if (spans.count == 1 && t + 1 > spans.firstPush[0] + spans.length[0])
                continue; // settled on an earlier push, where its rows were placed

            // Spans whose newest value has had its pushes are gone for good.
            int dead = 0;
            while (dead < spans.count - 1 && spans.firstPush[(std::size_t) dead + 1] - 1 + spans.length[(std::size_t) dead] <= t)
                ++dead;
            if (dead > 0)
            {
                std::copy (spans.firstPush.begin() + dead, spans.firstPush.end(), spans.firstPush.begin());
                std::copy (spans.length.begin() + dead, spans.length.end(), spans.length.begin());
                spans.count -= dead;
            }

            std::uint64_t first = t;
            for (int i = 0; i < spans.count; ++i)
            {
                const auto k = (std::size_t) i;
                const std::uint64_t last = i + 1 < spans.count ? spans.firstPush[k + 1] - 1 : t;
                const std::uint64_t owed = t + 1 >= spans.length[k] ? t + 1 - spans.length[k] : 0;
                const std::uint64_t oldest = std::max (spans.firstPush[k], owed);
                if (oldest <= last)
                    first = std::min (first, oldest);
            }
            placeQuery (b, (std::uint32_t) (t - first + 1));

            const bool settled = spans.count == 1 && t + 1 >= spans.firstPush[0] + spans.length[0];
            changing += settled ? 0 : 1;
        }
        bandsChangingLength = changing;
    }

    void placeQuery (std::size_t b, std::uint32_t windowLength) noexcept
    {
        const std::uint32_t e = std::max (windowLength, 1u);
        const int k = floorLog2 (e);
        queryBase[b] = (std::uint32_t) (levelOffset (k) + b);
        queryMask[b] = (1u << k) - 1;
        queryLag[b] = e - (1u << k);
    }

    static constexpr int maxLevels = 32;
    std::array<std::size_t, maxLevels> levelStart {};
    std::array<std::uint32_t, maxLevels> levelMask {};
    std::uint32_t capacity;
    std::uint32_t longest;
    int topLevel;
    std::unique_ptr<float[]> rows;
    std::uint64_t pushes = 0;
    int bandsChangingLength = 0;
    std::array<std::uint32_t, (std::size_t) N> requested {};
    std::array<LengthSpans, (std::size_t) N> lengthSpans {};
    alignas (32) std::array<std::uint32_t, (std::size_t) N> queryBase {};
    alignas (32) std::array<std::uint32_t, (std::size_t) N> queryMask {};
    alignas (32) std::array<std::uint32_t, (std::size_t) N> queryLag {};
};
