// Renders every widget of the kit in the three colour schemes at UI scales 1 and 2
// to PNG files, and optionally compares them with reference images.
//   orvane_widget_gallery <output folder> [<reference folder>]
#include "WidgetGallery.h"
#include "support/ImageDifference.h"

#include <cstdio>

namespace
{
const char* const schemeNames[] = { "orvane", "modern", "dualforge" };

} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: orvane_widget_gallery <output folder> [<reference folder>]\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    output.createDirectory();
    const auto references = argc > 2 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]) : juce::File();
    auto failures = 0;

    for (int scheme = 0; scheme < 3; ++scheme)
        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto name =
                juce::String ("gallery-") + schemeNames[scheme] + "-x" + juce::String (static_cast<int> (scale)) + ".png";
            const auto image = renderWidgetGallery (scheme, scale);
            const auto file = output.getChildFile (name);
            file.deleteFile();
            {
                juce::FileOutputStream stream (file);
                juce::PNGImageFormat().writeImageToStream (image, stream);
            }

            if (references != juce::File())
            {
                const auto reference = juce::ImageFileFormat::loadFrom (references.getChildFile (name));
                const auto fraction = reference.isValid()
                                          ? fractionOfDifferingPixels (image, reference.convertedToFormat (juce::Image::RGB), 48)
                                          : 1.0;
                // A few pixels may move with font rasterisation; a drawing change moves many.
                const auto ok = fraction <= 0.002;
                std::printf ("%s: %.4f %% of pixels differ%s\n", name.toRawUTF8(), fraction * 100.0, ok ? "" : "  FAILED");
                failures += ok ? 0 : 1;
            }
        }

    return failures == 0 ? 0 : 1;
}
