/*
 * Cuts the top of a page into the header's rectangles, from the page size, the UI scale and a
 * product's style. The wordmark comes off the left and the maker's logo off the right; the
 * switches then share what remains between them, and the rule and the body's start follow from the
 * header's height. Sizes are limited to the room left at each step, so the order of the cuts
 * decides which part gives way first on a narrow page.
 */
#include "PageHeaderLayout.h"

#include <gui/WidgetDrawing.h>

#include <algorithm>

namespace PageHeaderLayout
{
Bounds compute (int width, int height, float scale, const Style& style)
{
    const PageLayout::Scaled k { scale };
    const auto W = width, H = height;
    Bounds out;

    const auto top = std::min (k (5), H);
    // On a page 20 pixels high at scale 1, top is 5 and the header gets the remaining 15 instead
    // of 35.
    const auto headerHeight = std::clamp (k (35), 0, H - top);
    const auto x0 = std::min (k (5), W);
    const auto xr = std::max (x0, W - k (5));
    out.contentLeft = x0;
    out.contentRight = xr;

    PageLayout::Row header { x0, xr, top, headerHeight };
    out.wordmark = header.take (k (style.wordmarkWidth));
    // The last pixel column of the header stays free.
    PageLayout::Row right { header.x, std::max (header.x, xr - 1), top, headerHeight };
    out.marker = { right.right, top, xr - right.right, headerHeight };
    // Row takes pieces from its left end only, so the logo is cut off the right end by hand, with
    // the same limit to what is left.
    const auto logoWidth = std::min (k (style.makerLogoWidth), right.right - right.x);
    out.makerLogo = { right.right - logoWidth, top, logoWidth, headerHeight };
    right.right -= logoWidth;
    right.skip (k (style.switchGap));

    // With the default style at scale 1 both ways agree: (35 - 19) / 2 is 8, the same as
    // switchBandInset.
    const auto scaledInset = style.centredSwitches
                                 ? static_cast<int> ((static_cast<float> (headerHeight) - style.switchBandHeight * scale) * 0.5f)
                                 : std::min (k (style.switchBandInset), headerHeight / 2);
    // The switches are never shorter than a face that keeps the smallest text clear of
    // their brackets, where the header is tall enough.
    const auto inset = std::min (scaledInset, std::max (0, (headerHeight - WidgetDrawing::minimumFramedFaceHeight) / 2));
    const auto bandRight =
        style.switchBandMaxWidth > 0.0f ? std::min (right.right, right.x + k (style.switchBandMaxWidth)) : right.right;
    PageLayout::Row band { right.x, bandRight, top + inset, headerHeight - 2 * inset };
    out.activeButton = band.take (k (50));
    band.skip (k (5));
    // Truncated twice, first the ACTIVE width and then 0.4 of it: at scale 1.25 that is 62, then
    // 24, where 20 units scaled directly would give 25.
    out.deltaButton = band.take (static_cast<int> (static_cast<float> (k (50)) * 0.4f));
    band.skip (k (5));
    out.moreSwitches = band;

    const auto ruleY = top + headerHeight + k (5);
    const auto ruleLeft = x0 + k (style.ruleInsetLeft);
    // At scale 1 with the default insets, a page 1000 wide has its rule from 105 to 895. One 150
    // wide would get 45 - 105 = -60, which becomes an empty rule.
    out.rule = PageLayout::nonNegative (ruleLeft, ruleY, (xr - k (style.ruleInsetRight)) - ruleLeft, 1);
    out.bodyTop = std::min (H, ruleY + 1 + k (style.bodyGap));
    return out;
}
} // namespace PageHeaderLayout
