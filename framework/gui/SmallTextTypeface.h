#pragma once

#include <juce_graphics/juce_graphics.h>

/** A typeface that draws another one's glyphs with their strokes thickened at small
    heights: at 6 to 8 px the stems of a regular face are about half a pixel wide, so
    antialiasing spreads each over two pixels and no pixel of a letter comes near its
    colour (measured: the scheme's own text colour drew at 2.5 : 1 on the light page,
    however dark it was set). Widening every outline by a fraction of a pixel gives the
    strokes pixels that reach their colour, while the metrics (advances, ascent, string
    widths) stay the wrapped face's, so no layout moves. Above the heights where the
    strokes carry by themselves the glyphs are drawn as they are.

    Thread-safety as the wrapped typeface's (JUCE draws glyphs on the message thread or
    the OpenGL thread, through its glyph caches). */
class SmallTextTypeface : public juce::Typeface
{
public:
    /** Wraps face under its own name and style. face must not be null. */
    explicit SmallTextTypeface (juce::Typeface::Ptr face);

    /** The widening of each glyph outline, in pixels, at a font height in pixels: full
        up to the heights that need it, falling to nothing at the heights that do not.
        Pure. */
    static float strokeWidthForHeight (float fontHeight) noexcept;

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
    bool isSuitableForFont (const juce::Font& font) const override;

private:
    juce::Typeface::Ptr face;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallTextTypeface)
};
