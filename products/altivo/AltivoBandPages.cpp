/*
 * Describes the two band pages as data: parameter identifiers, texts, meter channels, bar ranges
 * and axis marks. The gain page is filled in field by field, while the transient page starts from
 * the description that TransientEmphasisPage supplies and then adjusts it. Each public function
 * builds its page on the first call and returns a reference to that same constant object from then
 * on.
 */
#include "AltivoBandPages.h"

#include "AltivoIds.h"
#include "engine/AltivoDisplayChannel.h"

#include <editor/pages/TransientEmphasisPage.h>
#include <gui/OrvaneLookAndFeel.h>

namespace AltivoBandPages
{
namespace
{
// Display channel groups of the processor, one channel per band.
constexpr int bandInputLevelChannels = displayChannelIndex (AltivoDisplayChannel::bandInput);
constexpr int bandOutputLevelChannels = displayChannelIndex (AltivoDisplayChannel::bandOutput);
constexpr int bandGainReductionChannels = displayChannelIndex (AltivoDisplayChannel::bandReduction);
constexpr int bandTransientChannels = displayChannelIndex (AltivoDisplayChannel::bandTransient);

MultibandPageDescription makeGainPage()
{
    MultibandPageDescription d;
    // The parameter table builds the band identifiers from this same constant, bandgain0 for the
    // first band, so page and parameters can't drift apart.
    d.bandParameterPrefix = AltivoIds::bandGainPrefix;
    d.faderTooltipPrefix = "Gain for Band ";
    d.faderNameSuffix = " Gain";
    d.faderDecimals = 1;
    d.faderDefaultMarker = true;
    // Equals the default of the band gain parameters and the gain insertBand gives a new band, as
    // does resetPlainValue below. Change them together.
    d.faderDefaultMarkerValue = 0.0f;
    // With this switch off, updateParameters uses unity gain for the bands in use and leaves the
    // parameter values alone, so they apply again when it is switched on.
    d.bandControlsId = AltivoIds::eqActive;
    d.bandControlsName = "EQ Active";
    d.bandControlsTooltip = "Activates the Individual Band Controls, May Increase Processing Load";
    // The texts 0dB and 12dB repeat the range createParameters gives the gain parameter; a new
    // range there needs new texts here.
    d.firstMacro = { AltivoIds::gain,
                     AltivoIds::gainActive,
                     "LIMITER GAIN",
                     "0dB",
                     "12dB",
                     "Activates the Altivo Engine (shift-click to compensate output level)",
                     "Amount of Gain Being Requested by the Altivo Engine (shift-drag to compensate output level)",
                     1 };
    d.secondMacro = { AltivoIds::adaptiveGain,
                      AltivoIds::adaptiveGainActive,
                      "ADAPTIVE GAIN",
                      "0dB",
                      "12dB",
                      "Activates Adaptive Gain Control, May Increase Processing Load",
                      "Allows the Gain Reduction in Each Band to Vary for a Potentially Louder Output, May Effect Tonal "
                      "Balance",
                      1 };
    d.title = "GAIN PER BAND";
    d.unitText = "dB";
    d.resetText = "RESET GAINS";
    d.resetTooltip = "Reset Gain Sliders to 0 dB";
    d.resetPlainValue = 0.0f;
    d.barMinimum = -80.0f;
    d.barMaximum = 0.0f;
    d.barSkew = 0.96f;
    // The marks span barMaximum down to barMinimum and spread out towards the bottom: 1 dB apart
    // down to -6, but 32 dB between the last two.
    d.axisMarks = { { 0, 5, "0dB" },   { -1, 3, {} },  { -2, 3, {} },  { -3, 3, {} },     { -4, 3, {} },    { -5, 3, {} },
                    { -6, 5, "-6" },   { -8, 3, {} },  { -10, 3, {} }, { -12, 5, "-12" }, { -16, 3, {} },   { -20, 3, {} },
                    { -24, 5, "-24" }, { -30, 3, {} }, { -36, 3, {} }, { -48, 5, "-48" }, { -80, 5, "-80" } };
    d.bars = { { bandInputLevelChannels, OrvaneLookAndFeel::trace1ColourId, juce::Colour (0xff008000), 0, true, 0.25f, 0.25f,
                 0.75f, 0.375f },
               { bandOutputLevelChannels, OrvaneLookAndFeel::trace2ColourId, juce::Colour (0xffff0000), 0, true, 0.25f, 0.5f,
                 0.75f, 0.375f },
               { bandGainReductionChannels, OrvaneLookAndFeel::trace3ColourId, juce::Colour (0xff0000ff), 1, true, 0.25f, 0.375f,
                 0.5f, 0.25f } };
    return d;
}

MultibandPageDescription makeTransientPage()
{
    // The assignments that follow overwrite fields of the returned description, so they have to
    // stay after this call.
    auto d = TransientEmphasisPage::describe (
        { AltivoIds::bandTransientPrefix, AltivoIds::bandTransientActive, AltivoIds::transientEmphasis,
          AltivoIds::transientEmphasisActive, AltivoIds::adaptiveTransient, AltivoIds::adaptiveTransientActive },
        "Clean", "Allows Some Transient Signal through to Clipper, More Pronounced with Longer Attack Time",
        bandTransientChannels, 0);
    d.faderNameSuffix = " Transient";
    // The band transient parameters are percentages from 0 to 200, whereas the bar range and axis
    // marks below are in dB.
    d.unitText = "%";
    d.resetText = "RESET TRANS";
    d.resetTooltip = "Reset Transient Sliders to 100%";
    // 100 % is the parameter default and becomes a factor of 1.0 in updateParameters, the same as
    // with the band transients switched off.
    d.resetPlainValue = 100.0f;
    d.barMinimum = 0.0f;
    d.barMaximum = 12.0f;
    // One mark for each dB from 12 to 0. Those at 9 and 3 share the second value of the labelled
    // marks but carry no text.
    d.axisMarks = { { 12, 5, "+12" }, { 11, 3, {} }, { 10, 3, {} }, { 9, 5, {} }, { 8, 3, {} }, { 7, 3, {} },   { 6, 5, "+6" },
                    { 5, 3, {} },     { 4, 3, {} },  { 3, 5, {} },  { 2, 3, {} }, { 1, 3, {} }, { 0, 5, "0dB" } };
    d.scaledSideMargins = false;
    return d;
}
} // namespace

const MultibandPageDescription& gainPage()
{
    // Initialisation of a local static is thread-safe, and because it waits for the first call it
    // doesn't depend on the order in which other files' globals are set up.
    static const MultibandPageDescription page = makeGainPage();
    return page;
}

const MultibandPageDescription& transientPage()
{
    static const MultibandPageDescription page = makeTransientPage();
    return page;
}
} // namespace AltivoBandPages
