/*
 * Fills in the shared band page's description with this product's parameter identifiers, captions,
 * ranges and axis marks. The common transient and emphasis fields come from
 * TransientEmphasisPage::describe(); make() then sets the rest on that result, and description()
 * keeps the finished object for its callers.
 */
#include "PercivoBandPage.h"

#include "PercivoIds.h"
#include "engine/PercivoDisplayChannel.h"

#include <core/processor/OrvaneIdentifiers.h>

#include <editor/pages/TransientEmphasisPage.h>

namespace PercivoBandPage
{
namespace
{
MultibandPageDescription make()
{
    auto d = TransientEmphasisPage::describe ({ PercivoIds::bandTransientPrefix, PercivoIds::bandTransientActive,
                                                PercivoIds::emphasis, PercivoIds::emphasisActive, PercivoIds::adaptiveTransient,
                                                PercivoIds::adaptiveTransientActive },
                                              "Supressed", "Emphasized or Suppresses the Transients",
                                              // The held boost and cut of each band as one bar spanning both.
                                              static_cast<int> (PercivoDisplayChannel::bandGain), 2);
    d.firstBandNumber = 1;
    d.faderNameSuffix = " Gain";
    d.faderDefaultMarker = true;
    d.faderDefaultMarkerValue = 0.0f;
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
    d.unitText = "dB";
    d.resetText = "RESET";
    d.resetTooltip = "Reset Transient Sliders to 0%";
    d.resetPlainValue = 0.0f;
    d.maxText = "MAX";
    d.maxTooltip = "Set Transient Sliders to 100%";
    d.maxPlainValue = 12.0f;
    // Linux has no command key: JUCE's command modifier is Ctrl there.
    d.soloTooltipSuffix = " (ctrl+click for multiple)";

    // The bars' range runs 2 dB past the outermost marks at +12 and -12, so these do not sit on
    // the edge of the scale.
    d.barMinimum = -14.0f;
    d.barMaximum = 14.0f;
    for (int v = 12; v >= -12; v -= 2)
    {
        // The multiples of 6 get length 5, the others 3. Only 12, 0 and -12 carry text, so 6 and
        // -6 are long marks without a caption.
        const auto major = v % 6 == 0;
        const auto text = v == 12    ? juce::String ("+12")
                          : v == 0   ? juce::String ("0dB")
                          : v == -12 ? juce::String ("-12")
                                     : juce::String();
        d.axisMarks.push_back ({ static_cast<float> (v), major ? 5 : 3, text });
    }
    d.scaledSideMargins = true;
    return d;
}
} // namespace

const MultibandPageDescription& description()
{
    // Built on the first call and shared from then on; the language makes this initialisation
    // thread-safe. Callers may keep the reference, since the object lives until the program's
    // static objects are destroyed.
    static const MultibandPageDescription page = make();
    return page;
}
} // namespace PercivoBandPage
