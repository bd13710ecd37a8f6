#pragma once

#include <gui/OrvaneLabel.h>

#include <array>
#include <memory>

class OrvaneParameterFloat;

/** A row of band-frequency labels under a row of band meters or faders, one centred in
    each band's column with a tick above it (5 units long); "Hz" is dropped from every
    label when the widest text does not fit a column, and then the tenths of the tens of
    kilohertz. Message thread. */
class FreqLabelComponent : public juce::Component
{
public:
    static constexpr int maxLabels = 26;

    /** uiScale may be null (scale 1). */
    explicit FreqLabelComponent (OrvaneParameterFloat* uiScale);
    ~FreqLabelComponent() override;

    /** Shows one label per frequency in hertz, written as ValueTextFitter::frequencyText
        does ("878", "1k1"); nothing happens for a missing or empty list or more than
        maxLabels values. */
    void setFrequencies (const float* frequencies, int count);

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumShown() const noexcept { return numShown; }
    const OrvaneLabel& getLabel (int index) const { return *labels[static_cast<size_t> (index)]; }
    float getColumnWidth() const noexcept { return columnWidth; }

    /** The tick's length in units of the UI scale. */
    const int tickLength = 5;
    const int fontHeight = 12;
    const float colourMix = 0.25f;

private:
    /** The label of a frequency in one of the row's forms. */
    juce::String textFor (int index, bool withUnit, bool withTenths) const;
    /** The tick's length in pixels at the current scale, 2 at least. */
    int tickLengthNow() const noexcept;

    std::array<std::unique_ptr<OrvaneLabel>, maxLabels> labels;
    std::array<float, maxLabels> frequencies {};
    int numShown = 0;
    const juce::String unitSuffix { "Hz" };
    float columnWidth = 0.0f;
    OrvaneParameterFloat* const uiScaleParameter;
};
