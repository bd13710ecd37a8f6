#pragma once

#include "gui/ManagedTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameterChoice;

/** A drop-down over a choice parameter (item ID = index + 1). Follows the
    parameter on every managed tick and writes a choice inside one change gesture.
    Its menu opens asynchronously. Message thread. */
class OrvaneComboBox : public juce::ComboBox, public juce::ComboBox::Listener, public ManagedTimer
{
public:
    OrvaneComboBox (OrvaneParameterChoice& parameter, ManagedTimerSource* timerSource);
    ~OrvaneComboBox() override;

    void managedTimerCallback() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void paint (juce::Graphics&) override;

    /** The parameter the box is bound to. */
    OrvaneParameterChoice& getParameter() const noexcept { return *parameter; }

    float backgroundAlpha = 0.66f;
    /** Read by the look-and-feel, which multiplies it by the UI scale. */
    float baseFontHeight = 15.0f;

protected:
    OrvaneParameterChoice* parameter;
    int lastIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneComboBox)
};

/** A compact drop-down that draws only a chevron beside its text; its choice is
    written without a change gesture. */
class MiniComboBox : public juce::ComboBox, public juce::ComboBox::Listener, public ManagedTimer
{
public:
    MiniComboBox (OrvaneParameterChoice& parameter, ManagedTimerSource* timerSource);
    ~MiniComboBox() override;

    void managedTimerCallback() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void paint (juce::Graphics&) override;
    /** Keeps the text label hidden: the box is laid out no wider than its chevron. */
    void resized() override;

private:
    OrvaneParameterChoice* parameter;
    int lastIndex = -1;
};
