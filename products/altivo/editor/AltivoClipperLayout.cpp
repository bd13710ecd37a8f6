/*
 * Divides the clipper page into rectangles by cutting strips off one shrinking area, so changing
 * the order of the cuts moves the pieces. At scale 1 the fixed strips and gaps take 162 pixels of
 * height, and the curve gets whatever remains.
 */
#include "AltivoClipperLayout.h"

namespace AltivoClipperLayout
{
Result compute (int width, int height, float scale, int headingWidth)
{
    const auto k = [scale] (float units) { return static_cast<int> (units * scale); };
    const auto W = juce::jmax (0, width), H = juce::jmax (0, height);
    Result r;

    juce::Rectangle<int> area (0, 0, W, H);
    const auto cut = [] (juce::Rectangle<int>& from, int amount, bool fromBottom = false) {
        const auto taken = juce::jlimit (0, from.getHeight(), amount);
        return fromBottom ? from.removeFromBottom (taken) : from.removeFromTop (taken);
    };
    const auto cutLeft = [] (juce::Rectangle<int>& from, int amount) {
        return from.removeFromLeft (juce::jlimit (0, from.getWidth(), amount));
    };

    cut (area, k (29.0f));
    auto headingRow = cut (area, k (15.0f));

    // The heading centred on the page; the rules run from a quarter of the width to
    // 5 s before the text and from 5 s after it to three quarters.
    const auto w = headingWidth;
    const auto q = juce::jmin (W, W / 4);
    // At scale 1 with W = 600 and a heading of 150, q is 150 and d is 300 - 75 - 155 = 70: rule
    // from 150 to 220, heading from 225 to 375, rule from 380 to 450. A heading too wide makes d
    // negative, which cutLeft turns into an empty rule.
    const auto d = static_cast<int> (static_cast<float> (W / 2 - w / 2) - (static_cast<float> (W / 4) + 5.0f * scale));
    headingRow.removeFromLeft (q);
    r.leftRule = cutLeft (headingRow, d);
    cutLeft (headingRow, k (5.0f));
    r.heading = cutLeft (headingRow, w);
    cutLeft (headingRow, k (5.0f));
    r.rightRule = cutLeft (headingRow, d);

    cut (area, k (3.0f));
    // Capped at half the width so both sides get an equal margin on a narrow page.
    const auto margin = juce::jmin (area.getWidth() / 2, k (28.0f));
    area.removeFromLeft (margin);
    area.removeFromRight (margin);
    cut (area, k (5.0f), true);

    auto groups = cut (area, k (50.0f));
    // With 544 pixels left, (544 - 13) * 0.5 truncates to 265, leaving one spare pixel at the
    // right.
    const auto half = juce::jmax (0, static_cast<int> ((static_cast<float> (area.getWidth()) - 13.0f * scale) * 0.5f));
    r.drive = cutLeft (groups, half);
    cutLeft (groups, k (13.0f));
    r.clipperShape = cutLeft (groups, half);

    // Detail preservation: a third group, centred under the first two.
    cut (area, k (5.0f));
    auto detailRow = cut (area, k (50.0f));
    const auto detailWidth = juce::jmin (detailRow.getWidth(), half);
    r.detail = detailRow.withSizeKeepingCentre (detailWidth, detailRow.getHeight());

    cut (area, k (5.0f));
    r.curve = area;
    return r;
}
} // namespace AltivoClipperLayout
