#pragma once

#include <juce_graphics/juce_graphics.h>

/** The small tools every page layout is written with. A layout is a pure function of
    the page size, the UI scale and a few measured text widths, so a test can pin it
    from a table without a window; the page only applies the rectangles it returns.

    Lengths are written in units at UI scale 1 and truncated on their own after
    scaling; a piece never takes more than what is left, so a page that is too small
    gives empty pieces, never negative ones. */
namespace PageLayout
{
using Rect = juce::Rectangle<int>;

/** A length in units at UI scale 1, scaled and truncated: Scaled k { s }; k (35). */
struct Scaled
{
    float scale = 1.0f;

    int operator() (float units) const noexcept { return static_cast<int> (units * scale); }
};

/** A horizontal run of pieces taken left to right from what is left of a span, all of
    one height and top edge. */
struct Row
{
    int x, right, y, height;

    /** The next piece, at most what is left of the span; the span shrinks by it. */
    Rect take (int width) noexcept;
    /** Leaves out a gap of at most what is left. */
    void skip (int width) noexcept { take (width); }
};

/** A span being cut from its start, along either axis: each piece is at most what is
    left, and the start moves past it. */
struct Cut
{
    int start, end;

    /** Cuts a piece and returns where it started. */
    int take (int amount) noexcept;
    juce::Range<int> piece (int amount) noexcept;
    /** Cuts up to, never beyond, the given position. */
    juce::Range<int> pieceTo (int target) noexcept { return piece (target - start); }
    /** What is left, never negative. */
    int left() const noexcept { return juce::jmax (0, end - start); }
};

/** The rectangle with its width and height raised to zero where they are negative. */
Rect nonNegative (int x, int y, int width, int height) noexcept;

/** The rectangle spanned by a horizontal and a vertical range. */
Rect box (juce::Range<int> xs, juce::Range<int> ys) noexcept;
} // namespace PageLayout
