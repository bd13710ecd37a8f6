#pragma once

#include "AlignedBuffer.h"
#include "CpuTargetClones.h"
#include "FloatView.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

/** The filter bank's band outputs read a tile at a time: every tileLength samples the next
    tileLength read positions of all blocks of both frames being read (C lanes × N bands,
    lane-major) are summed and transposed into rows, and each sample then copies its row
    out through a mask of the outputs in use.

    A frame changes slot only at read position 0 and the slots it reads are never written
    while it reads them, so the tile holds exactly what reading the blocks sample by sample
    would give. Audio thread, except allocate() and release(). */
template <int C, int N> class BandReadTile
{
public:
    static constexpr int tileLength = 8;
    // The columns are padded to whole tiles.
    static constexpr int paddedColumns = (C * N + tileLength - 1) / tileLength * tileLength;

    /** A zero block of `floats` floats, which columns of bands a slot does not hold read. */
    void allocate (std::size_t floats) { zeroBlock.allocate (floats); }
    void release() noexcept { zeroBlock.release(); }

    /** What a block a frame does not hold reads: zeros, or null before allocate(). */
    const float* zero() const noexcept { return zeroBlock.get(); }

    /** Empties the tile: the next read loads it, and reads zeros till then. */
    void reset() noexcept
    {
        stale = false;
        for (auto& row : rows)
            row.fill (0.0f);
    }

    /** The next read loads the tile again: the outputs were written some other way. */
    void markStale() noexcept { stale = true; }

    /** Points frame j's columns at the blocks of one slot, band after band of each lane
        (lane c's blocks start laneStride views after lane c − 1's), and at the zero block
        for the bands the slot does not hold (the first `valid` bands and those of `split`
        are held), for lanes at or above lanesHeld and for the padding. */
    void pointColumns (int j, const FloatView* blocks, std::size_t laneStride, int lanesHeld, int valid,
                       std::uint32_t split) noexcept
    {
        const float** column = frameColumns[(std::size_t) j].data();
        for (int c = 0; c < C; ++c)
        {
            const FloatView* lane = blocks + (std::size_t) c * laneStride;
            for (int k = 0; k < N; ++k)
            {
                const bool held = k < valid || ((split >> k) & 1u) != 0;
                *column++ = held && c < lanesHeld ? lane[k].get() : zeroBlock.get();
            }
        }
        for (int padding = C * N; padding < paddedColumns; ++padding)
            *column++ = zeroBlock.get();
    }

    /** The block frame j's column (c × N + k) reads. */
    const float* column (int j, std::size_t index) const noexcept { return frameColumns[(std::size_t) j][index]; }

    /** The band outputs of read position readPosition (frame 1's; frame 0 reads hopSize
        earlier in a frame of fftSize points), lane-major, for the first `lanes` lanes and
        `bands` bands (the others +0), scaled by gain. Built for AVX2 too, for the copy
        through the mask. */
    ORVANE_AVX2_CLONES void read (int readPosition, int fftSize, int hopSize, int lanes, int bands, float gain,
                                  float* output) noexcept
    {
        const int row = readPosition & (tileLength - 1);
        // The tile holds the lanes in use when it was loaded; more lanes need it again.
        if (row == 0 || stale || lanes > loadedLanes)
        {
            load (readPosition - row, fftSize, hopSize, lanes);
            stale = false;
        }

        if (lanes != maskLanes || bands != maskBands)
            updateMask (lanes, bands);

        // Copied through the mask, so that the bands and lanes out of use come out as +0
        // in the same pass.
        const float* values = rows[(std::size_t) row].data();
        for (int i = 0; i < C * N; ++i)
        {
            uint32_t bits;
            std::memcpy (&bits, values + i, sizeof (bits));
            bits &= mask[(std::size_t) i];
            std::memcpy (output + i, &bits, sizeof (bits));
        }

        // Outside fades the gain is exactly 1, which would change nothing.
        if (gain != 1.0f)
            for (int i = 0; i < C * N; ++i)
                output[i] *= gain;
    }

private:
    typedef float TileVector __attribute__ ((vector_size (tileLength * sizeof (float))));

    /** All ones for the outputs of the first `lanes` lanes' first `bands` bands, zero elsewhere. */
    void updateMask (int lanes, int bands) noexcept
    {
        for (int c = 0; c < C; ++c)
            for (int k = 0; k < N; ++k)
                mask[(std::size_t) (c * N + k)] = c < lanes && k < bands ? ~0u : 0u;
        maskLanes = lanes;
        maskBands = bands;
    }

    /** Fills the rows with the block values of read positions readPosition … + tileLength − 1
        (frame 1; frame 0 reads hopSize earlier): row t, column c × N + k holds
        (0 + frame 0's value) + frame 1's value, where a frame whose slot does not hold
        band k reads the zero block; the same sum, in the same order, as adding the frames
        one by one. The frames are added a column at a time (tileLength positions in one
        vector), then every tileLength columns are transposed into the rows. Only the
        columns of the first lanes lanes are loaded (to whole tiles): the mask silences the
        others, and a mono or stereo owner of a four-lane bank would otherwise pay for four.
        Built for AVX2 too, where a column of the tile is one register rather than two. */
    ORVANE_AVX2_CLONES void load (int readPosition, int fftSize, int hopSize, int lanes) noexcept
    {
        const int positionMask = fftSize - 1;
        const auto position0 = (std::size_t) ((readPosition + fftSize - hopSize) & positionMask);
        const auto position1 = (std::size_t) readPosition;
        const float* const* columns0 = frameColumns[0].data();
        const float* const* columns1 = frameColumns[1].data();

        // Named vectors rather than arrays, so that they stay in registers.
        TileVector c0, c1, c2, c3, c4, c5, c6, c7;
        const auto load = [&] (TileVector& column, int i) noexcept {
            TileVector frame0, frame1;
            std::memcpy (&frame0, columns0[i] + position0, sizeof (TileVector));
            std::memcpy (&frame1, columns1[i] + position1, sizeof (TileVector));
            column = (0.0f + frame0) + frame1;
        };
        const auto store = [&] (const TileVector& row, int t, int group) noexcept {
            std::memcpy (rows[(std::size_t) t].data() + group, &row, sizeof (TileVector));
        };

        const int columns = std::min (paddedColumns, (lanes * N + tileLength - 1) / tileLength * tileLength);
        loadedLanes = lanes;
        for (int group = 0; group < columns; group += tileLength)
        {
            load (c0, group);
            load (c1, group + 1);
            load (c2, group + 2);
            load (c3, group + 3);
            load (c4, group + 4);
            load (c5, group + 5);
            load (c6, group + 6);
            load (c7, group + 7);
            transpose (c0, c1, c2, c3, c4, c5, c6, c7);
            store (c0, 0, group);
            store (c1, 1, group);
            store (c2, 2, group);
            store (c3, 3, group);
            store (c4, 4, group);
            store (c5, 5, group);
            store (c6, 6, group);
            store (c7, 7, group);
        }
    }

    /** Transposes eight vectors of eight floats in place: afterwards element i of vt is
        what element t of vi was. Pairs within each half, then quads, then the halves. */
    static void transpose (TileVector& v0, TileVector& v1, TileVector& v2, TileVector& v3, TileVector& v4, TileVector& v5,
                           TileVector& v6, TileVector& v7) noexcept
    {
        static_assert (tileLength == 8, "an eight by eight transpose");
        const TileVector p0 = __builtin_shufflevector (v0, v1, 0, 8, 1, 9, 4, 12, 5, 13);
        const TileVector p1 = __builtin_shufflevector (v0, v1, 2, 10, 3, 11, 6, 14, 7, 15);
        const TileVector p2 = __builtin_shufflevector (v2, v3, 0, 8, 1, 9, 4, 12, 5, 13);
        const TileVector p3 = __builtin_shufflevector (v2, v3, 2, 10, 3, 11, 6, 14, 7, 15);
        const TileVector p4 = __builtin_shufflevector (v4, v5, 0, 8, 1, 9, 4, 12, 5, 13);
        const TileVector p5 = __builtin_shufflevector (v4, v5, 2, 10, 3, 11, 6, 14, 7, 15);
        const TileVector p6 = __builtin_shufflevector (v6, v7, 0, 8, 1, 9, 4, 12, 5, 13);
        const TileVector p7 = __builtin_shufflevector (v6, v7, 2, 10, 3, 11, 6, 14, 7, 15);

        const TileVector q0 = __builtin_shufflevector (p0, p2, 0, 1, 8, 9, 4, 5, 12, 13);
        const TileVector q1 = __builtin_shufflevector (p0, p2, 2, 3, 10, 11, 6, 7, 14, 15);
        const TileVector q2 = __builtin_shufflevector (p1, p3, 0, 1, 8, 9, 4, 5, 12, 13);
        const TileVector q3 = __builtin_shufflevector (p1, p3, 2, 3, 10, 11, 6, 7, 14, 15);
        const TileVector q4 = __builtin_shufflevector (p4, p6, 0, 1, 8, 9, 4, 5, 12, 13);
        const TileVector q5 = __builtin_shufflevector (p4, p6, 2, 3, 10, 11, 6, 7, 14, 15);
        const TileVector q6 = __builtin_shufflevector (p5, p7, 0, 1, 8, 9, 4, 5, 12, 13);
        const TileVector q7 = __builtin_shufflevector (p5, p7, 2, 3, 10, 11, 6, 7, 14, 15);

        v0 = __builtin_shufflevector (q0, q4, 0, 1, 2, 3, 8, 9, 10, 11);
        v1 = __builtin_shufflevector (q1, q5, 0, 1, 2, 3, 8, 9, 10, 11);
        v2 = __builtin_shufflevector (q2, q6, 0, 1, 2, 3, 8, 9, 10, 11);
        v3 = __builtin_shufflevector (q3, q7, 0, 1, 2, 3, 8, 9, 10, 11);
        v4 = __builtin_shufflevector (q0, q4, 4, 5, 6, 7, 12, 13, 14, 15);
        v5 = __builtin_shufflevector (q1, q5, 4, 5, 6, 7, 12, 13, 14, 15);
        v6 = __builtin_shufflevector (q2, q6, 4, 5, 6, 7, 12, 13, 14, 15);
        v7 = __builtin_shufflevector (q3, q7, 4, 5, 6, 7, 12, 13, 14, 15);
    }

    // The band outputs of the current tile of read positions, lane-major.
    alignas (32) std::array<std::array<float, (std::size_t) paddedColumns>, (std::size_t) tileLength> rows {};
    // Which outputs read() passes on, for maskLanes lanes and maskBands bands.
    alignas (32) std::array<uint32_t, (std::size_t) (C* N)> mask {};
    int maskLanes = -1;
    int maskBands = -1;
    // Per frame, the start of the block each column reads (see pointColumns()).
    std::array<std::array<const float*, (std::size_t) paddedColumns>, 2> frameColumns {};
    AlignedBuffer zeroBlock;
    bool stale = false;
    // Lanes whose columns the tile holds (see load()).
    int loadedLanes = 0;
};
