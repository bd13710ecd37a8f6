#include "FervidaMainLayout.h"

#include <algorithm>

namespace FervidaMainLayout
{
using PageLayout::nonNegative;

Layout compute (const Inputs& in)
{
    const auto s = in.scale;
    const PageLayout::Scaled k { s };
    const auto W = in.width, H = in.height;
    Layout out;

    PageHeaderLayout::Style style;
    style.centredSwitches = true;
    style.ruleInsetLeft = 100.0f;
    style.ruleInsetRight = 100.0f;
    style.bodyGap = 10.0f;
    // The small logo's height is the header's less four 5-unit insets; its width follows.
    const auto logoHeight = std::max (0, k (35) - 4 * k (5));
    const auto logoWidth = static_cast<int> (in.smallLogoAspect * static_cast<float> (logoHeight));
    style.makerLogoWidth = static_cast<float> (logoWidth + k (5)) / s;
    out.header = PageHeaderLayout::compute (W, H, s, style);
    auto& header = out.header;

    // The small logo stands 5 units before the marker, 5 units in from the header's top and bottom.
    const auto& marker = header.marker;
    const auto logoRight = std::max (header.wordmark.getRight(), marker.getX() - k (5));
    const auto logoX = std::max (header.wordmark.getRight(), logoRight - logoWidth);
    header.makerLogo = nonNegative (logoX, marker.getY() + k (5), logoRight - logoX, marker.getHeight() - 2 * k (5));

    // The product's switches follow the delta switch, the band at most 20 units and 5.5 switch widths wide.
    auto switches = header.moreSwitches;
    switches.right = std::min (switches.right, header.activeButton.getX() + static_cast<int> (k (20) + 5.5f * k (50)));
    switches.skip (k (10));
    out.antiAliasing = switches.take (2 * k (50));
    switches.skip (k (5));
    out.hardLimit = switches.take (std::max (static_cast<int> (1.5f * static_cast<float> (k (50))), in.hardLimitTextWidth));

    const auto x0 = header.contentLeft, right = header.contentRight;
    const auto top = header.bodyTop;
    const auto innerWidth = right - x0;

    // Input column: 60 units of content, then its 10-unit rule.
    const auto inputWidth = std::min (innerWidth, k (60) + k (10));
    out.input = LevelColumnLayout::compute ({ nonNegative (x0, top, inputWidth - k (10), H - top), s, in.knobMargin });
    out.inputRule = LevelColumnLayout::rule (x0 + inputWidth, k (10), top, H, s);

    // Output column at the right edge: its rule's 10 units, then 87 units of content.
    const auto outputWidth = std::min (std::max (0, right - (x0 + inputWidth)), k (87) + 10);
    const auto outputX = right - outputWidth;
    const auto outputContent = std::min (right, outputX + k (10));
    out.output = LevelColumnLayout::compute (
        { nonNegative (outputContent, top, right - outputContent, H - top), s, in.knobMargin, 0.0f, true });

    // Centre: the clipper page, then the output column's rule.
    const auto centreX = std::min (outputX, x0 + inputWidth + k (10));
    const auto ruleX = std::max (centreX, outputX - k (10));
    out.outputRule = LevelColumnLayout::rule (ruleX, outputX - ruleX, top, H, s);
    out.clipperPage = nonNegative (centreX, top, ruleX - centreX, H - k (5) - top);
    return out;
}
} // namespace FervidaMainLayout
