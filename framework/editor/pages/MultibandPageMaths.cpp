/*
 * Holds the multiband page's arithmetic as plain functions of their arguments, with no state kept
 * between calls. The layout works from top to bottom, macros, title row, meter field, solo
 * switches and frequency labels, with each part starting where the one above ended. The remaining
 * functions place the faders in their columns, turn a drawn stroke into one height per band
 * crossed, and vary a bar's colour with its band.
 */
#include "MultibandPageMaths.h"

#include <gui/WidgetDrawing.h>

namespace MultibandPageMaths
{
namespace
{
int scaled (float units, float s)
{
    // Truncates rather than rounds: 15 units at a scale of 1.25 are 18.75 and give 18 pixels. Sums
    // of scaled lengths can therefore differ from the scaled sum.
    return static_cast<int> (units * s);
}

juce::uint8 channel (float value)
{
    // Clamped before narrowing, since a value outside 0 to 255 would wrap round to an unrelated
    // shade.
    return static_cast<juce::uint8> (juce::jlimit (0, 255, static_cast<int> (value)));
}
} // namespace

Layout layout (int width, int height, float s, int numBands, int titleWidth, bool scaledSideMargins)
{
    return layout (width, height, s, numBands, titleWidth, scaledSideMargins, {});
}

Layout layout (int width, int height, float s, int numBands, int titleWidth, bool scaledSideMargins, Extras extras)
{
    Layout out;
    const auto side = scaledSideMargins ? scaled (28.0f, s) : 28;
    const auto top = juce::jmin (height, scaled (29.0f, s));
    const auto left = juce::jmin (width, side);
    // The right margin takes at most what the left one leaves, so e does not go negative: a width
    // of 40 at scale 1 gives margins of 28 and 12 and an e of 0.
    const auto right = juce::jmin (width - left, side);
    const auto e = width - left - right;

    const auto macroHeight = juce::jmin (height - top, scaled (50.0f, s));
    // For e = 600 at scale 1 each macro is 269 wide. The first spans 41 to 310 and the second
    // starts at 346, which leaves 36 pixels between them.
    const auto macroWidth = juce::jmax (0, static_cast<int> (static_cast<float> (e) * 0.5f - 31.0f * s));
    out.firstMacro = { left + scaled (13.0f, s), top, macroWidth, macroHeight };
    out.secondMacro = { left + e - scaled (13.0f, s) - macroWidth, top, macroWidth, macroHeight };

    auto y = top + macroHeight;
    if (extras.secondMacroRow)
    {
        // The second row takes at most the height still left, and y moves on by that same amount,
        // so the rows below stay in sequence on a short page.
        const auto secondHeight = juce::jmin (juce::jmax (0, height - y), scaled (50.0f, s));
        out.thirdMacro = out.firstMacro.withY (y).withHeight (secondHeight);
        out.fourthMacro = out.secondMacro.withY (y).withHeight (secondHeight);
        y += secondHeight;
    }
    y += juce::jmin (scaled (15.0f, s), juce::jmax (0, height - y));
    // The row's buttons and the solo switches are never shorter than a face that keeps
    // the smallest text a pixel clear of their brackets.
    const auto faceHeight = [s] (float units) { return juce::jmax (scaled (units, s), WidgetDrawing::minimumFramedFaceHeight); };
    const auto titleHeight = juce::jmin (faceHeight (15.0f), juce::jmax (0, height - y));
    const auto quarter = e / 4;
    auto x = left + quarter;
    // The subtracted 2 and 20 units are the gaps and the switch between rule and title. For e =
    // 600, a title of 100 and scale 1, the rule is 78 wide from x = 178, the switch follows at 261
    // and the title at 278, which centres it on the page at 328.
    const auto leftRuleWidth = juce::jmax (0, e / 2 - titleWidth / 2 - 2 - (scaled (20.0f, s) + quarter));
    out.leftRule = { x, y, leftRuleWidth, titleHeight };
    x += leftRuleWidth + scaled (5.0f, s);
    out.bandControls = { x, y, scaled (15.0f, s), titleHeight };
    x += scaled (15.0f, s) + 2;
    out.title = { x, y, titleWidth, titleHeight };
    x += titleWidth;
    auto rightRuleWidth = juce::jmax (0, e / 2 - titleWidth / 2 - (scaled (5.0f, s) + quarter));
    if (extras.bandCount)
    {
        // A combo box holds its text beside its chevron, whose width follows the height:
        // it keeps the scaled height, centred in the row.
        const auto countHeight = juce::jmin (scaled (15.0f, s), titleHeight);
        out.bandCount = { x + 2, y + (titleHeight - countHeight) / 2, scaled (60.0f, s), countHeight };
        x = out.bandCount.getRight();
        // The rule gives up what the box and its gap take, so its right end stays put: in the
        // example above it shrinks from 95 to 33 pixels and still ends at 478.
        rightRuleWidth = juce::jmax (0, rightRuleWidth - 2 - out.bandCount.getWidth());
    }
    x += scaled (5.0f, s);
    out.rightRule = { x, y, rightRuleWidth, titleHeight };

    // From the right end leftwards, each button taking at most what is left of the row.
    auto rowEnd = left + e;
    // Each call moves rowEnd, so the calls must run in order from the rightmost button to the
    // leftmost. A button is at least as wide as its text while the row has room, and rowEnd does
    // not pass the left margin.
    const auto takeFromRight = [&] (float units, int textWidth) {
        const auto w = juce::jmin (juce::jmax (scaled (units, s), textWidth), juce::jmax (0, rowEnd - left));
        rowEnd -= w;
        const juce::Rectangle<int> r { rowEnd, y, w, titleHeight };
        rowEnd -= juce::jmin (scaled (5.0f, s), juce::jmax (0, rowEnd - left));
        return r;
    };
    if (extras.max)
    {
        // With e = 600 at scale 1, this button spans 588 to 628. After a gap of 5 the reset button
        // ends at 583.
        out.max = takeFromRight (40.0f, 0);
        out.reset = takeFromRight (40.0f, extras.resetTextWidth);
    }
    else
        out.reset = takeFromRight (75.0f, extras.resetTextWidth);
    out.drawCurve = takeFromRight (75.0f, extras.drawCurveTextWidth);

    const auto g = y + titleHeight;
    const auto below = juce::jmax (0, height - g);
    const auto soloSize = faceHeight (15.0f);
    // The solo switches and the frequency labels get their height first and the bars take the
    // rest. On a very short page this is negative, hence the clamps to 0 on the heights below.
    const auto barArea = below - (soloSize + scaled (20.0f, s));
    const auto b = juce::jmin (below, barArea);
    const auto inset = scaled (7.0f, s);
    out.meterField = { left, g + inset, juce::jmax (e, 0), juce::jmax (b - 2 * inset, 0) };
    // The axis starts 5 pixels above the bar area and is 10 taller, so it reaches 5 pixels past
    // both ends unless the page's bottom cuts it off.
    out.yAxis = { 0, g - 5, left, juce::jmax (0, juce::jmin (10 + barArea, height - (g - 5))) };
    out.unitLabel = { width - right, g, right, juce::jmax (0, b) };

    const auto y2 = g + b;
    // At least one band is assumed, which keeps the division below defined for a count of 0.
    const auto bands = juce::jlimit (1, maxBands, numBands);
    const auto c = static_cast<float> (e) / static_cast<float> (bands);
    for (int i = 0; i < bands; ++i)
    {
        // Each column is computed from the start rather than by adding rounded widths, so rounding
        // errors do not build up. For e = 600 and four bands at scale 1 the columns start at 28,
        // 178, 328 and 478.
        const auto column = scaledSideMargins ? static_cast<int> (28.0f * s + 0.5f + static_cast<float> (i) * c)
                                              : static_cast<int> (28.5f + static_cast<float> (i) * c);
        const auto centring = static_cast<int> (
            (c - juce::jmax (15.0f * s, static_cast<float> (WidgetDrawing::minimumFramedFaceHeight))) * 0.5f + 0.5f);
        out.solo[static_cast<size_t> (i)] = { column + centring, y2, soloSize, soloSize };
    }
    out.freqLabels = { scaledSideMargins ? scaled (28.0f, s) : 28, y2 + soloSize, e, scaled (20.0f, s) };
    // Each length is truncated on its own, so at some scales their sum passes the page's
    // bottom by a pixel: the unit stops there (its text follows the box's height).
    const auto hzTop = y2 + soloSize + scaled (6.0f, s);
    out.hzLabel = { width - right, hzTop, right, juce::jlimit (0, scaled (15.0f, s), height - hzTop) };
    return out;
}

std::array<juce::Rectangle<int>, maxBands> faderBounds (int width, int height, int numBands, bool roundColumns)
{
    std::array<juce::Rectangle<int>, maxBands> faders {};
    const auto bands = juce::jlimit (1, maxBands, numBands);
    const auto c = static_cast<float> (width) / static_cast<float> (bands);
    for (int i = 0; i < bands; ++i)
    {
        // A width of 100 with three bands gives columns of 33.3: the faders start at 1, 34 and 67
        // when truncated, or at 1, 34 and 68 when rounded, each 31 wide.
        const auto column = static_cast<float> (i) * c + (roundColumns ? 0.5f : 0.0f);
        faders[static_cast<size_t> (i)] = { static_cast<int> (column) + 1, 0, static_cast<int> (c - 1.5f), height };
    }
    return faders;
}

std::vector<std::pair<int, float>> strokeHeights (const Stroke& stroke, int rowWidth, int numBands)
{
    std::vector<std::pair<int, float>> heights;
    if (stroke.empty() || numBands < 1)
        return heights;
    const auto columnWidth = static_cast<float> (rowWidth / numBands);
    // Starting from the first point makes the first pass a segment of one band, so a stroke with a
    // single point still yields a height. The points must come in ascending band order, or the
    // inner loop would skip segments.
    std::pair<int, std::pair<int, int>> previous = *stroke.begin();
    for (const auto& point : stroke)
    {
        const auto [a, pa] = previous;
        const auto [b, pb] = point;
        for (int i = a; i <= b; ++i)
        {
            const auto centre = static_cast<float> (static_cast<int> (columnWidth * (static_cast<float> (i) + 0.5f)));
            // The added 0.01 keeps the division defined when both points share an x. With
            // 100-pixel columns, points (50, 100) in band 0 and (250, 20) in band 2 give band 1,
            // centred at 150, a height of about 60. A band where two segments meet is listed by
            // both, in stroke order.
            const auto t = juce::jlimit (
                0.0f, 1.0f, (centre - static_cast<float> (pa.first)) / (static_cast<float> (pb.first - pa.first) + 0.01f));
            heights.emplace_back (i, static_cast<float> (pa.second) + t * static_cast<float> (pb.second - pa.second));
        }
        previous = point;
    }
    return heights;
}

juce::Colour shadeForBand (juce::Colour base, float p, float up, float down)
{
    // Bands in the lower half are darkened and the others lightened, less so towards the middle.
    // With a down of 0.375 and an up of 0.75 x p, a channel of 200 becomes 145 at p = 0, stays 200
    // at p = 0.5 and becomes 208 at p = 0.75.
    const auto shade = [&] (juce::uint8 c) -> juce::uint8 {
        const auto value = static_cast<float> (c);
        if (p < 0.5f)
            return channel (value * (1.0f / (1.0f + (down - up))));
        return channel (255.0f - (255.0f - value) * (1.0f / (1.0f + (up - down))));
    };
    return juce::Colour (shade (base.getRed()), shade (base.getGreen()), shade (base.getBlue()), base.getAlpha());
}

juce::Colour lightenForBand (juce::Colour base, float p)
{
    // The distance to white shrinks as p grows: at p = 0 the colour is unchanged, and at p = 0.5 a
    // channel of 200 becomes 218. Alpha is kept.
    const auto f = 1.0f / (1.0f + p);
    const auto lighten = [f] (juce::uint8 c) { return channel (255.0f - (255.0f - static_cast<float> (c)) * f); };
    return juce::Colour (lighten (base.getRed()), lighten (base.getGreen()), lighten (base.getBlue()), base.getAlpha());
}
} // namespace MultibandPageMaths
