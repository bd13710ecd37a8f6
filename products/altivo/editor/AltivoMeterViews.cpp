// The three views of the main page's display block.
#include "AltivoMainPage.h"
#include "AltivoMeterColours.h"
#include "AltivoProcessor.h"

#include <gui/OrvaneLookAndFeel.h>

namespace
{
// Replaces all labels of the axis. Positions come from the display's own scale, so the display's
// range has to be set before this is called.
void fillAxis (YAxisLabelComponent& axis, const std::vector<AltivoMeterColours::Tick>& ticks, const SkewedLevelScale& scale,
               float minimum, float maximum)
{
    axis.clearLabels();
    // Clamping keeps a tick outside the range at the end of the axis instead of beyond it.
    for (const auto& tick : ticks)
        axis.addLabel (tick.kind, juce::String::fromUTF8 (tick.text),
                       scale.position (juce::jlimit (minimum, maximum, tick.valueDb)));
    // JUCE calls resized by itself only when the size changes, so new labels on an axis of
    // unchanged size need this explicit call.
    axis.resized();
    axis.repaint();
}

// Shared by the level history and the band bars; the gain-reduction view passes 0 instead.
constexpr float historySkew = 0.96f;
} // namespace

// Starts from a blank state: both displays are emptied and hidden along with the controls and axes
// of the single views, then the chosen view turns on what it needs. A new control that belongs to
// one view has to be hidden here too, or it stays visible after switching away.
void AltivoMainPage::updateMeterView()
{
    const auto n = currentBandCount();
    // The views only add sources, so without clearing, each update would stack another set on top
    // of the old one.
    historyDisplay.clearSources();
    historyDisplay.setVisible (false);
    barDisplay.clearSources();
    barDisplay.setVisible (false);
    for (size_t i = 0; i < 3; ++i)
    {
        bandMeterSwitches[i]->setVisible (false);
        bandMeterCaptions[i]->setVisible (false);
    }
    // A braced list in a range-based for needs one common element type, hence the casts from the
    // different component classes.
    for (juce::Component* c :
         { static_cast<juce::Component*> (&stackChoice), static_cast<juce::Component*> (&spreadChoice),
           static_cast<juce::Component*> (&stackCaption), static_cast<juce::Component*> (&spreadCaption),
           static_cast<juce::Component*> (&historyAxisLeft), static_cast<juce::Component*> (&historyAxisRight),
           static_cast<juce::Component*> (&barAxisLeft), static_cast<juce::Component*> (&barAxisRight) })
        c->setVisible (false);

    switch (processor.meterSelectParameter->getIndex())
    {
    case 0:
        showInputOutputView();
        break;
    case 1:
        showReductionView (n);
        break;
    case 2:
        showFilterBankView (n);
        break;
    // Any other index leaves both displays hidden; the time axis and the frequency row keep the
    // visibility they had, since the reset above does not touch them.
    default:
        break;
    }
}

// Feeds the history display with the peak channels. The output trace has no scheme colour of its
// own: it is derived from the input colour and the background, so it follows scheme changes when
// the view is rebuilt.
void AltivoMainPage::showInputOutputView()
{
    const auto input = findColour (OrvaneLookAndFeel::trace1ColourId);
    const auto aboveCeiling = findColour (OrvaneLookAndFeel::trace2ColourId);
    const auto output = AltivoMeterColours::outputTraceColour (input, findColour (OrvaneLookAndFeel::backgroundColourId));

    historyDisplay.setSpread (false);
    historyDisplay.addLabelledSource (processor.getDisplayChannel (AltivoDisplayChannel::inputAboveCeiling), aboveCeiling,
                                      "Input Peak Above Ceiling", 2);
    historyDisplay.addLabelledSource (processor.getDisplayChannel (AltivoDisplayChannel::inputPeakHistory), input,
                                      "Input Peak Level", 2);
    // The output history is added twice, here in the input colour at about half opacity and next
    // in its own colour. The cast to uint8 selects the 8-bit alpha overload, where 0x80 is 128 of
    // 255.
    historyDisplay.addLabelledSource (processor.getDisplayChannel (AltivoDisplayChannel::outputPeakHistory),
                                      input.withAlpha (static_cast<juce::uint8> (0x80)), {}, 2);
    historyDisplay.addLabelledSource (processor.getDisplayChannel (AltivoDisplayChannel::outputPeakHistory), output,
                                      "Output Peak Level", 0);
    // Comes before the axes are filled, because their tick positions are read from this scale.
    historyDisplay.setRangeWithSkew (-40.0f, 3.0f, historySkew);
    historyDisplay.setVisible (true);

    for (auto* axis : { &historyAxisLeft, &historyAxisRight })
    {
        fillAxis (*axis, AltivoMeterColours::inputOutputTicks(), historyDisplay.getScale(), -40.0f, 3.0f);
        axis->setVisible (true);
    }
    timeAxis.setVisible (true);
    frequencyRow.setVisible (false);
}

