#pragma once

#include "gui/OrvaneLabel.h"
#include "gui/ParameterToggleButton.h"

/** A clickable title: a parameter toggle that shows a label instead of a check box. */
class OrvaneLabelButton : public ParameterToggleButton
{
public:
    OrvaneLabelButton (OrvaneParameter& parameter, ManagedTimerSource* timerSource, const juce::String& name,
                       const juce::String& text, OrvaneParameterFloat* uiScale);
    ~OrvaneLabelButton() override;

    OrvaneLabel& getFaceLabel() noexcept { return *faceLabel; }

    void lookAndFeelChanged() override;
    void resized() override;
    void paintButton (juce::Graphics&, bool, bool) override {}

private:
    std::unique_ptr<OrvaneLabel> faceLabel;
};
