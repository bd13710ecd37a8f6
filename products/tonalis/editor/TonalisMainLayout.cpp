/*
 * Works out the main page's rectangles by cutting fixed columns off both sides of the header's
 * content width and leaving the middle to the gain page. The header comes first, because its
 * bodyTop and content edges bound everything else. The left side is cut before the right, which
 * can take only what the left has left over, so the order of the cuts matters on a narrow page.
 */
#include "TonalisMainLayout.h"

namespace TonalisMainLayout
{
PageHeaderLayout::Style headerStyle()
{
    PageHeaderLayout::Style style;
    style.makerLogoWidth = 130.0f;
    style.centredSwitches = false;
    style.switchBandInset = 8.0f;
    style.ruleInsetLeft = 100.0f;
    style.ruleInsetRight = 100.0f;
    style.bodyGap = 0.0f;
    return style;
}

Layout compute (int width, int height, float scale, int knobMargin)
{
    const PageLayout::Scaled k { scale };
    Layout out;
    out.header = PageHeaderLayout::compute (width, height, scale, headerStyle());
    const auto top = out.header.bodyTop;
    const auto bodyHeight = height - top;

    // Each column is 70 units, of which the 10 toward the gain page stay free.
    PageLayout::Cut fromLeft { out.header.contentLeft, out.header.contentRight };
    const auto inputColumn = fromLeft.piece (k (70));
    const auto leftRuleColumn = fromLeft.piece (k (10));
    // Cut from the right edge inward: the span is mirrored (positions negated), so each
    // piece's x is minus its range's end.
    PageLayout::Cut fromRight { -out.header.contentRight, -fromLeft.start };
    const auto outputColumn = fromRight.piece (k (70));
    const auto rightRuleColumn = fromRight.piece (k (10));
    const auto columnWidth = [&] (juce::Range<int> column) { return juce::jmax (0, column.getLength() - k (10)); };

    out.input = LevelColumnLayout::compute (
        { PageLayout::nonNegative (inputColumn.getStart(), top, columnWidth (inputColumn), bodyHeight), scale, knobMargin });
    // The free strip lies on the column's left here, so the start moves right by it. With a right
    // content edge of 930 at scale 1 the column spans 860 to 930 and the output starts at 870, 60
    // wide.
    const auto outputLeft = -outputColumn.getEnd() + (outputColumn.getLength() - columnWidth (outputColumn));
    out.output = LevelColumnLayout::compute (
        { PageLayout::nonNegative (outputLeft, top, columnWidth (outputColumn), bodyHeight), scale, knobMargin, 0.0f, true });

    out.leftRule = LevelColumnLayout::rule (leftRuleColumn.getStart(), leftRuleColumn.getLength(), top, height, scale);
    out.rightRule = LevelColumnLayout::rule (-rightRuleColumn.getEnd(), rightRuleColumn.getLength(), top, height, scale);
    // Both cuts have moved past their rule columns by now, so their starts are the gain page's two
    // edges, the right one negated.
    out.gainPage = PageLayout::nonNegative (fromLeft.start, top, -fromRight.start - fromLeft.start, bodyHeight);
    return out;
}
} // namespace TonalisMainLayout