// Adds one gain trace per band, then sets up the axes for the stacked or spread arrangement.
// Changing the band count alters colours, opacity and axis names together, so the whole view has
// to be rebuilt.
void AltivoMainPage::showReductionView (int n)
{
    const auto spread = processor.reductionSpreadParameter->getIndex() == 1;
    historyDisplay.setSpread (spread);
    const auto alpha = AltivoMeterColours::reductionTraceAlpha (n, spread);
    // The trace colour ids belong to OrvaneLookAndFeel. Under another look-and-feel no traces are
    // added, but range, choices and axes are still set up.
    if (dynamic_cast<OrvaneLookAndFeel*> (&getLookAndFeel()) != nullptr)
    {
        const auto base = findColour (OrvaneLookAndFeel::trace3ColourId);
        for (int b = 0; b < n; ++b)
        {
            // Runs from 0 up to just below 1: four bands give 0, 0.25, 0.5 and 0.75.
            const auto t = static_cast<float> (b) / static_cast<float> (n);
            const auto colour = AltivoMeterColours::bandGradient (base, t, 0.5f, 0.25f).withAlpha (alpha);
            // With a single band the first test wins, so it is called Low Band.
            const auto label = b == 0 ? juce::String ("Low Band") : b == n - 1 ? juce::String ("High Band") : juce::String ("-");
            historyDisplay.addLabelledSource (processor.getDisplayChannel (AltivoDisplayChannel::bandGain, b), colour, label, 0);
        }
    }
    historyDisplay.setRangeWithSkew (-12.0f, 6.0f, 0.0f);
    historyDisplay.setVisible (true);
    for (juce::Component* c : { static_cast<juce::Component*> (&stackChoice), static_cast<juce::Component*> (&spreadChoice),
                                static_cast<juce::Component*> (&stackCaption), static_cast<juce::Component*> (&spreadCaption) })
        c->setVisible (true);

    const auto& scale = historyDisplay.getScale();
    // Spread, the left axis shows decibels and the right one names bands; stacked, both show the
    // same decibel ticks.
    if (spread)
    {
        fillAxis (historyAxisLeft, AltivoMeterColours::spreadReductionTicks(), scale, -12.0f, 6.0f);
        historyAxisRight.clearLabels();
        // Bands sit at even steps that leave both ends free: with four bands, at 0.2, 0.4, 0.6 and
        // 0.8. The divisor uses the full band count, so the names keep their places when every
        // second one is skipped.
        for (const auto b : AltivoMeterColours::namedSpreadBands (n))
            historyAxisRight.addLabel (3, AltivoMeterColours::shortBandName (b),
                                       static_cast<float> (b + 1) / static_cast<float> (n + 1), juce::String (b + 1));
        historyAxisRight.resized();
        historyAxisRight.repaint();
    }
    else
        for (auto* axis : { &historyAxisLeft, &historyAxisRight })
            fillAxis (*axis, AltivoMeterColours::stackedReductionTicks(), scale, -12.0f, 6.0f);

    historyAxisLeft.setVisible (true);
    historyAxisRight.setVisible (true);
    timeAxis.setVisible (true);
    frequencyRow.setVisible (false);
}

// Gives each band three bars, for output, input and reduction, all under the same band index.
// Levels rise while the reduction hangs, and the frequency row replaces the time axis because the
// bars are laid out by band.
void AltivoMainPage::showFilterBankView (int n)
{
    if (dynamic_cast<OrvaneLookAndFeel*> (&getLookAndFeel()) != nullptr)
    {
        const auto input = findColour (OrvaneLookAndFeel::trace1ColourId);
        const auto output = findColour (OrvaneLookAndFeel::trace2ColourId);
        const auto reduction = findColour (OrvaneLookAndFeel::trace3ColourId);
        for (int b = 0; b < n; ++b)
        {
            const auto t = static_cast<float> (b) / static_cast<float> (n);
            barDisplay.addBandSource (processor.getDisplayChannel (AltivoDisplayChannel::bandOutput, b),
                                      AltivoMeterColours::bandGradient (output, t, 0.75f, 0.375f), BarGeometry::rising, b, false,
                                      0.45f, 0.5f);
            barDisplay.addBandSource (processor.getDisplayChannel (AltivoDisplayChannel::bandInput, b),
                                      AltivoMeterColours::bandGradient (input, t, 0.75f, 0.375f), BarGeometry::rising, b, false,
                                      0.45f, 0.05f);
            // The reduction bars use a narrower gradient than the level bars: the lowest band is
            // darkened by 0.8 here and by about 0.73 there.
            barDisplay.addBandSource (processor.getDisplayChannel (AltivoDisplayChannel::bandReduction, b),
                                      AltivoMeterColours::bandGradient (reduction, t, 0.5f, 0.25f), BarGeometry::hanging, b,
                                      false, 0.45f, 0.225f);
        }
    }
    barDisplay.setRangeWithSkew (-80.0f, 0.0f, historySkew);
    barDisplay.setVisible (true);
    for (size_t i = 0; i < 3; ++i)
    {
        bandMeterSwitches[i]->setVisible (true);
        bandMeterCaptions[i]->setVisible (true);
    }
    for (auto* axis : { &barAxisLeft, &barAxisRight })
    {
        fillAxis (*axis, AltivoMeterColours::filterBankTicks(), barDisplay.getScale(), -80.0f, 0.0f);
        axis->setVisible (true);
    }
    timeAxis.setVisible (false);
    frequencyRow.setVisible (true);
}
