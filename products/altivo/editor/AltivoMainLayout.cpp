#include "AltivoMainLayout.h"

#include <algorithm>

namespace AltivoMainLayout
{
namespace
{
/** A horizontal run of pieces taken left to right from what is left of a span. */
struct Row
{
    int x, right, y, height;

    Rect take (int width)
    {
        const auto w = std::clamp (width, 0, std::max (0, right - x));
        const Rect piece (x, y, w, std::max (0, height));
        x += w;
        return piece;
    }
    void skip (int width) { take (width); }
};

Rect nonNegative (int x, int y, int w, int h)
{
    return { x, y, std::max (0, w), std::max (0, h) };
}
} // namespace

Layout compute (const Inputs& in)
{
    const auto s = in.scale;
    const auto k = [s] (float length) { return static_cast<int> (length * s); };
    const auto W = in.width, H = in.height;
    Layout out;

    // Header.
    const auto top = std::min (k (5), H);
    const auto headerHeight = std::clamp (k (35), 0, H - top);
    const auto x0 = std::min (k (5), W);
    const auto xr = std::max (x0, W - k (5));
    Row header { x0, xr, top, headerHeight };
    out.wideLogo = header.take (k (208));
    Row right { header.x, std::max (header.x, xr - 1), top, headerHeight };
    const auto smallLogoWidth = std::min (k (105), right.right - right.x);
    out.smallLogo = { right.right - smallLogoWidth, top, smallLogoWidth, headerHeight };
    right.right -= smallLogoWidth;
    right.skip (k (25));
    const auto inset = static_cast<int> ((static_cast<float> (headerHeight) - 19.0f * s) * 0.5f);
    Row group { right.x, std::min (right.right, right.x + k (200)), top + inset, headerHeight - 2 * inset };
    out.activeButton = group.take (k (50));
    group.skip (k (5));
    out.deltaButton = group.take (static_cast<int> (static_cast<float> (k (50)) * 0.4f));
    group.skip (k (5));
    out.matchLevelSwitch = group.take (k (19));
    out.matchLevelCaption = group.take (in.matchLevelTextWidth);

    const auto ruleY = top + headerHeight + k (5);
    out.headerRule = nonNegative (x0 + k (100), ruleY, (xr - k (120)) - (x0 + k (100)), 1);
    const auto y1 = std::min (H, ruleY + 1 + k (10));

    // Left column: caption, knob row, meter.
    const auto p = in.knobMargin;
    const auto leftContent = std::max (0, std::min (k (70), xr - x0) - k (10));
    const auto knobY = y1 + k (14) + k (4);
    const auto meterY = knobY + k (19) + k (6);
    out.inputCaption = nonNegative (x0, y1, leftContent, std::min (k (14), H - y1));
    out.inputKnob = nonNegative (x0 - p, knobY - p, leftContent + 2 * p, k (19) + 2 * p);
    out.inputMeter = nonNegative (x0, meterY, leftContent, H - meterY);
    const auto ruleTop = y1 + k (39);
    const auto ruleHeight = (H - k (5)) - ruleTop;
    out.leftColumnRule = nonNegative (x0 + leftContent, ruleTop, k (10), ruleHeight);

    // Right column: caption, knob row with the mode selector, meter.
    const auto rightColumnX = std::max (x0 + k (70), xr - k (90));
    const auto rightContentX = std::min (xr, rightColumnX + k (10));
    const auto rightContent = xr - rightContentX;
    out.outputCaption = nonNegative (rightContentX, y1, rightContent, std::min (k (14), H - y1));
    const auto selectorWidth = std::min (k (15), rightContent);
    out.outputModeSelector = nonNegative (xr - selectorWidth, knobY, selectorWidth, k (19));
    const auto knobSpace = nonNegative (rightContentX + k (15), knobY, rightContent - selectorWidth - k (15), k (19));
    out.autoButton = knobSpace;
    out.outputKnob = nonNegative (knobSpace.getX() - p, knobY - p, knobSpace.getWidth() + 2 * p, knobSpace.getHeight() + 2 * p);
    out.outputMeter = nonNegative (rightContentX, meterY, rightContent, H - meterY);

    // Middle area.
    const auto xm = std::min (x0 + k (70), rightColumnX);
    const auto middleRight = std::max (xm, rightColumnX - k (10));
    const auto mw = middleRight - xm;
    out.rightColumnRule = nonNegative (middleRight, ruleTop, rightColumnX - middleRight, ruleHeight);

    const auto meterRowHeight = static_cast<int> (0.044444449f * static_cast<float> (H));
    const auto meterButtonWidth = static_cast<int> (0.14285715f * static_cast<float> (W));
    const auto step = 7.5555558f * s + static_cast<float> (meterButtonWidth);
    const auto half = static_cast<float> (W) / 2.0f;
    const float starts[] = { half - 1.5f * step, half - 0.5f * step, half + 0.5f * step };
    for (size_t i = 0; i < 3; ++i)
        out.meterButtons[i] = nonNegative (static_cast<int> (starts[i]), y1, meterButtonWidth, meterRowHeight);

    // Display block: switch row, displays, axis row.
    const auto yd = y1 + meterRowHeight + 5;
    const auto blockHeight = static_cast<int> (0.2857143f * static_cast<float> (H));
    const auto axisWidth = k (28);
    const auto dx = xm + std::min (axisWidth, mw);
    const auto dw = std::max (0, mw - 2 * axisWidth);
    const auto f = std::max (0, blockHeight - axisWidth);
    out.switchRowHeight = std::min (k (13), f);
    const auto displayTop = yd + k (13) + k (5);
    out.displays = nonNegative (dx, displayTop, dw, f - k (13) - k (5));

    const auto& t = in.bandMeterTextWidths;
    Row switches { dx
                       + std::min (dw,
                                   static_cast<int> (
                                       (static_cast<float> (dw) - 49.0f * s - static_cast<float> (t[0] + t[1] + t[2])) * 0.5f)),
                   dx + dw, yd, out.switchRowHeight };
    for (size_t i = 0; i < 3; ++i)
    {
        if (i > 0)
            switches.skip (k (5));
        out.bandMeterSwitches[i] = switches.take (k (13));
        out.bandMeterCaptions[i] = switches.take (t[i]);
    }
    const auto& u = in.stackSpreadTextWidths;
    Row choices {
        dx + std::min (dw, static_cast<int> ((static_cast<float> (dw) - 31.0f * s - static_cast<float> (u[0] + u[1])) * 0.5f)),
        dx + dw, yd, out.switchRowHeight
    };
    out.stackSpreadChoices[0] = choices.take (k (13));
    out.stackSpreadCaptions[0] = choices.take (u[0]);
    choices.skip (k (5));
    out.stackSpreadChoices[1] = choices.take (k (13));
    out.stackSpreadCaptions[1] = choices.take (u[1]);

    const auto o = in.axisOverhang;
    const auto leftAxisX = static_cast<int> (static_cast<float> (dx) - 28.0f * s);
    const auto axisY = out.displays.getY() - o;
    const auto axisHeight = out.displays.getHeight() + 2 * o;
    out.historyAxisLeft = out.barAxisLeft = nonNegative (leftAxisX, axisY, axisWidth, axisHeight);
    out.historyAxisRight = out.barAxisRight = nonNegative (dx + dw, axisY, axisWidth, axisHeight);
    out.timeAxis = out.frequencyRow = nonNegative (dx - o, yd + f, dw + 2 * o, axisWidth);

    const auto ruleRowY = yd + blockHeight;
    out.displayRule = nonNegative (xm + k (84), ruleRowY, mw - 2 * k (84), k (15));

    // Sub-module row: MAIN PARAMETERS, separator, then the titled line of four buttons.
    const auto ys = ruleRowY + k (15) + k (5);
    const auto rowHeight = static_cast<int> (0.05882353f * static_cast<float> (H));
    const auto nb = (static_cast<float> (dw) - 80.0f * s) * 0.18181818f;
    Row subRow { dx, dx + dw, ys, rowHeight };
    out.mainParametersButton = subRow.take (static_cast<int> (nb * 1.5f));
    out.separator = subRow.take (k (20));
    const auto xs = subRow.x;
    const auto X = subRow.right - xs;

    out.titleLineHeight = std::min (k (16.8f), rowHeight);
    const auto tc = static_cast<int> (static_cast<float> (in.titleTextWidth) + 10.0f * s);
    const auto Y = X - std::min (X, k (40));
    const auto Z = std::min (Y, Y / 4);
    const auto L = Y / 2 + (-Y / 5) - tc / 2;
    Row titleLine { xs, subRow.right, ys, out.titleLineHeight };
    titleLine.skip (Z);
    out.titleRuleLeft = titleLine.take (L);
    out.title = titleLine.take (tc);
    out.titleRuleRight = titleLine.take (L);

    const auto buttonY = ys + out.titleLineHeight + k (5);
    const auto buttonHeight = std::max (0, rowHeight - out.titleLineHeight - k (5));
    Row buttons { xs, subRow.right, buttonY, buttonHeight };
    out.subModuleButtons[0] = buttons.take (static_cast<int> (nb));
    for (size_t i = 0; i < 3; ++i)
    {
        buttons.skip (k (2));
        const auto slot = buttons.take (k (18));
        const auto arrowHeight = static_cast<int> (static_cast<float> (buttonHeight) * 0.5f);
        out.arrows[i] = { slot.getX(), buttonY + (buttonHeight - arrowHeight) / 2, slot.getWidth(), arrowHeight };
        buttons.skip (k (2));
        out.subModuleButtons[i + 1] = buttons.take (static_cast<int> (nb));
        out.selectorEdges[2 * i] = out.subModuleButtons[i + 1].getX();
        out.selectorEdges[2 * i + 1] = out.subModuleButtons[i + 1].getRight();
    }

    const auto pageTop = ys + rowHeight;
    const auto pageHeight = (H - k (5)) - pageTop;
    out.subPage = nonNegative (xm, pageTop, mw, pageHeight);
    out.filterBankPage = nonNegative (dx, pageTop, (mw - axisWidth) - k (13), pageHeight);
    out.captionHeight = k (14);
    return out;
}

Rect gainLockBounds (int stripWidth, int stripHeight, float scale)
{
    const auto bw = static_cast<int> (60.0f * scale);
    const auto bh = static_cast<int> (20.0f * scale);
    const auto fitted = std::min (stripWidth, bw);
    return { stripWidth + (fitted - bw) / 2 - fitted, (stripHeight - bh) / 2, bw, bh };
}
} // namespace AltivoMainLayout
