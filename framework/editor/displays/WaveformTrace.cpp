/*
 * Converts a channel's ring into a strip of quads, two triangles per entry, in buffers the caller
 * has sized. spreadOffset supplies the shift that build adds to each scaled level before
 * multiplying by the height. Neither function keeps state.
 */
#include "WaveformTrace.h"

#include <algorithm>

namespace WaveformTrace
{
float spreadOffset (int index, int count, bool spread, const SkewedLevelScale& scale) noexcept
{
    if (! spread || count <= 0)
        return 0.0f;
    const auto zeroDb = scale.position (0.0f);
    // Subtracting the scale's own 0 dB position makes build's sum land on the wanted fraction: the
    // first of three traces gets its 0 dB line at 1/4.
    return static_cast<float> (index + 1) / static_cast<float> (count + 1) - zeroDb;
}

void build (const DisplayChannelMutableBase& channel, const SkewedLevelScale& scale, float offset, int fillMode, float width,
            float height, std::vector<float>& vertices, std::vector<uint16_t>& indices, Reading reading, float thickness) noexcept
{
    const auto band = std::max (thickness, 1.0f);
    const auto n = channel.getLength();
    // Buffers that are too small are left untouched, so nothing is written out of bounds.
    if (vertices.size() < static_cast<size_t> (4 * (n + 1)) || indices.size() < static_cast<size_t> (6 * n))
        return;
    const auto step = n > 0 ? width / static_cast<float> (n) : 0.0f;
    const auto start = channel.getWriteIndex();
    float previousA = 0.0f, previousB = 0.0f, lower = 0.0f, upper = 0.0f;

    for (int j = 0; j < n; ++j)
    {
        const auto entry = channel.readEntry (start + j);
        const auto value = reading == maximum ? std::max (entry.minimum, entry.maximum) : (entry.minimum + entry.maximum) * 0.5f;
        const auto y = (scale.position (value) + offset) * height;
        const auto a = y + 1.0f, b = a + band;
        if (j == 0)
            previousA = a, previousB = b;
        // Each column covers the previous band as well as its own, which joins jumps: bands 11 to
        // 12 and then 41 to 42 give 11 to 42.
        lower = std::max (std::min (a, previousA), 0.0f);
        upper = std::min (std::max (b, previousB), height);
        previousA = a;
        previousB = b;
        if (fillMode == fillToTop)
            upper = height;
        else if (fillMode == fillFromBottom)
            lower = 0.0f;

        const auto x = static_cast<float> (j) * step;
        auto* v = vertices.data() + 4 * j;
        v[0] = x, v[1] = lower, v[2] = x, v[3] = upper;
        auto* i = indices.data() + 6 * j;
        // At the maximum of 32767 entries the highest index is 2 * 32766 + 3 = 65535, the last
        // that fits.
        const auto base = static_cast<uint16_t> (2 * j);
        i[0] = base, i[1] = static_cast<uint16_t> (base + 1), i[2] = static_cast<uint16_t> (base + 2);
        i[3] = static_cast<uint16_t> (base + 1), i[4] = static_cast<uint16_t> (base + 2), i[5] = static_cast<uint16_t> (base + 3);
    }

    // The last quad needs a right-hand side, so the final edges are repeated at the full width.
    auto* closing = vertices.data() + 4 * n;
    closing[0] = static_cast<float> (n) * step, closing[1] = lower, closing[2] = closing[0], closing[3] = upper;
}
} // namespace WaveformTrace
