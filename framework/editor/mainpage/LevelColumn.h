#pragma once

#include "LevelColumnLayout.h"

#include <editor/displays/TickMeter.h>
#include <editor/displays/VerticalLine.h>
#include <gui/FilledToggleButton.h>
#include <gui/ManagedTimer.h>
#include <gui/MiniLabelKnob.h>
#include <gui/OrvaneComboBox.h>
#include <gui/OrvaneLabel.h>

#include <memory>

class OrvaneParameterBool;
class OrvaneParameterChoice;

/** The input or output column of a product's main page: caption, level knob, tick
    meter and the rule beside the column. An output column may also carry the AUTO
    switch with its output mode selector: on each tick it shows the AUTO switch in the
    knob's place while the mode is not manual (index 0), the knob otherwise.

    The parts are children of the page itself; the page adds them with addTo and
    places them with setBounds from LevelColumnLayout. They are known by the component
    IDs of the caption's text in lower case, spaces left out, followed by "Caption",
    "Knob", "Meter", "Auto" and "Mode" ("outputKnob"). Message thread. */
class LevelColumn : public ManagedTimer
{
public:
    struct Texts
    {
        juce::String captionName, captionText, knobTooltip;
    };

    /** The AUTO alternative to the knob, with the selector that chooses between them. */
    struct AutoOutput
    {
        OrvaneParameterBool& compensation;
        OrvaneParameterChoice& mode;
        juce::String autoTooltip;
    };

    /** level and the other parameters are the processor's; they and timers outlive
        the column. */
    LevelColumn (TickMeter::ScaleSide scaleSide, OrvaneParameter& level, ManagedTimerSource& timers,
                 OrvaneParameterFloat* uiScale, const Texts& texts);
    LevelColumn (TickMeter::ScaleSide scaleSide, OrvaneParameter& level, ManagedTimerSource& timers,
                 OrvaneParameterFloat* uiScale, const Texts& texts, const AutoOutput& autoOutput);
    ~LevelColumn() override;

    /** Adds the rule, the meter, the knob (or the AUTO switch) with the selector and
        the caption as children of page, in that order. */
    void addTo (juce::Component& page);
    void setBounds (const LevelColumnLayout::Bounds& bounds, juce::Rectangle<int> ruleBounds);

    /** One audio channel's meter column: its peak channel, then its mean channel. */
    void addLevels (int meterColumn, DisplayChannelMutableBase* peak, DisplayChannelMutableBase* mean);

    /** Whether the AUTO switch is in the knob's place. */
    bool showsAuto() const noexcept { return autoShown; }

    /** Swaps the knob and the AUTO switch when the output mode has changed. */
    void managedTimerCallback() override;

    /** The meter's gain-reduction column (an output column's first), fed by reduction. */
    void addReduction (DisplayChannelMutableBase* reduction);
    /** Clears the meter's held peaks. */
    void resetPeaks();
    /** The knob's margin, which the page's layout keeps around it. */
    int getKnobMargin() const noexcept { return knob.margin; }
    /** The caption and the knob, which the tours point at. */
    const juce::Component& getCaption() const noexcept { return caption; }
    const juce::Component& getKnob() const noexcept { return knob; }

private:
    OrvaneLabel caption;
    MiniLabelKnob knob;
    TickMeter meter;
    VerticalLine rule;
    /** Output columns with an output mode only, else null. */
    std::unique_ptr<FilledToggleButton> autoButton;
    std::unique_ptr<MiniComboBox> modeSelector;

    bool modeIsAutomatic() const noexcept;
    void showMode (bool automatic);

    OrvaneParameterChoice* mode = nullptr;
    bool autoShown = false;

    JUCE_DECLARE_NON_COPYABLE (LevelColumn)
};
