#pragma once

#include <core/processor/OrvaneIdentifiers.h>

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** What a product tells the shared multiband band page (per-band gain, per-band
    transient, ...): the parameter identifiers it binds, its texts, the meter bars
    behind the faders and the scale beside them. Plain data; the product fills one
    per page. Fields with a default are options that most pages leave alone. */
struct MultibandPageDescription
{
    /** A slider with its on/off switch above the fader row. */
    struct Macro
    {
        juce::String sliderId, onOffId;
        juce::String title, leftText, rightText;
        juce::String toggleTooltip, sliderTooltip;
        int decimals = 1;
    };

    /** One bar per band behind the faders, read from display channel firstChannel + band. */
    struct Bar
    {
        int firstChannel = 0;
        int colourId = 0;      ///< scheme colour of the bar
        juce::Colour fallback; ///< when the look-and-feel has no scheme
        int style = 0;         ///< rising (0) or hanging (1)
        bool useMean = true;   ///< reduce with the mean, else the maximum
        float width = 0.25f, offset = 0.25f;
        float upPerBand = 0.75f; ///< u = upPerBand x p, p = band / band count
        float down = 0.375f;     ///< d
    };

    struct AxisMark
    {
        float value = 0.0f;
        int tickLength = 3;
        juce::String text;
    };

    juce::String bandParameterPrefix; ///< followed by the band number, counted from firstBandNumber
    int firstBandNumber = 0;          ///< the lowest band's number in its identifier
    juce::String faderTooltipPrefix;  ///< followed by the band number from 1; empty: no tooltip
    juce::String faderNameSuffix;     ///< fader name: "Band " + index + suffix
    int faderDecimals = 1;
    /** The shown faders' value texts carry the unit (else the number alone). */
    bool faderUnitWhenShown = true;
    bool faderDefaultMarker = false;
    float faderDefaultMarkerValue = 0.0f;

    juce::String bandControlsId, bandControlsName, bandControlsTooltip;
    juce::String drawCurveId { OrvaneIds::drawCurve };
    Macro firstMacro, secondMacro; ///< the second is inactive with a single band
    /** An optional second row of macros (none while thirdMacro has no slider): the third
        under the first, the fourth under the second and inactive with a single band. A
        macro without an on/off identifier shows its title without a switch. */
    Macro thirdMacro, fourthMacro;

    /** An optional box choosing the number of bands in the control row (empty: none). */
    juce::String bandCountId;
    /** An optional button setting every band to maxPlainValue (empty text: none). */
    juce::String maxText, maxTooltip;
    float maxPlainValue = 0.0f;

    juce::String title, unitText;
    juce::String resetText, resetTooltip;
    float resetPlainValue = 0.0f;
    juce::String soloTooltipSuffix { " (cmd+click for multiple)" };

    float barMinimum = -80.0f, barMaximum = 0.0f, barSkew = 0.0f;
    std::vector<AxisMark> axisMarks;
    std::vector<Bar> bars;

    /** Side margins of 28 units that grow with the UI scale (else 28 pixels). */
    bool scaledSideMargins = true;
    /** Fader columns at the nearest pixel (else truncated). */
    bool roundedFaderColumns = false;
    /** Colour mix of the dB scale's texts toward the background. */
    float axisColourMix = 0.5f;
};
