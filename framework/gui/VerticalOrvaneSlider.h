#pragma once

#include "gui/OrvaneSliderBase.h"

/** A vertical track with a value box as its thumb; the value text follows the
    shortening rule of the compact value boxes. */
class VerticalOrvaneSlider : public OrvaneSliderBase
{
public:
    VerticalOrvaneSlider (OrvaneParameter& parameter, ManagedTimerSource* timerSource, OrvaneParameterFloat* uiScale,
                          bool nameWhenIdle = false);

    virtual void drawThumb (juce::Graphics&, float centreY);
    virtual juce::Rectangle<float> getThumbBounds (float centreY) const;
    virtual float getThumbCentre (double value);
    /** The value whose thumb centre lies at height y (the inverse of getThumbCentre,
        clamped to the range): a pointer on a value's axis line or thumb writes that value.
        The rows within defaultMarkRows / 2 of the default's thumb centre (a default inside
        the range) write the default exactly. */
    double valueAtHeight (float y);

    void updateValueLabel() override;
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void resized() override;
    void paint (juce::Graphics&) override;
    juce::Rectangle<float> getValueFrameInterior() override;

    /** Box width when not -1; -1 lets the box follow the value text. */
    int fixedThumbWidth = -1;

    /** How many pixel rows around the default's thumb centre mean the default. */
    static constexpr float defaultMarkRows = 3.0f;

private:
    /** How many letters beyond the counted capacity the fitting starts from: the
        measured fit then decides. */
    static constexpr int longestUncountedForm = 4;
    /** The value label's left and right border, and the one of a column too narrow. */
    static constexpr int usualValueBorder = 2, narrowValueBorder = 1;
};

/** The vertical slider with its value growing downwards. */
class ReversedVerticalOrvaneSlider : public VerticalOrvaneSlider
{
public:
    using VerticalOrvaneSlider::VerticalOrvaneSlider;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;
};
