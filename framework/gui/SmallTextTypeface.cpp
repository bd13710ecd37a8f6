#include "gui/SmallTextTypeface.h"

namespace
{
// Measured on the embedded faces in JUCE's software renderer, at every quarter-pixel
// offset: a 0.4 px widening brought the scheme text colours to 5.8 : 1 or more as drawn
// from 6 px up, and 0.5 px keeps the editors' dimmer texts (set to 5 : 1) above 4.5 : 1
// at 6 px too; plain Lato Regular reaches 4.5 : 1 with the darkest scheme colour only
// from about 11 px, so the widening fades out above that, gone by the heights whose
// strokes are a pixel wide.
constexpr float fullWidening = 0.5f;
constexpr float fullUpToHeight = 11.0f;
constexpr float noneFromHeight = 20.0f;
} // namespace

SmallTextTypeface::SmallTextTypeface (juce::Typeface::Ptr wrapped)
    : juce::Typeface (wrapped->getName(), wrapped->getStyle()), face (std::move (wrapped))
{
}

float SmallTextTypeface::strokeWidthForHeight (float fontHeight) noexcept
{
    if (fontHeight <= fullUpToHeight)
        return fullWidening;
    if (fontHeight >= noneFromHeight)
        return 0.0f;
    return fullWidening * (noneFromHeight - fontHeight) / (noneFromHeight - fullUpToHeight);
}

float SmallTextTypeface::getAscent() const
{
    return face->getAscent();
}

float SmallTextTypeface::getDescent() const
{
    return face->getDescent();
}

float SmallTextTypeface::getHeightToPointsFactor() const
{
    return face->getHeightToPointsFactor();
}

float SmallTextTypeface::getStringWidth (const juce::String& text)
{
    return face->getStringWidth (text);
}

void SmallTextTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    face->getGlyphPositions (text, glyphs, xOffsets);
}

bool SmallTextTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    return face->getOutlineForGlyph (glyphNumber, path);
}

juce::EdgeTable* SmallTextTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                                          float fontHeight)
{
    const auto widening = strokeWidthForHeight (fontHeight);
    if (widening <= 0.0f || fontHeight <= 0.0f)
        return face->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);

    juce::Path outline;
    if (! face->getOutlineForGlyph (glyphNumber, outline) || outline.isEmpty())
        return nullptr;

    // The outline is in units of the font height: the stroke is set in those units so
    // that it comes out `widening` pixels wide. Filled with the outline itself under the
    // non-zero rule, the stroke's ring adds to the letter rather than cutting it.
    juce::Path widened;
    juce::PathStrokeType (widening / fontHeight, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (widened, outline);
    widened.addPath (outline);
    widened.setUsingNonZeroWinding (true);
    return new juce::EdgeTable (widened.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0), widened,
                                transform);
}

bool SmallTextTypeface::isSuitableForFont (const juce::Font& font) const
{
    return face->isSuitableForFont (font);
}
