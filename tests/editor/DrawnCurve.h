#pragma once

#include "editor/PageEvents.h"

#include <editor/pages/MultibandMeterSliderField.h>

#include <gtest/gtest.h>

#include <functional>

/** A curve drawn across a band page's faders (draw-curve on) and what it must leave: the
    bands it passes over on the straight line between its two points, the rest untouched. */
struct DrawnCurve
{
    int fromBand;
    float fromValue; ///< normalised, where the press lands on the first fader's thumb
    int toBand;
    float toValue; ///< normalised, where the drag ends on the last fader's thumb

    /** Presses, drags and lets go; the page hears the faders' events (it listens to them). */
    void drawOn (juce::Component& page, MultibandMeterSliderField& field) const
    {
        auto& pressed = *field.faders[(size_t) fromBand];
        page.mouseDown (eventOnFader (pressed, field, thumbOf (field, fromBand, fromValue)));
        page.mouseDrag (eventOnFader (pressed, field, thumbOf (field, toBand, toValue)));
        page.mouseUp (eventOnFader (pressed, field, thumbOf (field, toBand, toValue)));
    }

    /** Each band from the first to the last reads the plain value on the straight line
        from lowPlain (at the first) to highPlain (at the last), within tolerance; `alsoCheck`
        runs for each of those bands as well. */
    void expectLine (const std::function<float (int band)>& plainOf, float lowPlain, float highPlain, float tolerance,
                     const std::function<void (int band)>& alsoCheck = {}) const
    {
        for (int band = fromBand; band <= toBand; ++band)
        {
            SCOPED_TRACE (band);
            const auto along = static_cast<float> (band - fromBand) / static_cast<float> (toBand - fromBand);
            EXPECT_NEAR (plainOf (band), lowPlain + (highPlain - lowPlain) * along, tolerance);
            if (alsoCheck)
                alsoCheck (band);
        }
    }

    /** Where a band's fader draws the thumb of a normalised value, in the field. */
    static juce::Point<int> thumbOf (MultibandMeterSliderField& field, int band, float value)
    {
        auto& fader = *field.faders[(size_t) band];
        return { fader.getBounds().getCentreX(), fader.getY() + juce::roundToInt (fader.getThumbCentre (value)) };
    }
};
