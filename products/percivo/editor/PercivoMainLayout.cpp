/*
 * Computes the main page's rectangles by cutting strips off a shrinking area. compute() first
 * takes the header, then the input column from the left and the output column from the right, and
 * gives what remains to the middle column, which it cuts from top to bottom. Each cut moves the
 * start of the next, so the order of the calls is the order on the page. Sizes are pixels at scale
 * 1, scaled as they are used.
 */
#include "PercivoMainLayout.h"

#include <algorithm>

namespace PercivoMainLayout
{
namespace
{
// Widens a cell by the widget's own margin on all four sides, so that the part inside the margin
// keeps the size of the cell.
Rect grown (Rect r, int margin)
{
    return PageLayout::nonNegative (r.getX() - margin, r.getY() - margin, r.getWidth() + 2 * margin, r.getHeight() + 2 * margin);
}

/** The title and its rules: the group starts a fifth into the middle column and spans
    three fifths of it, the title in its centre. */
TitleRow titleRow (int middleX, int middleWidth, int y, int height, int textWidth, float s)
{
    const auto titleWidth = static_cast<int> (static_cast<float> (textWidth) + 10.0f * s);
    // Each rule gets half of what the title leaves of the three fifths. In a column 800 wide with
    // a title of 160, that is 400 - 160 - 80 = 160, and the title's centre lands at 400. A title
    // wider than three fifths leaves both rules empty.
    const auto half = middleWidth / 2 - middleWidth / 5 - titleWidth / 2;
    PageLayout::Row row { middleX + middleWidth / 5, middleX + middleWidth, y, height };
    TitleRow out;
    out.leftRule = row.take (std::max (0, half));
    out.title = row.take (titleWidth);
    out.rightRule = row.take (std::max (0, half));
    return out;
}
} // namespace

PageHeaderLayout::Style headerStyle()
{
    PageHeaderLayout::Style style;
    style.wordmarkWidth = 208.0f;
    // The product logo is sized from its drawing below; the header keeps only the marker column.
    style.makerLogoWidth = 0.0f;
    style.centredSwitches = true;
    style.switchBandMaxWidth = 150.0f;
    style.ruleInsetLeft = 100.0f;
    style.ruleInsetRight = 120.0f;
    style.bodyGap = 10.0f;
    return style;
}

// Depends on its inputs alone, so the caller must measure the texts and read the widgets' margins
// before each call.
Layout compute (const Inputs& in)
{
    const auto s = in.scale;
    const PageLayout::Scaled k { s };
    const auto W = in.width, H = in.height;
    Layout out;

    out.header = PageHeaderLayout::compute (W, H, s, headerStyle());
    const auto& h = out.header;
    const auto headerTop = h.marker.getY(), headerHeight = h.marker.getHeight();
    const auto logoRight = h.marker.getX();
    // Multiplies before dividing because this is integer arithmetic: 533 * 29 / 103 gives 150,
    // while 533 / 103 first would give 5 and then 145. The width is also held to the gap between
    // wordmark and marker.
    const auto logoWidth =
        std::min (productLogoViewWidth * k (29) / productLogoViewHeight, std::max (0, logoRight - h.wordmark.getRight()));
    // Capped at half the header height, so the logo's height cannot become negative.
    const auto logoInset = std::min (k (3), headerHeight / 2);
    out.productLogo =
        PageLayout::nonNegative (logoRight - logoWidth, headerTop + logoInset, logoWidth, headerHeight - 2 * logoInset);
    auto switches = h.moreSwitches;
    out.mixKnob = grown (switches.take (k (50)), in.knobMargin);

    const auto top = h.bodyTop;
    PageLayout::Cut body { h.contentLeft, h.contentRight };
    // The strip is 70 wide but the column uses at most 60, which leaves a gap of 10 before the
    // rule.
    const auto inputX = body.take (k (70));
    out.input = LevelColumnLayout::compute (
        { PageLayout::nonNegative (inputX, top, std::min (k (60), W - inputX), H - top), s, in.knobMargin });
    const auto leftRuleX = body.take (k (10));
    out.leftRule = LevelColumnLayout::rule (leftRuleX, std::min (k (10), body.end - leftRuleX), top, H, s);

    // Negated coordinates let the same cutting code work from the right edge. If the body ends at
    // 990, the first 70 are -990 to -920, which is 920 to 990 on the page; the column then starts
    // at 930, after a gap of 10.
    PageLayout::Cut fromRight { -body.end, -body.start };
    const auto outputStrip = fromRight.piece (k (70));
    const auto outputX = -outputStrip.getEnd() + k (10);
    out.output = LevelColumnLayout::compute (
        { PageLayout::nonNegative (outputX, top, -outputStrip.getStart() - outputX, H - top), s, in.knobMargin });
    const auto rightRuleStrip = fromRight.piece (k (10));
    out.rightRule = LevelColumnLayout::rule (-rightRuleStrip.getEnd(), rightRuleStrip.getLength(), top, H, s);

    // Negating the mirrored end gives back the left edge of what remains.
    const auto xm = -fromRight.end;
    const auto Q = fromRight.left();
    out.middleX = xm;
    out.middleWidth = Q;

    PageLayout::Cut down { top, H };
    down.take (k (5));
    const auto titleHeight = k (16.8000011f);
    const auto meterTitleRange = down.piece (titleHeight);
    out.meterTitle = titleRow (xm, Q, meterTitleRange.getStart(), meterTitleRange.getLength(), in.meterTitleWidth, s);

    down.take (k (5));
    // Two sevenths of the whole page height, not of the space left: 214 at a height of 752.
    const auto section = down.piece (static_cast<int> (0.2857143f * static_cast<float> (H)));
    const auto xw = xm + k (28);
    const auto Qw = std::max (0, Q - k (28) - k (28));
    {
        const auto radioHeight = std::min (k (13), section.getLength());
        // Centres the choice over the waveform: 31 is the two 13-wide buttons plus the gap of 5.
        // With a width of 700 and two captions of 100, the group starts at (700 - 31 - 200) / 2 =
        // 234.
        const auto offset =
            std::min (Qw, static_cast<int> ((static_cast<float> (Qw) - 31.0f * s - static_cast<float> (in.stackTextWidth)
                                             - static_cast<float> (in.spreadTextWidth))
                                            * 0.5f));
        PageLayout::Row radios { xw + offset, xw + Qw, section.getStart(), radioHeight };
        out.stackButton = radios.take (k (13));
        out.stackLabel = radios.take (in.stackTextWidth);
        radios.skip (k (5));
        out.spreadButton = radios.take (k (13));
        out.spreadLabel = radios.take (in.spreadTextWidth);

        const auto waveTop = section.getStart() + k (13) + k (5);
        out.waveform = PageLayout::nonNegative (xw, waveTop, Qw, section.getLength() - k (28) - k (13) - k (5));
        // The axes reach past the waveform by their label overhangs, so that their end ticks meet
        // its top and bottom edges.
        const auto axisY = out.waveform.getY() - in.axisTopMargin;
        const auto axisHeight = out.waveform.getHeight() + in.axisTopMargin + in.axisBottomMargin;
        out.leftAxis = { static_cast<int> (static_cast<float> (xw) - 28.0f * s), axisY, k (28), axisHeight };
        out.rightAxis = { xw + Qw, axisY, k (28), axisHeight };
        out.timeAxis = { xw - in.timeAxisMargin, std::max (section.getStart(), section.getEnd() - k (28)),
                         Qw + 2 * in.timeAxisMargin, k (28) };
    }

    down.take (k (15));
    down.take (k (5));
    const auto pagesTitleRange = down.piece (titleHeight);
    out.pagesTitle = titleRow (xm, Q, pagesTitleRange.getStart(), pagesTitleRange.getLength(), in.pagesTitleWidth, s);
    // A fixed 15-pixel gap at every scale.
    down.take (15);
    const auto selector = down.piece (k (40));
    {
        // The two gaps of 2 are not deducted here, so at scale 1 the row needs 4 pixels more than
        // the waveform's width.
        const auto buttonWidth = static_cast<int> ((static_cast<float> (Qw) - 20.0f * s) * 0.5f);
        // The buttons and the divider may reach past the waveform column into the right axis strip.
        PageLayout::Row row { xw, xm + Q, selector.getStart(), selector.getLength() };
        out.filterBankButton = row.take (std::max (0, buttonWidth));
        row.skip (k (2));
        out.divider = row.take (k (20));
        row.skip (k (2));
        out.transientButton = row.take (std::max (0, buttonWidth));
    }

    const auto pagesTop = selector.getEnd();
    const auto pagesHeight = std::max (0, H - k (5) - pagesTop);
    // Starts in line with the waveform and ends 13 before the middle column does, whereas the
    // transient page takes the full column.
    out.filterBankPage = PageLayout::nonNegative (xw, pagesTop, Q - k (28) - k (13), pagesHeight);
    out.transientPage = PageLayout::nonNegative (xm, pagesTop, Q, pagesHeight);
    return out;
}
} // namespace PercivoMainLayout
