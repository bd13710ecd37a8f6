/*
 * Holds the arithmetic of the filter-bank page: band spacings in mel and in a geometric series, a
 * test for mel spacing, and the page's rectangles. melReference gives the centres an even mel
 * spacing would have, and isMelSpaced compares actual centres with such a reference. layout cuts
 * the page from the outside in: the right strip, the header row, the per-band buttons, and last
 * the display, which gets whatever remains. Nothing here keeps state between calls.
 */
#include "FilterbankPageMaths.h"

#include <gui/WidgetDrawing.h>

#include <core/processor/FastPow2.h>

#include <cmath>

namespace FilterbankPageMaths
{
namespace
{
float melOf (float hz)
{
    // Natural-log form of the mel scale: 0 Hz is 0 mel and 1000 Hz comes to about 1000 mel.
    return 1127.0f * std::log (1.0f + hz / 700.0f);
}

float hzOfMel (float mel)
{
    // Inverse of melOf: 0.0012801199 is 1 / (1127 ln 2), which turns the exponential into a power
    // of two. Change it together with the 1127 above.
    return 700.0f * fastPow2 (mel * 0.0012801199f) - 700.0f;
}

/** Takes slices off a rectangle as JUCE's removeFrom* do: never more than is left. */
struct Slicer
{
    juce::Rectangle<int> area;
    // JUCE limits the amount to what is left but not to zero; a negative one would enlarge the
    // area instead of cutting it.
    juce::Rectangle<int> left (int amount) { return area.removeFromLeft (juce::jmax (0, amount)); }
    juce::Rectangle<int> top (int amount) { return area.removeFromTop (juce::jmax (0, amount)); }
    juce::Rectangle<int> bottom (int amount) { return area.removeFromBottom (juce::jmax (0, amount)); }
    juce::Rectangle<int> right (int amount) { return area.removeFromRight (juce::jmax (0, amount)); }
};
} // namespace

Centres melReference (int n, float lowHz, float highHz, const Centres& previous)
{
    // Starts from the previous centres, so entries from n upwards keep their values, and a count
    // below 1 changes nothing.
    auto reference = previous;
    if (n < 1)
        return reference;
    n = juce::jmin (n, maxBands);
    const auto low = melOf (lowHz), high = melOf (highHz);
    // The general formula divides by n - 1, so a single band takes the middle of the range in mel:
    // for 0 to 20000 Hz about 3100 Hz, not 10000.
    if (n == 1)
    {
        reference[0] = hzOfMel (low + (high - low) / 2.0f);
        return reference;
    }
    for (int i = 0; i < n; ++i)
        reference[static_cast<size_t> (i)] = hzOfMel (low + static_cast<float> (i) * (high - low) / static_cast<float> (n - 1));
    return reference;
}

bool isMelSpaced (const Centres& reference, const Centres& centres, int n)
{
    // A difference of exactly 5 Hz still counts as mel spaced, and a count below 1 compares
    // nothing and gives true.
    for (int i = 0; i < juce::jmin (n, maxBands); ++i)
        if (std::abs (reference[static_cast<size_t> (i)] - centres[static_cast<size_t> (i)]) > 5.0f)
            return false;
    return true;
}

bool writeGeometricSpacing (int n, Centres& custom)
{
    // One band would make span zero; a refused count leaves custom as it was.
    if (n < 2 || n > maxBands)
        return false;
    // The ratio is 2 up to 15 bands and falls from there, to 1.95 at 16. Three bands give a span
    // of 3 and centres of 0, about 6667 and 20000 Hz.
    const auto g = juce::jmin (31.2 / n, 2.0);
    const auto span = std::pow (g, n - 1) - 1.0;
    for (int i = 0; i < n; ++i)
        custom[static_cast<size_t> (i)] = static_cast<float> (20000.0 * (std::pow (g, i) - 1.0) / span);
    // The centres form an ordered list: a custom set that fell back below its last
    // band would drag that band down when CUSTOM applies it.
    for (int i = n; i < maxBands; ++i)
        custom[static_cast<size_t> (i)] = 20000.0f;
    return true;
}

Layout layout (int width, int height, float a, int numBands, int titleWidth)
{
    Layout out;
    Slicer page { { 0, 0, width, height } };
    const auto r = juce::jmin (width, static_cast<int> (15.0f * a));
    const auto strip = page.right (r);
    const auto usable = page.area.getWidth();

    // The buttons and the solo switches are never shorter than a face that keeps the
    // smallest text a pixel clear of their brackets.
    const auto faceHeight = [a] (float units) {
        return juce::jmax (static_cast<int> (units * a), WidgetDrawing::minimumFramedFaceHeight);
    };
    page.top (static_cast<int> (29.0f * a));
    Slicer header { page.top (faceHeight (15.0f)) };
    // Places the count box a third of the way across: with 600 usable pixels, a title of 80 and a
    // scale of 1, the margin is 200 - 85 = 115 and the box starts at 200. A title too wide for
    // that makes the margin negative, which Slicer treats as zero, and the row moves right.
    header.left (
        juce::jmin (usable, static_cast<int> (static_cast<float> (usable / 3) - (5.0f * a + static_cast<float> (titleWidth)))));
    out.title = header.left (titleWidth);
    header.left (static_cast<int> (5.0f * a));
    // A combo box's text follows its height: it keeps the scaled height, centred in the row.
    out.countBox = header.left (static_cast<int> (70.0f * a));
    out.countBox = out.countBox.withSizeKeepingCentre (out.countBox.getWidth(),
                                                       juce::jmin (out.countBox.getHeight(), static_cast<int> (15.0f * a)));
    header.left (static_cast<int> (15.0f * a));
    out.melButton = header.left (static_cast<int> (70.0f * a));
    header.left (static_cast<int> (5.0f * a));
    out.customButton = header.left (static_cast<int> (70.0f * a));
    page.top (static_cast<int> (5.0f * a));

    const auto y0 = page.area.getY();
    const auto s = static_cast<int> (12.75f * a + 0.5f);
    // At least one band, so the column width below never divides by zero, and at most as many as
    // the arrays hold.
    const auto bands = juce::jlimit (1, maxBands, numBands);
    const auto c = static_cast<float> (usable) / static_cast<float> (bands);
    for (int j = 0; j < bands; ++j)
    {
        // Each column is rounded from its own multiple of c, so errors do not add up: with 600
        // pixels and 7 bands, column 3 starts at 257, where three steps of 86 would reach 258.
        const auto xj = static_cast<int> (static_cast<float> (j) * c + 0.5f);
        const auto solo = faceHeight (17.0f);
        const auto soloUnits = juce::jmax (17.0f * a, static_cast<float> (WidgetDrawing::minimumFramedFaceHeight));
        out.solo[static_cast<size_t> (j)] = { xj + static_cast<int> (c / 2.0f - 0.5f * soloUnits + 0.5f), y0, solo, solo };
        // Sets the remove and insert buttons on either side of the column's centre. At scale 1 in
        // a column 100 wide, s is 13 and remove starts 37 pixels in; insert starts at 49, sharing
        // one pixel column with it.
        const auto xm = xj + static_cast<int> (c / 2.0f + 0.5f - static_cast<float> (s));
        // Starts on the solo switch's last pixel row, so the two overlap by one pixel.
        const auto y = static_cast<int> (soloUnits - 1.0f + static_cast<float> (y0));
        out.remove[static_cast<size_t> (j)] = { xm, y, s, s };
        out.insert[static_cast<size_t> (j)] = { xm + s - 1, y, s, s };
    }

    page.bottom (static_cast<int> (5.0f * a));
    // The band buttons were placed from y0 without being cut from the page, so their height comes
    // off here, before the display takes the rest.
    page.top (static_cast<int> (juce::jmax (17.0f * a, static_cast<float> (WidgetDrawing::minimumFramedFaceHeight))
                                + static_cast<float> (s)));
    out.display = page.area;
    const auto rest = page.area.getHeight();
    // The label starts one pixel below the display's top, hence rest - 1 as its limit; a display
    // without height gives an empty label.
    out.unitLabel = { strip.getX(), page.area.getY() + 1, strip.getWidth(),
                      juce::jmax (0, juce::jmin (rest - 1, static_cast<int> (20.0f * a))) };
    return out;
}
} // namespace FilterbankPageMaths
