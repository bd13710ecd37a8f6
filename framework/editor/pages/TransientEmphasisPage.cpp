#include "TransientEmphasisPage.h"

#include <gui/OrvaneLookAndFeel.h>

namespace TransientEmphasisPage
{
MultibandPageDescription describe (const Ids& ids, const juce::String& emphasisLeftText, const juce::String& emphasisTooltip,
                                   int barFirstChannel, int barStyle)
{
    MultibandPageDescription d;
    d.bandParameterPrefix = ids.bandPrefix;
    d.faderTooltipPrefix = "Transient Emphasis for Band ";
    d.faderDecimals = 0;
    d.bandControlsId = ids.bandsActive;
    d.bandControlsName = "Transient EQ Active";
    d.bandControlsTooltip = "Activates the Transient Emphasis Controls for each Band";
    d.firstMacro = { ids.emphasis,         ids.emphasisActive,
                     "TRANSIENT EMPHASIS", emphasisLeftText,
                     "Emphasized",         "Activates Transient Emphasis Engine",
                     emphasisTooltip,      0 };
    d.secondMacro = { ids.adaptive,
                      ids.adaptiveActive,
                      "ADAPTIVE TRANSIENT",
                      "Single Band",
                      "Multi Band",
                      "Activates the Adaptive Transient Emphasis Algorithm",
                      "Narrowness of Frequency Band in which Transient is Adapted",
                      0 };
    d.title = "TRANSIENT EMPHASIS PER BAND";
    d.bars = { { barFirstChannel, OrvaneLookAndFeel::trace3ColourId, juce::Colour (0xff0000ff), barStyle, false, 0.25f, 0.375f,
                 0.5f, 0.25f } };
    d.roundedFaderColumns = true;
    return d;
}
} // namespace TransientEmphasisPage
