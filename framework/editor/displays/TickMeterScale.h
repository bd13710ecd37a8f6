#pragma once

#include <array>

/** The tick meter's dB scale as pure functions: where its eight ticks lie (0, −1, −3,
    −6, −12, −24, −40 and −60 dB) in a meter of a given height, and where a level
    lands between them. Every tick and every level lies an even number of pixels below
    tick 0, so the two-pixel marks of the images line up with the bars. */
namespace TickMeterScale
{
constexpr int numTicks = 8;
using Ticks = std::array<int, numTicks>;

/** Tick positions for a meter height in pixels at a UI scale. The top margin above
    tick 0 holds the two value-label rows: 12 × 3.2 pixels per unit of UI scale. */
Ticks tickPositions (int height, float uiScale) noexcept;

struct Level
{
    int y;     ///< y of the bar's top edge; may lie below height for very low levels
    bool over; ///< the level was above 0 dB
};

/** The y of a level v (dB), piecewise linear between the ticks and reaching the bottom
    at −64 dB. */
Level levelToY (float levelDb, const Ticks& ticks, int height) noexcept;

/** The horizontal span of the "Peak" and "RMS" captions in a scale of the given
    width: clear of the scale's inner edge by a space's width (3 pixels per unit of UI
    scale, at least 2), so a caption never runs into the first column's value. */
struct Span
{
    int x;
    int width;
};
Span captionSpan (int scaleWidth, bool scaleOnLeft, float uiScale) noexcept;

/** The text of a held value label: one decimal, or "-∞" at or below −80 dB. */
const char* const minusInfinity = "-\xe2\x88\x9e";
} // namespace TickMeterScale
