// Prints what the independent reference scripts check: LCh conversions and derived
// accents ("colours"), or the embedded font files written to a folder ("fonts DIR").
#include "gui/LChColour.h"
#include "gui/OrvaneFonts.h"
#include "gui/OrvaneLookAndFeel.h"

#include <cstdio>

namespace
{
// The fixed seed makes each run print the same samples. The first word of a line, "to", "from" or
// "scheme", tells a reader which fields follow.
void dumpColours()
{
    juce::Random random (12345);
    for (int i = 0; i < 2000; ++i)
    {
        // Forces the colour opaque, since alpha is not among the printed fields.
        const auto c = juce::Colour (static_cast<juce::uint32> (random.nextInt()) | 0xff000000u);
        const auto lch = colourToLCh (c);
        std::printf ("to %d %d %d %.6f %.6f %.6f\n", c.getRed(), c.getGreen(), c.getBlue(), static_cast<double> (lch.lightness),
                     static_cast<double> (lch.chroma), static_cast<double> (lch.hueDegrees));
    }
    for (int i = 0; i < 2000; ++i)
    {
        // Drawn in the order l, c, h, which is part of the repeatable sequence. Chroma up to 120
        // also reaches colours outside the RGB range, so those lines show how colourFromLCh brings
        // them back in.
        const auto l = random.nextFloat() * 100.0f, c = random.nextFloat() * 120.0f, h = random.nextFloat() * 360.0f;
        const auto colour = colourFromLCh (l, c, h);
        std::printf ("from %.6f %.6f %.6f %d %d %d\n", static_cast<double> (l), static_cast<double> (c), static_cast<double> (h),
                     colour.getRed(), colour.getGreen(), colour.getBlue());
    }
    auto schemes = makeStoredColourSchemes();
    for (size_t s = 0; s < schemes.size(); ++s)
    {
        // Must come before the print, which reads the derived entries 28 to 30 beside entries 2 to
        // 4.
        OrvaneLookAndFeel::deriveAccentColours (schemes[s]);
        std::printf ("scheme %d %08x %08x %08x %08x %08x %08x\n", static_cast<int> (s), schemes[s][2].getARGB(),
                     schemes[s][3].getARGB(), schemes[s][4].getARGB(), schemes[s][28].getARGB(), schemes[s][29].getARGB(),
                     schemes[s][30].getARGB());
    }
}

// Returns the process exit code. It stops at the first file that cannot be written and leaves the
// earlier ones in place.
int dumpFonts (const juce::File& folder)
{
    if (! folder.createDirectory())
        return 1;
    for (const auto& font : OrvaneFonts::getEmbeddedFonts())
        if (! folder.getChildFile (font.fileName).replaceWithData (font.data, static_cast<size_t> (font.size)))
            return 1;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::String mode = argc > 1 ? argv[1] : "";
    if (mode == "colours")
    {
        dumpColours();
        return 0;
    }
    // "fonts" without a folder falls through to the usage text and exit code 2.
    if (mode == "fonts" && argc > 2)
        return dumpFonts (juce::File (juce::String (argv[2])));
    std::fprintf (stderr, "usage: orvane_gui_dump colours | fonts DIR\n");
    return 2;
}
