#include "PercivoBandPage.h"

#include "PercivoIds.h"
#include "engine/PercivoDisplayChannel.h"

#include <core/processor/OrvaneIdentifiers.h>

#include <gui/OrvaneLookAndFeel.h>

namespace PercivoBandPage
{
namespace
{
MultibandPageDescription make()
{
    MultibandPageDescription d;
    d.bandParameterPrefix = PercivoIds::bandTransientPrefix;
    d.firstBandNumber = 1;
    d.faderTooltipPrefix = "Transient Emphasis for Band ";
    d.faderNameSuffix = " Gain";
    d.faderDecimals = 0;
    d.faderDefaultMarker = true;
    d.faderDefaultMarkerValue = 0.0f;
    d.bandControlsId = PercivoIds::bandTransientActive;
    d.bandControlsName = "Transient EQ Active";
    d.bandControlsTooltip = "Activates the Transient Emphasis Controls for each Band";
    d.firstMacro = { PercivoIds::emphasis,
                     PercivoIds::emphasisActive,
                     "TRANSIENT EMPHASIS",
                     "Supressed",
                     "Emphasized",
                     "Activates Transient Emphasis Engine",
                     "Emphasized or Suppresses the Transients",
                     0 };
    d.secondMacro = { PercivoIds::adaptiveTransient,
                      PercivoIds::adaptiveTransientActive,
                      "ADAPTIVE TRANSIENT",
                      "Single Band",
                      "Multi Band",
                      "Activates the Adaptive Transient Emphasis Algorithm",
                      "Narrowness of Frequency Band in which Transient is Adapted",
                      0 };
    d.thirdMacro = {
        PercivoIds::transientLength, {}, "TRANSIENT LENGTH", "Short", "Long", {}, "Sets the Length of the Transient Signal", 0
    };
    d.fourthMacro = { PercivoIds::adaptiveLength,
                      PercivoIds::adaptiveLengthActive,
                      "ADAPTIVE LENGTH",
                      "Longer Treble",
                      "Longer Bass",
                      "Activates the Adaptive Length Algorithm",
                      "Tilts the TRANSIENT LENGTH toward the low or high frequencies",
                      0 };
    d.bandCountId = OrvaneIds::bandCount;
    d.title = "TRANSIENT EMPHASIS PER BAND";
    d.unitText = "dB";
    d.resetText = "RESET";
    d.resetTooltip = "Reset Transient Sliders to 0%";
    d.resetPlainValue = 0.0f;
    d.maxText = "MAX";
    d.maxTooltip = "Set Transient Sliders to 100%";
    d.maxPlainValue = 12.0f;
    // Linux has no command key: JUCE's command modifier is Ctrl there.
    d.soloTooltipSuffix = " (ctrl+click for multiple)";

    d.barMinimum = -14.0f;
    d.barMaximum = 14.0f;
    d.barSkew = 0.0f;
    for (int v = 12; v >= -12; v -= 2)
    {
        const auto major = v % 6 == 0;
        const auto text = v == 12    ? juce::String ("+12")
                          : v == 0   ? juce::String ("0dB")
                          : v == -12 ? juce::String ("-12")
                                     : juce::String();
        d.axisMarks.push_back ({ static_cast<float> (v), major ? 5 : 3, text });
    }
    // The held boost and cut of each band as one bar spanning both, a quarter of the column wide and centred.
    d.bars = { { static_cast<int> (PercivoDisplayChannel::bandGain), OrvaneLookAndFeel::trace3ColourId, juce::Colour (0xff0000ff),
                 2, false, 0.25f, 0.375f, 0.5f, 0.25f } };
    d.scaledSideMargins = true;
    d.roundedFaderColumns = true;
    return d;
}
} // namespace

const MultibandPageDescription& description()
{
    static const MultibandPageDescription page = make();
    return page;
}
} // namespace PercivoBandPage
