/*
 * Works out how a widget's text, frame and colours should be drawn: a font size that fits, a path
 * along pixel centres, a shade with enough contrast. Text goes from a scaled height through
 * measuring to wrapping or shrinking, and framedText builds on fitToWidth by also placing the
 * glyphs' ink inside a frame. Shrinking stops at minimumTextHeight, or at the font's own height if
 * that is smaller, so a very narrow box can still get text wider than itself. Colours are tried in
 * small steps against contrastRatio until one passes. Nothing is kept between calls.
 */
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameterFloat.h"
#include "gui/SmallTextTypeface.h"

#include <algorithm>
#include <cmath>

namespace WidgetDrawing
{
float scaleOf (const OrvaneParameterFloat* uiScale) noexcept
{
    return uiScale != nullptr ? uiScale->getPlainValue() : 1.0f;
}

float scaledTextHeight (float baseHeight, float scale) noexcept
{
    return std::max (baseHeight * scale, minimumTextHeight);
}

juce::Font scaledTextFont (juce::LookAndFeel& lookAndFeel, float baseHeight, const OrvaneParameterFloat* uiScale)
{
    return lookAndFeel.getAlertWindowFont().withHeight (scaledTextHeight (baseHeight, scaleOf (uiScale)));
}

int neededWidth (const juce::Font& font, const juce::String& text)
{
    auto widest = 0.0f;
    for (const auto& line : juce::StringArray::fromLines (text))
        widest = std::max (widest, font.getStringWidthFloat (line));
    return static_cast<int> (std::ceil (widest)) + 2;
}

juce::String wrapToWidth (const juce::Font& font, const juce::String& text, int width)
{
    if (neededWidth (font, text) <= width)
        return text;
    juce::StringArray lines;
    for (const auto& word : juce::StringArray::fromTokens (text, " ", {}))
    {
        // The empty check comes first because the first word has no line to extend. A word wider
        // than width also lands here and overflows on a line of its own.
        if (lines.isEmpty() || neededWidth (font, lines[lines.size() - 1] + " " + word) > width)
            lines.add (word);
        else
            lines.set (lines.size() - 1, lines[lines.size() - 1] + " " + word);
    }
    return lines.joinIntoString ("\n");
}

juce::Font fitToWidth (const juce::Font& font, const juce::String& text, float width)
{
    if (width <= 0.0f)
        return font;
    auto widest = 0.0f;
    for (const auto& line : juce::StringArray::fromLines (text))
        widest = std::max (widest, font.getStringWidthFloat (line));
    if (widest <= width)
        return font;
    // The smaller of the two keeps a font already below the minimum from being enlarged: a 5 px
    // font has a floor of 5, a 12 px one a floor of 6.
    const auto lowest = std::min (font.getHeight(), minimumTextHeight);
    // Glyph advances grow with the height, but hinting keeps them from growing in exact
    // proportion: step down from the proportional guess until the text fits.
    auto height = std::max (lowest, font.getHeight() * width / widest);
    // A 12 px font whose text is 100 px wide in an 80 px box starts at 9.6 px; if that is still
    // too wide, the next try is about 9.41. After eight steps the last font is returned, fitting
    // or not.
    auto fitted = font.withHeight (height);
    for (int i = 0; i < 8 && height > lowest; ++i)
    {
        widest = 0.0f;
        for (const auto& line : juce::StringArray::fromLines (text))
            widest = std::max (widest, fitted.getStringWidthFloat (line));
        if (widest <= width)
            break;
        height = std::max (lowest, height * 0.98f);
        fitted = font.withHeight (height);
    }
    return fitted;
}

namespace
{
/** The extent of text's strokes drawn in font from (0, 0) on its baseline, as the glyphs
    are filled: a typeface that thickens small glyphs widens them by its stroke. */
juce::Rectangle<float> inkFromBaseline (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path outlines;
    glyphs.createPath (outlines);
    auto ink = outlines.getBounds();
    // The path holds the bare outlines, and a stroke centred on an outline reaches half its width
    // outward. Empty ink stays empty so that framedText can recognise it.
    if (dynamic_cast<SmallTextTypeface*> (font.getTypefacePtr().get()) != nullptr && ! ink.isEmpty())
        ink = ink.expanded (0.5f * SmallTextTypeface::strokeWidthForHeight (font.getHeight()));
    return ink;
}
} // namespace

FramedText framedText (const juce::Font& font, const juce::String& text, juce::Rectangle<int> face)
{
    const auto bounds = face.toFloat();
    // The frame's line and a whole clear pixel inside it, on each side.
    constexpr auto inset = 2.0f;
    auto fitted = fitToWidth (font, text, bounds.getWidth() - 4.0f);
    if (text.containsChar ('\n') || face.isEmpty())
        return { fitted, bounds };
    const auto lowest = std::min (font.getHeight(), minimumTextHeight);
    const auto top = bounds.getY() + inset, bottom = bounds.getBottom() - inset;
    auto result = FramedText { fitted, bounds };
    for (int i = 0; i < 24; ++i)
    {
        const auto ink = inkFromBaseline (fitted, text);
        if (ink.isEmpty())
            return { fitted, bounds };
        // Glyphs are drawn on a whole-pixel baseline: of the two nearest the one that
        // centres the ink, the closer that keeps it clear of the frame.
        const auto centred = bounds.getCentreY() - ink.getCentreY();
        // In a face 20 px high from y = 0, ink from -8 to 0 gives centred = 10 + 4 = 14, so the
        // ink covers 6 to 14, inside the limits 2 and 18.
        auto baseline = std::round (centred);
        const auto clear = [&] (float b) { return b + ink.getY() >= top && b + ink.getBottom() <= bottom; };
        if (! clear (baseline) && clear (baseline < centred ? baseline + 1.0f : baseline - 1.0f))
            baseline = baseline < centred ? baseline + 1.0f : baseline - 1.0f;
        // Where drawText would put the baseline, centring the font's box, and the area that moves it there.
        const auto boxBaseline = bounds.getY() + (bounds.getHeight() - fitted.getHeight()) * 0.5f + fitted.getAscent();
        // The area is shifted because drawing centres the font's box in it: with a height of 12
        // and an ascent of 9 in that 20 px face the box baseline is 13, so a baseline of 14 moves
        // the area down 1 px. It is stored before the check, so the last size measured is returned
        // even if it does not clear the frame.
        result = { fitted, bounds.translated (0.0f, baseline - boxBaseline) };
        // Centring goes by the advance width, but the ink starts ink.getX() away from the text's
        // origin, so the side clearance is checked on the ink itself.
        const auto inkLeft = bounds.getCentreX() - 0.5f * fitted.getStringWidthFloat (text) + ink.getX();
        const auto wideEnough = inkLeft >= bounds.getX() + inset && inkLeft + ink.getWidth() <= bounds.getRight() - inset;
        if ((clear (baseline) && wideEnough) || fitted.getHeight() <= lowest)
            break;
        fitted = fitted.withHeight (std::max (lowest, fitted.getHeight() * 0.97f));
    }
    return result;
}

juce::Colour timesAlpha (juce::Colour colour, float factor) noexcept
{
    const auto alpha = juce::jlimit (0, 255, juce::roundToInt (static_cast<float> (colour.getAlpha()) * factor));
    return colour.withAlpha (static_cast<juce::uint8> (alpha));
}

juce::Path makeFaceBrackets (float w, float h)
{
    // A 100 x 24 face gets upper arms from 0.5 to 6.5 and lower arms from 18.5 to 23.5. Half-pixel
    // coordinates let a one-pixel stroke fill whole pixels instead of blurring over two.
    const auto f = std::floor (h / 4.0f) + 0.5f;
    const auto g = snap (w - 1.0f);
    const auto h2 = snap (0.75f * h);
    const auto o = snap (h - 1.0f);

    return makeBoxBrackets (0.5f, g, 0.5f, f, o, h2);
}

juce::Path makeBoxBrackets (float x0, float x1, float topY, float upperArmEnd, float bottomY, float lowerArmEnd)
{
    juce::Path path;
    path.startNewSubPath (x0, upperArmEnd);
    path.lineTo (x0, topY);
    path.lineTo (x1, topY);
    path.lineTo (x1, upperArmEnd);
    path.startNewSubPath (x0, lowerArmEnd);
    path.lineTo (x0, bottomY);
    path.lineTo (x1, bottomY);
    path.lineTo (x1, lowerArmEnd);
    return path;
}

juce::Path makeCheckBoxBrackets (float w, float h)
{
    const auto m = juce::jmin (w, h);
    const auto x0 = (w - m) / 2.0f;
    const auto y0 = (h - m) / 2.0f;
    // For a 30 x 20 box, m is 20 and k is 6: the square spans 5.5 to 24.5, the left arms end at
    // 10.5 and the right ones start at 19.5, each 5 long.
    const auto k = std::floor (0.3f * m + 0.5f);
    const auto xl = snap (x0);
    const auto yt = snap (y0);
    const auto yb = snap (y0 + m - 1.0f);
    const auto xr = snap (x0 + m - 1.0f);
    const auto xs = snap (x0 + m) - k;

    juce::Path path;
    path.startNewSubPath (xl + k - 1.0f, yt);
    path.lineTo (xl, yt);
    path.lineTo (xl, yb);
    path.lineTo (xl + k - 1.0f, yb);
    path.startNewSubPath (xs, yt);
    path.lineTo (xr, yt);
    path.lineTo (xr, yb);
    path.lineTo (xs, yb);
    return path;
}

void strokeThin (juce::Graphics& g, const juce::Path& path, float thickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Path thinStrokeArea (const juce::Path& path, float thickness)
{
    juce::Path area;
    // This stroke type has to stay the same as strokeThin's, or the filled area and the stroked
    // path would differ.
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (area, path);
    return area;
}

juce::Path outlineArea (juce::Rectangle<int> bounds)
{
    juce::Path area;
    if (bounds.isEmpty())
        return area;
    const auto r = bounds.toFloat();
    area.addRectangle (r);
    area.addRectangle (r.reduced (1.0f));
    // Even-odd filling turns the inner rectangle, which is covered twice, into a hole: 10 x 6
    // bounds leave an 8 x 4 gap.
    area.setUsingNonZeroWinding (false);
    return area;
}

bool isHostHighlighted (const OrvaneParameter* parameter) noexcept
{
    return parameter != nullptr && parameter->highlighted;
}

bool isShowingEnabled (const juce::Component& component) noexcept
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return false;
    return true;
}

namespace
{
float relativeLuminance (juce::Colour c) noexcept
{
    // Undoes the sRGB curve, since luminance is a weighted sum of linear light. The weights add up
    // to 1; alpha is ignored.
    const auto linear = [] (juce::uint8 channel) {
        const auto v = static_cast<float> (channel) / 255.0f;
        return v <= 0.04045f ? v / 12.92f : std::pow ((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear (c.getRed()) + 0.7152f * linear (c.getGreen()) + 0.0722f * linear (c.getBlue());
}
} // namespace

float contrastRatio (juce::Colour a, juce::Colour b) noexcept
{
    const auto la = relativeLuminance (a), lb = relativeLuminance (b);
    return (juce::jmax (la, lb) + 0.05f) / (juce::jmin (la, lb) + 0.05f);
}

juce::Colour secondaryTextColour (juce::Colour text, juce::Colour background, float proportion, float minimumContrast) noexcept
{
    // Back toward the text in small steps until the contrast is there.
    for (auto p = proportion; p > 0.0f; p -= 0.05f)
        if (const auto mixed = text.interpolatedWith (background, p); contrastRatio (mixed, background) >= minimumContrast)
            return mixed;
    return text;
}

juce::Colour legibleTextColour (juce::Colour ink, juce::Colour background, float minimumContrast) noexcept
{
    // contrastRatio ignores alpha, so the ink is first blended over an opaque page and the shade
    // that results is measured.
    const auto page = background.withAlpha (1.0f);
    const auto shown = page.overlaidWith (ink);
    if (contrastRatio (shown, page) >= minimumContrast)
        return ink;
    const auto extreme = contrastRatio (juce::Colours::black, page) >= contrastRatio (juce::Colours::white, page)
                             ? juce::Colours::black
                             : juce::Colours::white;
    // The first step that passes wins, so the shade moves no more than one 5 % step beyond what is
    // needed. If none passes, the plain extreme is returned, even where it too stays below
    // minimumContrast.
    for (auto p = 0.05f; p < 1.0f; p += 0.05f)
        if (const auto moved = shown.interpolatedWith (extreme, p); contrastRatio (moved, page) >= minimumContrast)
            return moved;
    return extreme;
}
} // namespace WidgetDrawing
