/*
 * Turns a meter height and UI scale into tick rows, and a level into a row between them. The ticks
 * come first, since levelToY interpolates between the positions tickPositions returned and needs
 * the same height. No state is kept.
 */
#include "TickMeterScale.h"

#include <algorithm>
#include <cmath>

namespace TickMeterScale
{
Ticks tickPositions (int height, float uiScale) noexcept
{
    static constexpr int fortieths[numTicks - 1] = { 3, 7, 12, 19, 26, 33, 37 };
    const auto margin = 12.0f * uiScale * 3.2f;
    Ticks ticks {};
    ticks[0] = static_cast<int> (std::lround (margin));
    for (int i = 1; i < numTicks; ++i)
    {
        // At height 300 and scale 1 the margin is 38.4, so tick 0 is 38 and tick 1 is 38.4 + 3/40
        // of 261.6, cut to 58.
        auto t =
            static_cast<int> (margin + static_cast<float> (fortieths[i - 1]) * 0.025f * (static_cast<float> (height) - margin));
        if ((t - ticks[0]) % 2 != 0)
            ++t;
        ticks[static_cast<size_t> (i)] = t;
    }
    return ticks;
}

Level levelToY (float v, const Ticks& t, int height) noexcept
{
    struct Segment
    {
        float topDb; // the segment covers levels from topDb down to bottomDb
        float bottomDb;
    };
    static constexpr Segment segments[numTicks] = { { 0, -1 },    { -1, -3 },   { -3, -6 },   { -6, -12 },
                                                    { -12, -24 }, { -24, -40 }, { -40, -60 }, { -60, -64 } };

    // Levels below -60 dB stay in the last segment, so they extrapolate past the bottom.
    int segment = numTicks - 1;
    if (v >= -1.0f)
        segment = 0;
    else
        for (int i = 1; i < numTicks; ++i)
            if (v >= segments[i].bottomDb)
            {
                segment = i;
                break;
            }

    const auto& s = segments[segment];
    const auto start = t[static_cast<size_t> (segment)];
    const auto end = segment + 1 < numTicks ? t[static_cast<size_t> (segment + 1)] : height;
    const auto fraction = (s.topDb - v) / (s.topDb - s.bottomDb);
    auto d = static_cast<int> (static_cast<float> (end - start) * fraction);
    // Odd offsets move one pixel away from zero: with ticks at 116 and 162, -9 dB gives 23, then
    // 24, so y is 140.
    d += d % 2;
    return { start + d, d < 0 };
}

Span captionSpan (int scaleWidth, bool scaleOnLeft, float uiScale) noexcept
{
    const auto gap = std::max (2, static_cast<int> (std::lround (3.0f * uiScale)));
    const auto width = std::max (scaleWidth - gap, 0);
    return { scaleOnLeft ? 0 : scaleWidth - width, width };
}
} // namespace TickMeterScale
