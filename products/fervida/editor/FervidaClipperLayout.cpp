#include "FervidaClipperLayout.h"

#include <gui/WidgetDrawing.h>

#include <algorithm>
#include <cmath>

namespace FervidaClipperLayout
{
using PageLayout::nonNegative;

Bounds compute (int width, int height, float scale, int captionTextWidth, int hardLimitTextWidth, int ceilingTitleWidth)
{
    const PageLayout::Scaled k { scale };
    const auto W = width, H = height, t = captionTextWidth;
    constexpr int captionGap = 5;
    constexpr float titleGap = 4.0f;
    Bounds out;

    // Header row: the caption centred between two rules.
    const auto top = std::min (H, k (29));
    const auto rowHeight = std::min (H - top, k (15));
    const auto quarter = W / 4;
    out.leftRule = nonNegative (quarter, top, W / 2 - captionGap - t / 2 - quarter, rowHeight);
    out.caption = nonNegative (out.leftRule.getRight() + captionGap, top, t, rowHeight);
    out.rightRule = nonNegative (out.caption.getRight() + captionGap, top, W / 2 - quarter - t / 2 - captionGap, rowHeight);

    // Two columns of slider groups inside 28-unit margins.
    const auto margin = k (28);
    const auto inner = std::max (0, W - k (56));
    const auto x0 = k (36);
    const auto column = std::max (0, (inner - k (24)) / 2);
    const auto x1 = x0 + column + k (8);

    PageLayout::Cut rows { top + rowHeight + k (3), H - k (5) };
    const auto row1 = rows.piece (k (50));
    rows.take (k (10));
    const auto row2 = rows.piece (k (50));
    rows.take (k (10));
    const auto row3 = rows.piece (k (50));
    const auto inColumn = [column] (int x, juce::Range<int> row) {
        return nonNegative (x, row.getStart(), column, row.getLength());
    };
    out.drive = inColumn (x0, row1);
    out.detail = inColumn (x1, row1);
    out.shape = inColumn (x0, row2);
    out.symmetry = inColumn (x1, row2);
    out.ceiling = inColumn (x0, row3);

    const auto c = static_cast<float> (column);
    const auto row3Height = row3.getLength();
    // The switch stands right of the ceiling group's title (centred in the column), a
    // few pixels clear of it: touching, the title read as the switch's caption.
    const auto titleRight = static_cast<int> (std::ceil (0.5f * c + 0.5f * static_cast<float> (ceilingTitleWidth)));
    const auto hardLimitX = std::max (static_cast<int> (0.62f * c), titleRight + k (titleGap));
    const auto hardLimitWidth = std::min (std::max (static_cast<int> (0.28f * c), hardLimitTextWidth), column - hardLimitX);
    out.hardLimit =
        nonNegative (x0 + hardLimitX, row3.getStart(), hardLimitWidth, static_cast<int> (0.3f * static_cast<float> (row3Height)));
    // Never shorter than a face that keeps the smallest text a pixel clear of its brackets.
    // Within the row the ceiling group's slider lies right under it, so it grows up into
    // the gap above the row instead, keeping two of the gap's pixels clear of the row above.
    if (! out.hardLimit.isEmpty() && out.hardLimit.getHeight() < WidgetDrawing::minimumFramedFaceHeight)
    {
        const auto faceTop = std::max (out.hardLimit.getBottom() - WidgetDrawing::minimumFramedFaceHeight, row2.getEnd() + 2);
        out.hardLimit = out.hardLimit.withTop (std::min (faceTop, out.hardLimit.getY()));
    }
    const auto captionHeight = std::min (row3Height, k (15));
    out.meterTypeCaption = nonNegative (x0 + column, row3.getStart(), margin + inner - (x0 + column), captionHeight);
    const auto choiceY = out.meterTypeCaption.getBottom() + k (3);
    const auto choiceWidth = std::max (0, (column - k (8)) / 2);
    const auto choiceHeight = row3Height - captionHeight - k (6);
    out.gainCurveChoice = nonNegative (x1, choiceY, choiceWidth, choiceHeight);
    out.waveformChoice = nonNegative (x1 + choiceWidth + k (8), choiceY, choiceWidth, choiceHeight);

    // The display, its decibel axes and the time axis below it.
    constexpr int displayGap = 5;
    const auto displayTop = std::min (H, row3.getEnd() + displayGap);
    // The time axis takes the page's bottom: its ticks and the gap under them (6 pixels),
    // then its labels, 20 units in all but never less than the smallest text needs.
    const auto timeAxisHeight = std::max (k (20), 7 + static_cast<int> (std::ceil (WidgetDrawing::minimumTextHeight)));
    const auto displayBottom = std::max (displayTop, H - timeAxisHeight);
    out.display = nonNegative (margin, displayTop, inner, displayBottom - displayTop);
    const auto axisTop = displayTop - displayGap, axisHeight = out.display.getHeight() + 2 * displayGap;
    out.leftAxis = nonNegative (0, axisTop, margin, axisHeight);
    out.rightAxis = nonNegative (margin + inner, axisTop, margin, axisHeight);
    out.timeAxis =
        nonNegative (margin - displayGap, displayBottom, inner + 2 * displayGap, std::min (timeAxisHeight, H - displayBottom));
    return out;
}
} // namespace FervidaClipperLayout
