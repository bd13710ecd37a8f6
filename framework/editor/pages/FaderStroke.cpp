/*
 * Turns pointer positions over a fader row into fader values, grouped in one undo step. press
 * clears the points and opens the step, setPressedBand and extend add points and write the faders
 * through BandFaderWrite, and end closes the step.
 */
#include "FaderStroke.h"

#include "BandFaderWrite.h"
#include "MultibandMeterSliderField.h"

#include <core/parameters/OrvaneParameter.h>
#include <gui/VerticalOrvaneSlider.h>

namespace
{
void setFaderFromHeight (MultibandMeterSliderField& row, int band, float y, const juce::MouseEvent& event)
{
    auto& fader = *row.faders[static_cast<size_t> (band)];
    const auto value =
        event.mods.isAltDown() ? fader.getParameter().getDefaultValue() : static_cast<float> (fader.valueAtHeight (y));
    BandFaderWrite::write (fader, value, event);
}
} // namespace

bool FaderStroke::press (bool onRow, OrvaneAudioProcessor& processor)
{
    drawing = onRow;
    if (onRow)
    {
        points.clear();
        // emplace destroys a hold that is still open before it makes the new one.
        undoStep.emplace (processor);
    }
    return onRow;
}

void FaderStroke::setPressedBand (MultibandMeterSliderField& row, int band, juce::Point<int> point, const juce::MouseEvent& event)
{
    points[band] = { point.x, point.y };
    setFaderFromHeight (row, band, static_cast<float> (point.y), event);
}

void FaderStroke::extend (MultibandMeterSliderField& row, int band, juce::Point<int> point, int numBands,
                          const juce::MouseEvent& event)
{
    // Points are kept per band, so a later point in the same band replaces the earlier one.
    points[band] = { point.x, point.y };
    // The whole stroke is written again for each new point; faders already at their value open no
    // new gesture.
    for (const auto& [i, y] : MultibandPageMaths::strokeHeights (points, row.getWidth(), numBands))
        setFaderFromHeight (row, i, y, event);
}
