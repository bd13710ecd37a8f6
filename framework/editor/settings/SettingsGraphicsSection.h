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
    /** Once inside an editor, the note under "Use OpenGL" says why the editor draws in
        software when OpenGL was asked for and refused for a software rasteriser. */
    void parentHierarchyChanged() override;

    /** Says under "Use OpenGL" either that the setting needs the editor opened again or,
        when OpenGL was refused for a software rasteriser, why it is not used. */
    void showOpenGLNote (bool refusedForSoftware);

    static constexpr const char* usualOpenGLNote =
        "*after changing this setting you must close and re-open the UI before it will take effect";
    /** The note's text when OpenGL was refused because this system renders it in software. */
    static constexpr const char* softwareOpenGLNote =
        "*OpenGL is not used here: this system renders it in software, at several times the cost";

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
    /** Shows noteText in openGLNote's box (placed at noteArea), broken into lines
        where one line would be wider than the box. */
    void placeNote (juce::Rectangle<int> noteArea);

    OrvaneParameterFloat* uiScale;
    juce::String noteText { usualOpenGLNote };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsGraphicsSection)
};
