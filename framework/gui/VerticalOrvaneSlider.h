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
        clamped to the range): a pointer on a value's axis line or thumb writes that value. */
    double valueAtHeight (float y);

    void updateValueLabel() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    /** Box width when not -1; -1 lets the box follow the value text. */
    int fixedThumbWidth = -1;
};

/** The vertical slider with its value growing downwards. */
class ReversedVerticalOrvaneSlider : public VerticalOrvaneSlider
{
public:
    using VerticalOrvaneSlider::VerticalOrvaneSlider;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;
};
