#pragma once

#include <gui/OrvaneLabel.h>

#include <array>
#include <memory>

class OrvaneParameterFloat;

/** A row of band-frequency labels under a row of band meters or faders, one centred in
    each band's column with a tick above it; "Hz" is dropped from every label when the
    widest text does not fit a column. Message thread. */
class FreqLabelComponent : public juce::Component
{
public:
    static constexpr int maxLabels = 26;

    /** uiScale may be null (scale 1). */
    explicit FreqLabelComponent (OrvaneParameterFloat* uiScale);
    ~FreqLabelComponent() override;

    /** Shows one label per frequency (Hz, rounded to whole numbers); nothing happens for
        a missing or empty list or more than maxLabels values. */
    void setFrequencies (const float* frequencies, int count);

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumShown() const noexcept { return numShown; }
    const OrvaneLabel& getLabel (int index) const { return *labels[static_cast<size_t> (index)]; }
    float getColumnWidth() const noexcept { return columnWidth; }

    const int tickLength = 5;
    const int fontHeight = 12;
    const float colourMix = 0.25f;

private:
    std::array<std::unique_ptr<OrvaneLabel>, maxLabels> labels;
    int numShown = 0;
    const juce::String unitSuffix { "Hz" };
    juce::String widestText;
    float columnWidth = 0.0f;
    OrvaneParameterFloat* const uiScaleParameter;
};
