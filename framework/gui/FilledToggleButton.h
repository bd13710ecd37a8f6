#pragma once

#include "gui/DrawnText.h"
#include "gui/ParameterToggleButton.h"
#include "gui/WidgetDrawing.h"

class OrvaneParameterFloat;

/** The parameter switch drawn as a text button that fills with the accent colour
    while on. Message thread. */
class FilledToggleButton : public ParameterToggleButton, public DrawsTexts
{
public:
    FilledToggleButton (OrvaneParameter& parameter, ManagedTimerSource* timerSource, OrvaneParameterFloat* uiScale);
    ~FilledToggleButton() override;

    /** Full alpha when true, half when false; repaints. */
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void lookAndFeelChanged() override;
    /** The shown text's font and area: the owner's font, else the look-and-feel's plain
        font at baseFontHeight, times the UI scale, made smaller where the letters would
        touch the frame, and the area it is drawn into, centred (WidgetDrawing::framedText). */
    WidgetDrawing::FramedText getFramedText();
    /** Pixels the face needs for its shown text at full (unfitted) size, with the frame
        and a clear pixel on each side. */
    int getNaturalTextWidth();
    /** offText while off when it is set, else the button text. */
    juce::String getShownText() const;
    std::vector<DrawnText> getDrawnTexts() override;
    juce::Path getDrawnFrame() override;

    /** A font given by the owner; the initial value (height 0.1) means none. */
    juce::Font font { 0.1f };
    float baseFontHeight = 12.0f;
    float backgroundAlpha = 0.66f;
    /** Shown instead of the button text while off, when not empty. */
    juce::String offText;

private:
    juce::Font getUnfittedFont();

    bool active = true;
    OrvaneParameterFloat* uiScale;
};
