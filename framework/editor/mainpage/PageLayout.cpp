/*
 * Implements the cutting tools of the page layouts: Row and Cut move their own start forward with
 * each piece, so the order of the calls is the order of the pieces.
 */
#include "PageLayout.h"

#include <algorithm>

namespace PageLayout
{
Rect Row::take (int width) noexcept
{
    // With x at 90 and right at 100, a request for 25 gives 10, and later requests give empty
    // pieces at 100.
    const auto w = std::clamp (width, 0, std::max (0, right - x));
    const Rect piece (x, y, w, std::max (0, height));
    x += w;
    return piece;
}

int Cut::take (int amount) noexcept
{
    const auto taken = juce::jlimit (0, left(), amount);
    const auto from = start;
    start += taken;
    return from;
}

juce::Range<int> Cut::piece (int amount) noexcept
{
    // take has to run first: it moves start, which is then the piece's end.
    const auto from = take (amount);
    return { from, start };
}

Rect nonNegative (int x, int y, int width, int height) noexcept
{
    return { x, y, std::max (0, width), std::max (0, height) };
}

Rect box (juce::Range<int> xs, juce::Range<int> ys) noexcept
{
    return { xs.getStart(), ys.getStart(), xs.getLength(), ys.getLength() };
}
} // namespace PageLayout
