/*
 * Computes every rectangle of the gain page from its size, scale and measured text widths, without
 * touching a component. The header is filled from the left with the title group and meter
 * switches, then from the right edge inward, both sides drawing on one remaining width. The band
 * rows, gain strip and display then share the height left below. Nearly every length is capped by
 * what remains, so later items shrink first when space runs out.
 */
#include "IntegratedGainPageLayout.h"

#include <gui/WidgetDrawing.h>

#include <cmath>

namespace IntegratedGainPageLayout
{
namespace
{
// The cast drops the fraction: 18 units at scale 1.25 give 22.5 and so 22 pixels.
int sc (float units, float s) noexcept
{
    return static_cast<int> (units * s);
}

/** Knob bounds grown by the knob's frame margin; a side below one pixel becomes none. */
juce::Rectangle<int> grownKnob (int x, int y, int w, int h, int margin) noexcept
{
    // The margin is added on both sides: a 75-pixel width with margin 1 becomes 77, starting one
    // pixel further left.
    const auto gw = w + 2 * margin, gh = h + 2 * margin;
    return { x - margin, y - margin, gw < 1 ? 0 : gw, gh < 1 ? 0 : gh };
}
} // namespace

int insertButtonSize (float s) noexcept
{
    // Rounds once, after scaling: scale 1 gives 13.25 and so 13, scale 1.5 gives 19.625 and so 19.
    return static_cast<int> (12.75f * s + 0.5f);
}

Layout layout (const Inputs& in)
{
    Layout out;
    const auto W = in.width, H = in.height;
    const auto s = in.scale;

    // Header.
    const auto tw = in.titleTextWidth;
    const auto x0 = juce::jmin (W, sc (25.0f, s));
    const auto y0 = juce::jmin (H, sc (20.0f, s));
    // Width between the two side margins: 950 for a 1000-pixel page at scale 1. On a 30-pixel page
    // the left margin takes 25, the right one the last 5, and the result is 0 rather than
    // negative.
    const auto cw = (W - x0) - juce::jmin (W - x0, sc (25.0f, s));
    // Room for the title, a gap of 5 units and a count box of 75, hence 80 plus the text.
    const auto lw = juce::jmin (cw, static_cast<int> (80.0f * s + static_cast<float> (tw)));
    const auto titleW = juce::jmin (lw, tw);
    // Both rows of header buttons are never shorter than a face that keeps the smallest
    // text a pixel clear of its brackets, with the gap between them.
    const auto face = WidgetDrawing::minimumFramedFaceHeight;
    // At scale 1, with a face of at most 18, the height is 41: two rows of 18 and a gap of 5.
    const auto hh = juce::jmin (H - y0, juce::jmax (sc (41.0f, s), 2 * face + sc (5.0f, s)));
    const auto rh = juce::jmin (hh, juce::jmax (sc (18.0f, s), face));
    out.title = { x0, y0, titleW, rh };

    const auto g = sc (5.0f, s);
    const auto g1 = juce::jmin (lw - titleW, g);
    out.countBox = { x0 + titleW + g1, y0, juce::jmin (lw - titleW - g1, sc (75.0f, s)), rh };

    const auto b0 = hh - rh;
    const auto e = juce::jmin (b0, g);
    const auto y1 = y0 + rh + e;
    const auto bh = b0 - e;
    // The halved width is truncated and CUSTOM takes the rest: a group of 180 at scale 1 gives 87
    // and 88 around the gap of 5.
    const auto mw = juce::jmin (lw, static_cast<int> ((static_cast<float> (lw) - 5.0f * s) * 0.5f));
    out.melButton = { x0, y1, mw, bh };
    const auto g2 = juce::jmin (lw - mw, g);
    out.customButton = { x0 + mw + g2, y1, lw - mw - g2, bh };

    const auto sep = sc (15.0f, s);
    const auto rest = cw - lw;
    const auto g3 = juce::jmin (rest, sep);
    // Header width still free to the right of the title group; L below is where it starts.
    auto J = rest - g3;
    const auto k1 = juce::jmin (J, 1);
    out.separator1 = { x0 + lw + g3, y0, k1, hh };
    const auto g4 = juce::jmin (J - k1, sep);
    const auto L = x0 + lw + g3 + k1 + g4;
    J -= k1 + g4;

    // The band meter switches, input above output, their captions beside them.
    const auto M = juce::jmin (hh, static_cast<int> (static_cast<float> (hh) - 39.0f * s));
    const auto tick = sc (17.0f, s);
    const auto twIn = in.inputMetersTextWidth, twOut = in.outputMetersTextWidth;
    const auto mW = juce::jmin (J, static_cast<int> (static_cast<float> (juce::jmax (twIn, twOut)) + 22.0f * s));
    const auto P = juce::jmin (mW, tick);
    const auto Q = juce::jmin (hh - M, tick);
    out.inputMetersToggle = { L, y0 + M, P, Q };
    out.inputMetersLabel = { L + P, y0 + M, juce::jmin (mW - P, twIn), Q };

    const auto R = hh - M - Q;
    // The gap is one pixel more than 5 units, and the lower switch gets what remains: 41 - 2 - 17
    // - 6 = 16 at scale 1.
    const auto S = juce::jmin (R, static_cast<int> (5.0f * s + 1.0f));
    const auto y2 = y0 + M + Q + S;
    const auto xo = L + juce::jmin (mW, 0);
    const auto U = juce::jmax (mW, 0);
    const auto V = juce::jmin (U, tick);
    out.outputMetersToggle = { xo, y2, V, R - S };
    const auto U2 = U - V;
    out.outputMetersLabel = { xo + V + juce::jmin (U2, 0), y2, juce::jmin (juce::jmax (U2, 0), twOut), R - S };

    // From the right edge inward.
    const auto X = juce::jmin (J - mW, juce::jmax (sc (75.0f, s), in.resetTextWidth, in.drawCurveTextWidth));
    out.resetButton = { x0 + cw - X, y0, X, rh };
    out.drawCurveButton = { x0 + cw - X, y1, X, bh };

    const auto L2 = L + mW;
    // From here L2 is the fixed left limit and L2 + J2 the moving right edge; each item placed
    // reduces J2 by its width and the gap beside it.
    auto J2 = J - mW - X;
    J2 -= juce::jmin (J2, sep);
    const auto k2 = juce::jmin (J2, 1);
    out.separator2 = { L2 + J2 - k2, y0, k2, hh };
    J2 -= k2 + juce::jmin (J2 - k2, sep);

    const auto Z = juce::jmin (J2, sc (75.0f, s));
    const auto xm = L2 + J2 - Z;
    out.matchEqButton = { xm, y0, Z, rh };
    const auto a = juce::jmin (b0, sc (4.0f, s));
    out.matchEqAmountKnob = grownKnob (xm, y0 + rh + a, Z, b0 - a, in.matchKnobMargin);

    J2 -= Z + juce::jmin (J2 - Z, sep);
    const auto k3 = juce::jmin (J2, 1);
    out.separator3 = { L2 + J2 - k3, y0, k3, hh };
    J2 -= k3 + juce::jmin (J2 - k3, sep);

    const auto C = juce::jmin (J2, sc (75.0f, s));
    out.rangeLabel = { L2 + J2 - C, y0, C, rh };
    out.rangeKnob = grownKnob (L2 + J2 - C, y0 + rh + a, C, b0 - a, in.rangeKnobMargin);

    // Band rows.
    const auto n = in.numBands;
    const auto left = juce::jmin (W, static_cast<int> (static_cast<float> (in.leftAxisWidth) * s));
    const auto right = juce::jmin (W - left, static_cast<int> (static_cast<float> (in.rightAxisWidth) * s));
    const auto l0 = H - y0 - hh;
    const auto g5 = juce::jmin (l0, g);
    const auto top = y0 + hh + g5;
    const auto cb = insertButtonSize (s);
    // Also keeps the column width below from dividing by zero; with no bands the rectangles stay
    // empty.
    if (n >= 1)
    {
        // The solo switch's letter keeps a pixel clear of its brackets: its face grows to
        // the smallest that allows it, about the same centre, and the band numbers below
        // it move down with it.
        const auto solo = juce::jmax (tick, face);
        const auto ly = top + 1 + solo;
        // Kept as a float so that rounding does not add up across the columns. With a width of
        // 1000, axes of 30 and 26 bands a column is about 36.15, which puts the first centre at 48
        // and the last at 952.
        const auto colW = static_cast<float> (W - left - right) / static_cast<float> (n);
        const auto half = static_cast<int> (colW * 0.5f + 0.5f);
        for (int j = 0; j < juce::jmin (n, maxBands); ++j)
        {
            const auto i = static_cast<size_t> (j);
            const auto cx = half + static_cast<int> (static_cast<float> (j) * colW + static_cast<float> (left) + 0.5f);
            const auto buttonX = static_cast<int> (static_cast<float> (cx) - 8.5f * s);
            // Half of the growth goes to the left, which keeps the switch centred where an ungrown
            // one would be.
            out.solo[i] = { buttonX - (solo - tick) / 2, top, solo, solo };
            out.bandNumber[i] = { static_cast<int> (static_cast<float> (cx) - 12.5f * s), ly, sc (25.0f, s), sc (25.0f, s) };
            // Remove and insert sit on either side of the centre, each one pixel away from it.
            out.remove[i] = { cx - 1 - cb, out.solo[i].getBottom() + 1, cb, cb };
            out.insert[i] = { cx + 1, out.solo[i].getBottom() + 1, cb, cb };
            out.enable[i] = { buttonX, out.insert[i].getBottom() + 1, tick, tick };
        }
    }

    // Gain strip, "Hz" label and filter-bank display.
    const auto l1 = (l0 - g5) - juce::jmin (l0 - g5, g);
    const auto rowsH = juce::jmin (l1, static_cast<int> (2.0f * static_cast<float> (cb) + 17.0f * s));
    const auto l2 = l1 - rowsH;
    // The strip takes five eighths of the height and the display the rest: 400 pixels split into
    // 250 and 150.
    const auto stripH = juce::jmin (l2, static_cast<int> (static_cast<double> (l2) * 0.625));
    out.gainStrip = { 0, top + rowsH, W, stripH };
    const auto l3 = l2 - stripH;
    const auto d1 = juce::jmin (l3, 1);
    // Stands in the right axis column, beside the display rather than over it.
    out.hzLabel = { W - right, top + rowsH + stripH + d1, right, juce::jmin (l3 - d1, sc (20.0f, s)) };
    out.display = { left, top + rowsH + stripH, W - left - right, l3 };
    return out;
}
} // namespace IntegratedGainPageLayout
