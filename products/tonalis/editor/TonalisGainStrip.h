#pragma once

#include <editor/displays/YAxisLabelComponent.h>
#include <editor/pages/MultibandMeterSliderField.h>
#include <editor/pages/MultibandPageDescription.h>

class ManagedOpenGLRenderer;
class ManagedTimerSource;
class TonalisProcessor;

/** The equaliser's strip of band-gain faders: the shared fader row (one fader per band
    on "scaledbandgain", each in front of its band's input and output level bars) between
    a dB scale for the bars on the left and the gain range's labels on the right.

    A plain container: the integrated gain page owns it, places it and does every edit
    (draw curve, reset, band enable), so the strip has no mouse handling of its own.
    Message thread; the bars are drawn by the OpenGL renderer when one is given. */
class TonalisGainStrip : public juce::Component
{
public:
    /** Base widths of the two label columns, scaled by "UI Scale"; the gain page uses them
        as the side margins of its band columns too. */
    static constexpr int leftAxisWidth = 30;
    static constexpr int rightAxisWidth = 30;

    /** The description of the equaliser's fader row: percentage band gains without a
        unit in their value text, two bars per band, a linear -60 ... 0 dB bar scale. */
    static const MultibandPageDescription& faderRow();

    /** The range text as the page shows it: |range| in its shortest form ("12", "12.5"),
        from the range's own one-decimal text. */
    static juce::String rangeMagnitudeText (const OrvaneParameterFloat& range);

    /** renderer: the editor's OpenGL renderer for the live page, null to draw in software. */
    TonalisGainStrip (TonalisProcessor& processor, ManagedTimerSource& timers, ManagedOpenGLRenderer* renderer);
    ~TonalisGainStrip() override;

    /** Writes the top and bottom range labels from the current gain range: the top one
        "+" and the bottom one "-" for a range of 0 dB or more, the other way round below. */
    void updateRangeLabels();

    void paint (juce::Graphics&) override {}
    void resized() override;
    void lookAndFeelChanged() override;

    MultibandMeterSliderField field;
    YAxisLabelComponent rangeLabels;
    YAxisLabelComponent dbLabels;

    /** Index of the range column's marks. */
    static constexpr int zeroMark = 0, topMark = 1, bottomMark = 2;

private:
    float uiScale() const noexcept;

    TonalisProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonalisGainStrip)
};
