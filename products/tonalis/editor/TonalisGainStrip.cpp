/*
 * Builds the strip's fader row and its two label columns, and keeps their texts and bounds in step
 * with the gain range and the UI scale. The row's description is made once and shared by every
 * strip, while each strip counts itself into the processor's shared bandMeterViews on construction
 * and out again on destruction. resized() scales the columns and gives the faders what is left
 * between them; updateRangeLabels() has to be called again whenever the gain range changes, since
 * the strip doesn't listen for that itself.
 */
#include "TonalisGainStrip.h"

#include "TonalisIds.h"
#include "TonalisProcessor.h"

#include <gui/OrvaneLookAndFeel.h>
#include <gui/WidgetDrawing.h>

#include <cmath>
#include <cstdio>

namespace
{
constexpr int bandInputLevelChannels = displayChannelIndex (TonalisDisplayChannel::bandInput);
constexpr int bandOutputLevelChannels = displayChannelIndex (TonalisDisplayChannel::bandOutput);

// The bars and the dB labels both start from this floor, but the label loop in the constructor
// ends at a literal -60. With a floor of -48 the -54 mark would land at -0.125, below the axis, so
// change the two together.
constexpr float barFloorDb = -60.0f;

MultibandPageDescription makeFaderRow()
{
    MultibandPageDescription d;
    d.bandParameterPrefix = TonalisIds::bandGainPrefix;
    d.faderNameSuffix = " Gain";
    d.faderDecimals = 1;
    d.faderUnitWhenShown = false;
    // The track fills from 0 %, the middle of the track, up or down.
    d.faderDefaultMarker = true;
    d.faderDefaultMarkerValue = 0.0f;
    d.barMinimum = barFloorDb;
    d.barMaximum = 0.0f;
    d.barSkew = 0.0f;
    d.bars = { { bandInputLevelChannels, OrvaneLookAndFeel::trace1ColourId, juce::Colour (0xff008000), 0, true, 0.25f, 0.25f,
                 0.75f, 0.375f },
               { bandOutputLevelChannels, OrvaneLookAndFeel::trace2ColourId, juce::Colour (0xffff0000), 0, true, 0.25f, 0.5f,
                 0.75f, 0.375f } };
    return d;
}

juce::String shortestNumber (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.6g", value);
    return text;
}
} // namespace

const MultibandPageDescription& TonalisGainStrip::faderRow()
{
    // Built on the first call and kept until the program ends, so a reference to it stays valid
    // for every strip.
    static const MultibandPageDescription row = makeFaderRow();
    return row;
}

juce::String TonalisGainStrip::rangeMagnitudeText (const OrvaneParameterFloat& range)
{
    // Going through the one-decimal text first rounds the number as the page does; reading it back
    // drops the sign and trailing zeros. "-12.0" becomes "12" and "-12.5" becomes "12.5".
    const auto text = OrvaneParameterFloat::formatNumber (range.getPlainValue(), 1024, 1);
    return shortestNumber (std::abs (text.getDoubleValue()));
}

TonalisGainStrip::TonalisGainStrip (TonalisProcessor& p, ManagedTimerSource& timers, ManagedOpenGLRenderer* renderer)
    : field (p, faderRow(), this, &timers), rangeLabels (0.5f, p.uiScaleParameter), dbLabels (0.5f, p.uiScaleParameter),
      processor (p)
{
    // While this strip exists its band bars need the engine's band signals.
    processor.getSharedState().bandMeterViews.fetch_add (1, std::memory_order_relaxed);
    // These are the margins at scale 1; resized() replaces them with scaled ones.
    for (auto* axis : { &rangeLabels, &dbLabels })
    {
        axis->topMargin = 5;
        axis->bottomMargin = 5;
        axis->fontHeight = 12;
        axis->showTicks = true;
    }

    addAndMakeVisible (field);
    field.setOpenGLMode (renderer != nullptr);
    field.setRenderer (renderer);

    addAndMakeVisible (dbLabels);
    field.setRangeWithSkew (barFloorDb, 0.0f, 0.0f);
    dbLabels.addLabel (5, "0dB", 1.0f);
    for (int db = -6; db >= -60; db -= 6)
    {
        // Maps the floor to 0 and 0 dB to 1, so -6 dB sits at 0.9, -30 dB at 0.5 and -60 dB at 0.
        const auto position = (static_cast<float> (db) - barFloorDb) / -barFloorDb;
        // Multiples of 12 carry a number; the marks between them, such as -6 and -18, are shorter
        // and have no text.
        if (db % 12 == 0)
            dbLabels.addLabel (5, juce::String (db), position);
        else
            dbLabels.addLabel (3, {}, position);
    }

    addAndMakeVisible (rangeLabels);
    // The order of these three calls has to match zeroMark, topMark and bottomMark, because
    // updateRangeLabels() addresses the marks by index. The outer two lie 0.465 either side of the
    // middle and stay blank until that call fills them.
    rangeLabels.addLabel (7, "0dB", 0.5f);
    rangeLabels.addLabel (7, {}, 0.965f);
    rangeLabels.addLabel (7, {}, 0.035f);
    rangeLabels.showTicks = false;
    updateRangeLabels();
}

TonalisGainStrip::~TonalisGainStrip()
{
    // The row leaves the renderer's draw list before anything else of the strip goes.
    field.leaveRenderer();
    processor.getSharedState().bandMeterViews.fetch_sub (1, std::memory_order_relaxed);
}

float TonalisGainStrip::uiScale() const noexcept
{
    return WidgetDrawing::scaleOf (processor.uiScaleParameter);
}

void TonalisGainStrip::updateRangeLabels()
{
    const auto& range = *processor.gainRangeParameter;
    const auto magnitude = rangeMagnitudeText (range);
    // The comparison is on the normalised value, whose middle stands for a range of 0 dB. A range
    // of -12 dB gives "-12" at the top and "+12" at the bottom; exactly 0 dB counts as upward and
    // gives "+0" over "-0".
    const auto upward = range.getValue() >= 0.5f;
    // By index: the two texts can swap, and a search by text would find the wrong one.
    rangeLabels.setLabelText (topMark, (upward ? "+" : "-") + magnitude);
    rangeLabels.setLabelText (bottomMark, (upward ? "-" : "+") + magnitude);
}

void TonalisGainStrip::resized()
{
    const auto s = uiScale();
    const auto w = getWidth(), h = getHeight();
    const auto m = static_cast<int> (5.0f * s);
    dbLabels.topMargin = m;
    dbLabels.bottomMargin = m;
    // The left column takes its width first, the right one what remains, up to its own width, so
    // the faders' width can't go below zero. At scale 1 a strip 40 wide gives 30, 10 and 0.
    const auto leftW = juce::jmin (w, static_cast<int> (static_cast<float> (leftAxisWidth) * s));
    dbLabels.setBounds (0, 0, leftW, h);
    const auto rightW = juce::jmin (w - leftW, static_cast<int> (static_cast<float> (rightAxisWidth) * s));
    rangeLabels.setBounds (w - rightW, 0, rightW, h);
    // The same holds for the height: with h = 8 and m = 5 the top margin takes 5, the bottom one
    // the last 3, and the faders get 0.
    const auto top = juce::jmin (h, m);
    field.setBounds (leftW, top, w - leftW - rightW, (h - top) - juce::jmin (h - top, m));
}

void TonalisGainStrip::lookAndFeelChanged()
{
    rangeLabels.fontHeight = 12;
    for (auto& fader : field.faders)
        fader->setActive (true);
    field.highlightBand (-1);
}
