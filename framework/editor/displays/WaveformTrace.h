#pragma once

#include "SkewedLevelScale.h"

#include <core/meters/DisplayChannelMutableBase.h>

#include <cstdint>
#include <vector>

/** The geometry of one waveform trace: a band at least one pixel thick through the
    midpoints of a channel's whole ring, oldest entry at the left, as triangle pairs.
    Coordinates have y growing upwards from 0 (OpenGL); software drawing flips them. */
namespace WaveformTrace
{
enum FillMode
{
    line = 0,
    fillToTop = 1,
    fillFromBottom = 2
};

/** Which value of each history entry's (minimum, maximum) pair a trace plots. */
enum Reading
{
    mean = 0,
    maximum = 1
};

/** The largest ring a trace can draw: its vertices are indexed with 16 bits and
    every entry needs two. */
constexpr int maxEntries = 32767;

/** The vertical offset of trace i of n when traces are spread: its 0 dB line moves to
    (i + 1) / (n + 1) of the height. 0 without spread. */
float spreadOffset (int index, int count, bool spread, const SkewedLevelScale& scale) noexcept;

/** Fills vertices (2 × (entries + 1) points, x then y) and indices (6 × entries) for
    the channel read from its write index, in an area of width × height, plotting the
    reading of each entry as a band thickness pixels thick (at least one). The lists
    must already have their sizes; nothing is allocated. */
void build (const DisplayChannelMutableBase& channel, const SkewedLevelScale& scale, float offset, int fillMode, float width,
            float height, std::vector<float>& vertices, std::vector<uint16_t>& indices, Reading reading = mean,
            float thickness = 1.0f) noexcept;
} // namespace WaveformTrace
