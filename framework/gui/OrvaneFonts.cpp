#include "gui/OrvaneFonts.h"
#include "gui/SmallTextTypeface.h"

#include "OrvaneFontData.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

namespace
{
using namespace orvane::fontdata;

// One build of the display family serves both the compact and the detailed slot.
const unsigned char* const displayCompact = glyphoraRegular;
const unsigned char* const displayDetailed = glyphoraRegular;

juce::Font makeFont (const unsigned char* data, int size)
{
    // Every text of the editors is drawn through one of these, so the small heights get
    // their thicker strokes wherever a widget draws.
    return juce::Font (
        juce::Typeface::Ptr (new SmallTextTypeface (juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size)))));
}

// The typefaces are deliberately process-wide: every editor of a plug-in shares
// them, and they are created once, on the message thread, when first asked for.
// They go when JUCE shuts down (the last plug-in instance of the process), while
// the font engine still exists.
struct Slots : juce::DeletedAtShutdown
{
    ~Slots() override { instance = nullptr; }

    std::optional<juce::Font> regular, bold, hairline, display, valueDisplay;
    static inline Slots* instance = nullptr;
};

Slots& slots()
{
    if (Slots::instance == nullptr)
        Slots::instance = new Slots();
    return *Slots::instance;
}

juce::Font fill (std::optional<juce::Font>& slot, const unsigned char* data, int size)
{
    if (! slot.has_value())
        slot = makeFont (data, size);
    return *slot;
}
} // namespace

namespace OrvaneFonts
{
juce::Font getTextRegular()
{
    return fill (slots().regular, latoRegular, latoRegularSize);
}
juce::Font getTextBold()
{
    return fill (slots().bold, latoBold, latoBoldSize);
}
juce::Font getTextHairline()
{
    return fill (slots().hairline, latoHairline, latoHairlineSize);
}

juce::Font getDisplay()
{
    auto& slot = slots().display;
    if (! slot.has_value())
    {
        const auto compact = static_cast<int> (getPrimaryDisplayScale()) >= 2;
        slot = makeFont (compact ? displayCompact : displayDetailed, glyphoraRegularSize);
    }
    return *slot;
}

juce::Font getValueDisplay()
{
    return fill (slots().valueDisplay, displayCompact, glyphoraRegularSize);
}

double getPrimaryDisplayScale()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return 1.0;

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->scale;

    return 1.0;
}

juce::Array<EmbeddedFont> getEmbeddedFonts()
{
    juce::Array<EmbeddedFont> fonts;
    fonts.add ({ "Lato-Regular.ttf", latoRegular, latoRegularSize });
    fonts.add ({ "Lato-Bold.ttf", latoBold, latoBoldSize });
    fonts.add ({ "Lato-Hairline.ttf", latoHairline, latoHairlineSize });
    fonts.add ({ "Glyphora-Regular.ttf", glyphoraRegular, glyphoraRegularSize });
    return fonts;
}
} // namespace OrvaneFonts
