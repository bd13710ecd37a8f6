#pragma once

#include <gui/FilledToggleButton.h>
#include <gui/MiniLabelKnob.h>
#include <gui/OrvaneComboBox.h>
#include <gui/OrvaneLabel.h>

class OrvaneAudioProcessor;
class ManagedTimerSource;

/** The settings page's Graphics section: "Show Meters", "Animation Brightness",
    "Use OpenGL" and "Color Scheme", each bound to its base parameter. Message thread. */
class SettingsGraphicsSection : public juce::Component
{
public:
    SettingsGraphicsSection (OrvaneAudioProcessor& processor, ManagedTimerSource& timers);
    ~SettingsGraphicsSection() override;

    void resized() override;

    OrvaneSectionHeader title;
    OrvaneLabel metersLabel;
    FilledToggleButton metersButton;
    OrvaneLabel brightnessLabel;
    MiniLabelKnob brightnessKnob;
    OrvaneLabel openGLLabel;
    FilledToggleButton openGLButton;
    OrvaneLabel openGLNote;
    OrvaneLabel schemeLabel;
    OrvaneComboBox schemeBox;

private:
    OrvaneParameterFloat* uiScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsGraphicsSection)
};
