#pragma once

#include "gui/OrvaneLabel.h"
#include "gui/ParameterSlider.h"

class OrvaneParameterFloat;

/** The styled parameter slider: a value label, its own track, value box and default
    marker, half strength when inactive, the short name after a pause when asked.
    Kinds: HorizontalOrvaneSlider, VerticalOrvaneSlider, ReversedVerticalOrvaneSlider,
    MiniLabelKnob. Message thread. */
class OrvaneSliderBase : public ParameterSlider, public juce::Label::Listener
{
public:
    /** nameWhenIdle: start with the short name showing and go back to it about 11 ticks
        after the pointer left or the value last changed (else the value always shows). */
    OrvaneSliderBase (OrvaneParameter& parameter, ManagedTimerSource* timerSource, OrvaneParameterFloat* uiScale,
                      bool nameWhenIdle = false);
    ~OrvaneSliderBase() override;

    /** Sets the value text and the value label's bounds. */
    virtual void updateValueLabel() {}
    /** Remembers the text shown when the value editor opened. */
    void editorShown (juce::Label*, juce::TextEditor&) override;
    /** Writes the typed value (without a change gesture) when the text was changed. */
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void labelTextChanged (juce::Label*) override {}
    virtual void showValueLabel();
    virtual void setActive (bool shouldBeActive);
    virtual void setNameText (const juce::String& newName);
    void updateDefaultValuePosition();

    bool isActive() const noexcept { return active; }
    /** The area inside the frame drawn around the value (its brackets' strokes left
        out), in the slider's coordinates; empty for a slider that draws none. The value
        text is laid out to stay inside it. */
    virtual juce::Rectangle<float> getValueFrameInterior() { return {}; }
    OrvaneLabel& getValueLabel() noexcept { return *valueLabel; }
    OrvaneLabel& getNameLabel() noexcept { return *nameLabel; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void startedDragging() override;
    void valueChanged() override;
    juce::String getTextFromValue (double value) override;
    bool updateFromParameter() override;
    void managedTimerCallback() override;
    void lookAndFeelChanged() override;

    int numDecimals = 2;
    bool showUnit = true;
    bool showDefaultMarker = false;
    /** Plain value of the default; call updateDefaultValuePosition after changing it. */
    float defaultValue = 0.0f;
    bool showNameWhenIdle = false;

protected:
    /** Width of "O" in the value label's font, rounded up. */
    int getCharWidth();
    /** A colour ID of this slider with its alpha multiplied by the drawing alpha. */
    juce::Colour colourTimesAlpha (int colourId) const;
    /** The value box's fill, times alpha: the text colour while the value is being typed
        (so the editor reads as a selection), otherwise the box colour at boxAlpha. */
    juce::Colour getValueBoxColour() const;
    /** Text colour mixed 75 % toward the background, times alpha. */
    juce::Colour getDimColour() const;
    juce::Colour getGlowColour() const;
    juce::Colour getOutlineColour (juce::Colour normal) const;
    int horizontalBorders() const;
    float getScale() const noexcept;

    std::unique_ptr<OrvaneLabel> valueLabel, nameLabel;
    int valueTextWidth = 0;
    float thumbWidth = 50.0f;
    float thumbHeight = 18.0f;
    bool active = true;
    float alpha = 1.0f;
    float boxAlpha = 0.66f;
    float defaultPosition = 0.0f;
    int idleTicks = 0;
    juce::String shortName;
    juce::String textWhenEditorOpened;
    OrvaneParameterFloat* uiScale;
};
