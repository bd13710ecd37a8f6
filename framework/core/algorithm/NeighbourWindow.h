#pragma once

/** The window of neighbouring bands whose levels a transient detector averages around each
    band: halfWidth bands either side, in a bank of bandCount bands, and the stretch of
    bands whose window lies whole inside the bank. When the two halves take every band
    (bandCount twice halfWidth) that stretch is the one middle band, and the window ends a
    band short on the right so that it holds bandCount bands. A pure value, for the
    per-block update on the audio thread. */
struct NeighbourWindow
{
    /** First and last neighbour, relative to the band. */
    int lowOffset = 0, highOffset = 0;
    /** The window's full width, 2 halfWidth + 1 bands (the bank may hold fewer). */
    int width = 1;
    /** The first band whose window lies whole inside the bank, and one past the last. */
    int firstBand = 0, endBand = 1;

    static constexpr NeighbourWindow of (int halfWidth, int bandCount) noexcept
    {
        NeighbourWindow w;
        w.lowOffset = -halfWidth;
        w.highOffset = halfWidth;
        w.width = 2 * halfWidth + 1;
        w.firstBand = halfWidth;
        w.endBand = bandCount - halfWidth;
        if (w.endBand == halfWidth)
        {
            w.endBand = halfWidth + 1;
            w.highOffset = halfWidth - 1;
        }
        return w;
    }

    /** The half width for a span of spanBands bands: half of it, or with adaptive on half
        of what is left once adaptivePercent (0 ... 100) of it is taken away, truncated. */
    static int halfWidthFor (int spanBands, bool adaptive, float adaptivePercent) noexcept
    {
        float span = (float) spanBands;
        if (adaptive)
            span *= 1.0f - adaptivePercent * 0.01f;
        return (int) (0.5f * span);
    }
};
