/*
 * Turns the measured inputs into the page's rectangles, working from the outside in: header, left
 * column, right column, then the middle area from top to bottom. Later blocks are placed from the
 * edges that earlier ones leave, so the order of the steps matters. Rows of controls are cut with
 * a Row, which moves on at each take() or skip(), so the order of those calls is the left-to-right
 * order on screen. Nothing is kept between calls.
 */
#include "AltivoMainLayout.h"

#include <algorithm>

namespace AltivoMainLayout
{
using PageLayout::nonNegative;
using PageLayout::Row;

namespace
{
PageHeaderLayout::Style headerStyle()
{
    PageHeaderLayout::Style style;
    style.makerLogoWidth = 105.0f;
    style.centredSwitches = true;
    style.switchBandMaxWidth = 200.0f;
    style.ruleInsetRight = 120.0f;
    style.bodyGap = 10.0f;
    return style;
}
} // namespace

Layout compute (const Inputs& in)
{
    const auto s = in.scale;
    const PageLayout::Scaled k { s };
    const auto W = in.width, H = in.height;
    Layout out;

    // Header, with the match-level switch after the delta switch.
    out.header = PageHeaderLayout::compute (W, H, s, headerStyle());
    const auto& header = out.header;
    out.wideLogo = header.wordmark;
    out.smallLogo = header.makerLogo;
    out.activeButton = header.activeButton;
    out.deltaButton = header.deltaButton;
    // take() moves the row on, so it works on a copy and out.header keeps the row as computed.
    auto switches = header.moreSwitches;
    out.matchLevelSwitch = switches.take (k (19));
    out.matchLevelCaption = switches.take (in.matchLevelTextWidth);
    out.headerRule = header.rule;
    const auto x0 = header.contentLeft, xr = header.contentRight;
    const auto y1 = header.bodyTop;

    // Left column: 70 units, the last 10 of them the rule's.
    const auto leftContent = std::max (0, std::min (k (70), xr - x0) - k (10));
    out.inputColumn = LevelColumnLayout::compute ({ nonNegative (x0, y1, leftContent, H - y1), s, in.knobMargin });
    out.inputCaption = out.inputColumn.caption;
    out.inputKnob = out.inputColumn.knob;
    out.inputMeter = out.inputColumn.meter;
    out.leftColumnRule = LevelColumnLayout::rule (x0 + leftContent, k (10), y1, H, s);

    // Right column: 90 units after its rule, the knob 15 units in, with the mode selector.
    const auto rightColumnX = std::max (x0 + k (70), xr - k (90));
    const auto rightContentX = std::min (xr, rightColumnX + k (10));
    out.outputColumn = LevelColumnLayout::compute (
        { nonNegative (rightContentX, y1, xr - rightContentX, H - y1), s, in.knobMargin, 15.0f, true });
    out.outputCaption = out.outputColumn.caption;
    out.outputModeSelector = out.outputColumn.modeSelector;
    out.outputKnob = out.outputColumn.knob;
    out.autoButton = out.outputColumn.autoButton;
    out.outputMeter = out.outputColumn.meter;

    // Middle area.
    const auto xm = std::min (x0 + k (70), rightColumnX);
    // The right rule fills the gap up to the right column. At scale 1 with x0 = 0 and xr = 1000,
    // the column starts at 910, the rule covers 900 to 910 and the middle area runs from 70 to
    // 900, so mw is 830.
    const auto middleRight = std::max (xm, rightColumnX - k (10));
    const auto mw = middleRight - xm;
    out.rightColumnRule = LevelColumnLayout::rule (middleRight, rightColumnX - middleRight, y1, H, s);

    const auto meterRowHeight = static_cast<int> (0.044444449f * static_cast<float> (H));
    const auto meterButtonWidth = static_cast<int> (0.14285715f * static_cast<float> (W));
    // A slot is a button plus its gap; three slots are centred on the full page width W, not on
    // the middle area. At scale 1 and W = 1000 the buttons are 142 wide, step is 149.56 and they
    // start at 275, 425 and 574.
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
    // f is the height left above the axis row. A block of 205 with a 28 pixel axis row gives f =
    // 177: 13 for the switches, 5 of gap and 159 for the displays, which then end where the time
    // axis starts, at yd + f.
    const auto f = std::max (0, blockHeight - axisWidth);
    out.switchRowHeight = std::min (k (13), f);
    const auto displayTop = yd + k (13) + k (5);
    out.displays = nonNegative (dx, displayTop, dw, f - k (13) - k (5));

    const auto& t = in.bandMeterTextWidths;
    // The 49 units are three switches of 13 and two gaps of 5. Half of what they and the captions
    // leave free goes in front, which centres the row over the displays.
    Row switchRow { dx
                        + std::min (dw,
                                    static_cast<int> (
                                        (static_cast<float> (dw) - 49.0f * s - static_cast<float> (t[0] + t[1] + t[2])) * 0.5f)),
                    dx + dw, yd, out.switchRowHeight };
    for (size_t i = 0; i < 3; ++i)
    {
        if (i > 0)
            switchRow.skip (k (5));
        out.bandMeterSwitches[i] = switchRow.take (k (13));
        out.bandMeterCaptions[i] = switchRow.take (t[i]);
    }
    const auto& u = in.stackSpreadTextWidths;
    // The same centring for two choices: 2 × 13 + 5 = 31 units.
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
    // The width is shared in 5.5 parts, 1.5 for MAIN PARAMETERS and one for each of the other
    // four. With dw = 774 at scale 1, nb is 126.18, so the buttons take 189 and 126, and the last
    // one the 121 left in the row.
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
    // Rule, title and rule together span about 0.6 Y, because a wider title shortens both rules.
    // For X = 565 and tc = 140 at scale 1: Y = 525, Z = 131 and L = 262 - 105 - 70 = 87, a run of
    // 314.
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
    // Starts at the displays' left edge instead of xm, so the width gives up that axis strip, and
    // 13 units more on the right.
    out.filterBankPage = nonNegative (dx, pageTop, (mw - axisWidth) - k (13), pageHeight);
    out.captionHeight = k (14);
    return out;
}

Rect gainLockBounds (int stripWidth, int stripHeight, float scale, int textWidth)
{
    const auto bw = std::max (static_cast<int> (60.0f * scale), textWidth);
    const auto bh = static_cast<int> (20.0f * scale);
    // A strip of 200 with bw = 60 gives x = 200 + 0 - 60 = 140, flush right. A strip of 40 gives
    // fitted = 40 and x = 40 - 10 - 40 = -10: the switch keeps its width and sticks out by 10 on
    // both sides.
    const auto fitted = std::min (stripWidth, bw);
    return { stripWidth + (fitted - bw) / 2 - fitted, (stripHeight - bh) / 2, bw, bh };
}
} // namespace AltivoMainLayout
