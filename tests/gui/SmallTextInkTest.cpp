#include "gui/ColourScheme.h"
#include "gui/OrvaneFonts.h"
#include "gui/WidgetDrawing.h"

#include <gtest/gtest.h>

namespace
{
/** The contrast a text shows as drawn: its most contrasting pixel against the page,
    as a reader (and the editors' text audit) meets it. The text starts at x + dx on
    the baseline, so glyphs land at every fraction of a pixel. */
float drawnContrast (const juce::Font& font, const juce::String& text, juce::Colour ink, juce::Colour page, float dx)
{
    juce::Image image (juce::Image::ARGB, 80, 24, true);
    {
        juce::Graphics g (image);
        g.fillAll (page);
        g.setColour (ink);
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 4.0f + dx, 14.0f);
        glyphs.draw (g);
    }
    auto best = 1.0f;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            best = juce::jmax (best, WidgetDrawing::contrastRatio (image.getPixelAt (x, y), page));
    return best;
}
} // namespace

// Lato Regular at 6 px has stems about half a pixel wide: drawn plainly, the scheme's own
// text colour on the light page came out at 2.5 : 1 however it was set.
TEST (SmallTexts, EveryFaceReadsAsDrawnAtTheSmallestHeightsInEveryScheme)
{
    const auto schemes = makeStoredColourSchemes();
    const std::pair<const char*, juce::Font> faces[] = { { "Lato Regular", OrvaneFonts::getTextRegular() },
                                                         { "Lato Bold", OrvaneFonts::getTextBold() },
                                                         { "display", OrvaneFonts::getValueDisplay() } };
    for (const auto& [faceName, face] : faces)
        for (const auto height : { 6.0f, 7.0f, 8.0f, 10.0f, 12.0f, 14.0f })
            for (size_t s = 0; s < schemes.size(); ++s)
                for (const auto* text : { "-24", "0.0", "1k4", "Hz" })
                    for (const auto dx : { 0.0f, 0.25f, 0.5f, 0.75f })
                    {
                        SCOPED_TRACE (juce::String (faceName) + " " + juce::String (height) + " px, scheme " + juce::String (s)
                                      + ", \"" + text + "\" at +" + juce::String (dx));
                        // Entry 1 is the scheme's text colour, entry 0 its page.
                        EXPECT_GE (drawnContrast (face.withHeight (height), text, schemes[s][1], schemes[s][0], dx), 4.5f);
                    }
}

TEST (SmallTexts, TheThickerStrokesMoveNoText)
{
    // The metrics stay the embedded file's own: widths measured for a layout are the
    // widths drawn.
    const auto fonts = OrvaneFonts::getEmbeddedFonts();
    const juce::Font raw (juce::Typeface::createSystemTypefaceFor (fonts[0].data, static_cast<size_t> (fonts[0].size)));
    for (const auto height : { 6.0f, 9.0f, 15.0f, 30.0f })
        for (const auto* text : { "-24", "200 Hz", "MAIN PARAMETERS" })
        {
            SCOPED_TRACE (juce::String (height) + " px, " + text);
            EXPECT_FLOAT_EQ (OrvaneFonts::getTextRegular().withHeight (height).getStringWidthFloat (text),
                             raw.withHeight (height).getStringWidthFloat (text));
            EXPECT_FLOAT_EQ (OrvaneFonts::getTextRegular().withHeight (height).getAscent(), raw.withHeight (height).getAscent());
        }
}
