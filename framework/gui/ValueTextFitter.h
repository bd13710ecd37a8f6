#pragma once

#include <juce_core/juce_core.h>

class OrvaneParameter;

/** The value-text shortening rule of the compact value boxes: the full text with
    unit when it fits, then without unit, then with fewer decimals, then in
    thousands ("12k") where that stays within a tenth of the value, else blanks. A
    value of a parameter whose range shows negative numbers counts a place for the sign
    whatever its own sign, so both signs get one format. Pure function of its inputs. */
namespace ValueTextFitter
{
/** Chooses the text for normalised value v shown in a box that holds
    capacityChars characters. withThousands false leaves out the "k" steps.
    tenthsInThousands puts the tenths of a thousand in the "k" step when they fit,
    with "k" as the decimal mark ("1k2" for 1200; "2k" for 2000), so that
    neighbouring values in a row of narrow boxes still read apart; such boxes (band
    frequencies) write every value from a thousand up so, as frequencyText does, never
    in full digits. */
juce::String fitValueText (const OrvaneParameter& parameter, float normalisedValue, int decimals, bool showUnit,
                           int capacityChars, bool withThousands = true, bool tenthsInThousands = false);

/** A frequency as the band rows write it: whole hertz below a thousand ("878"), from
    there thousands with their tenths and "k" as the decimal mark ("1k1", "2k",
    "11k3"), so that a product writes its frequencies one way on every page. */
juce::String frequencyText (float hz);

/** Characters that fit a box: floor ((max (width, 1) - borders) / (0.7 x charWidth)). */
int capacityFor (int width, int horizontalBorders, int charWidth) noexcept;

/** The parameter's text of a normalised value with given decimals and unit. */
juce::String valueText (const OrvaneParameter& parameter, float normalisedValue, int decimals, bool withUnit);
} // namespace ValueTextFitter
