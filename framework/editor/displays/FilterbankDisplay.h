#pragma once

#include "XAxisLabelComponent.h"

#include <gui/ManagedTimer.h>
#include <gui/OrvaneLabel.h>
#include <gui/OrvaneLabelSlider.h>

#include <array>
#include <memory>
#include <vector>

class FilterbankAudioProcessor;
class OrvaneParameterChoice;
class OrvaneParameterFloat;
class OrvaneParameterBool;

/** The filter bank at a glance: a row of centre-frequency sliders, one per band in
    equal columns, over a plot of each band as a triangle on a Mel frequency axis
    (0 Hz … 20 kHz), joined by a dashed line to its slider. Soloed bands are filled; the
    band under the mouse is emphasised with its neighbourhood shaded.

    Polls its parameters on the editor's tick and repaints only when the band count, a
    centre or a solo state changed. Message thread only. */
class FilterbankDisplay : public juce::Component, public ManagedTimer
{
public:
    static constexpr int maxBands = 26;

    FilterbankDisplay (FilterbankAudioProcessor& processor, ManagedTimerSource& timers);
    ~FilterbankDisplay() override;

    /** Emphasises band (−1 or an index past the sliders for none); the caller repaints. */
    void setHoveredBand (int band);
    /** Recomputes the band apexes from the centres last seen, and repaints. */
    void updateFilterPositions();

    /** The Mel position of a frequency: 0 at 0 Hz, 1 at 20 kHz. */
    static float melPosition (float hz) noexcept;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void managedTimerCallback() override;

    int getHoveredBand() const noexcept { return hoveredBand; }
    int getNumVisible() const noexcept { return numVisible; }
    int getNumSliders() const noexcept { return numSliders; }
    int getPlotBottom() const noexcept { return plotBottom; }
    const std::vector<float>& getPeakX() const noexcept { return peakX; }
    const std::vector<float>& getColumnCentreX() const noexcept { return columnCentreX; }
    OrvaneLabelSlider& getSlider (int band) { return *sliders[static_cast<size_t> (band)]; }
    XAxisLabelComponent& getAxis() noexcept { return axis; }

    const int leftMargin = 5;
    const int rightMargin = 5;

private:
    float uiScaleValue() const noexcept;
    /** Where narrow boxes shorten neighbouring centres to the same text ("1k" for 1000
        and 1050 Hz), only the first of them shows it: a row of equal texts would not
        tell the bands apart. A box left blank by shortening shows nothing either. */
    void keepShownTextsApart();

    std::array<std::unique_ptr<OrvaneLabelSlider>, maxBands> sliders;
    XAxisLabelComponent axis { 5, 5, 12, 0.25f, nullptr };
    OrvaneLabel captionLabel { "", "", nullptr };
    int hoveredBand = -1;
    int numVisible = maxBands;
    const int numSliders = maxBands;
    int plotBottom = 0;
    std::array<OrvaneParameterFloat*, maxBands> centreParameters {};
    std::array<OrvaneParameterBool*, maxBands> soloParameters {};
    OrvaneParameterChoice* numFiltersParameter;
    std::array<float, maxBands> centreValues {};
    std::vector<float> peakX;
    std::vector<float> columnCentreX;
    std::array<bool, maxBands> soloStates {};
    OrvaneParameterFloat* uiScaleParameter;
};
