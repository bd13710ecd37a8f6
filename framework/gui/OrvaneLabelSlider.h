#pragma once

#include "gui/OrvaneLabel.h"
#include "gui/ParameterSlider.h"
#include "gui/ValueLookAndFeel.h"

#include <functional>

class OrvaneParameterFloat;

/** A compact bracketed value box bound to a parameter: shows the value as text
    (shortened to fit), changes it by dragging, and takes a typed value on a
    double-click. Message thread. */
class OrvaneLabelSlider : public ParameterSlider, public juce::Label::Listener
{
public:
    OrvaneLabelSlider (OrvaneParameter& parameter, ManagedTimerSource* timerSource, OrvaneParameterFloat* uiScale);
    ~OrvaneLabelSlider() override;

    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }
    void updateValueText();

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    /** JUCE announces no look-and-feel change when a component gains a parent: the
        value label (and the editor it opens, with its selection colours) would keep
        the unstyled look until the next scheme change. */
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged() override;
    juce::String getTextFromValue (double value) override;
    bool updateFromParameter() override;
    void labelTextChanged (juce::Label*) override;

    OrvaneLabel& getValueLabel() noexcept { return *valueLabel; }

    /** Called after each change of the shown value text, so that a row of boxes can
        keep its texts apart. */
    std::function<void()> onValueTextChanged;

    int numDecimals = 2;
    bool showUnit = true;
    /** Shortened thousands keep their tenths ("1k2"); see ValueTextFitter. */
    bool tenthsInThousands = false;

private:
    // The value label's margin left and right of its text, in pixels.
    static constexpr int normalSideBorder = 2;

    ValueLookAndFeel valueLookAndFeel;
    std::unique_ptr<OrvaneLabel> valueLabel;
    int valueTextWidth = 0;
    float labelWidth = 0.0f;
    float labelHeight = 18.0f;
    bool active = true;
    float boxAlpha = 0.7f;
};
