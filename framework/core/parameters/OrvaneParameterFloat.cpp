/*
 * Holds the plain value and converts where it meets the host: setValue turns 0..1 into a plain
 * number and getValue does the reverse, both through the range's span and skew. Text is made by
 * way of valueToDisplay and then customText or formatNumber, and read through textToValue and
 * displayToValue. The two setters that take a plain number go through setValue, so its refusal of
 * values and any override apply to them as well.
 */
#include "core/parameters/OrvaneParameterFloat.h"

#include "core/units/Decibels.h"

#include <cmath>

namespace
{
juce::NormalisableRange<float> makeFloatRange (float minimum, float maximum, float skew)
{
    // Build from a valid span first so JUCE's invariant checks stay quiet, then
    // collapse to the requested (possibly empty) span.
    juce::NormalisableRange<float> r (minimum, minimum + 1.0f, 0.0f, skew, false);
    r.end = std::max (minimum, maximum);
    return r;
}

// Casting a double that int cannot hold is undefined, so the number is clamped first and NaN
// becomes 0.
int toInt32 (double x) noexcept
{
    constexpr auto lo = static_cast<double> (std::numeric_limits<int>::min());
    constexpr auto hi = static_cast<double> (std::numeric_limits<int>::max());
    return std::isnan (x) ? 0 : static_cast<int> (juce::jlimit (lo, hi, x));
}
} // namespace

OrvaneParameterFloat::OrvaneParameterFloat (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                            float minimum, float maximum, float defaultPlainValue, const juce::String& unitLabel,
                                            float skew, bool flag, bool)
    : OrvaneParameter (parameterID, parameterName, makeFloatRange (minimum, maximum, skew), unitLabel, flag),
      value (defaultPlainValue), defaultValue (defaultPlainValue),
      textToValue ([] (const juce::String& text) { return text.getFloatValue(); })
{
}

float OrvaneParameterFloat::plainToNormalised (float plainValue) const noexcept
{
    // The formula below handles only a skew measured from the start of the range. makeFloatRange
    // leaves symmetricSkew off, but range is public and may be given it later.
    if (range.symmetricSkew)
        return range.convertTo0to1 (plainValue);

    const auto width = range.end - range.start;
    // The negated test also catches a NaN width, which "width <= 0" would let through to the
    // division.
    if (! (width > 0.0f))
        return 0.0f;

    auto p = juce::jlimit (0.0f, 1.0f, (plainValue - range.start) / width);
    if (std::isnan (p))
        p = 0.0f;
    // In a range of 0 to 100 with skew 0.5, 25 gives 0.25 and then 0.5; normalisedToPlain takes
    // 0.5 back to 0.25 and 25.
    if (range.skew != 1.0f && p > 0.0f)
        p = std::pow (p, range.skew);
    return p;
}

float OrvaneParameterFloat::normalisedToPlain (float normalisedValue) const noexcept
{
    if (range.symmetricSkew)
        return range.convertFrom0to1 (normalisedValue);

    auto n = std::isnan (normalisedValue) ? 0.0f : juce::jlimit (0.0f, 1.0f, normalisedValue);
    if (range.skew != 1.0f && n > 0.0f)
        n = std::exp (std::log (n) / range.skew);
    return range.start + (range.end - range.start) * n;
}

float OrvaneParameterFloat::getValue() const
{
    return plainToNormalised (value);
}

void OrvaneParameterFloat::setValue (float newNormalisedValue)
{
    if (! mayTakeValue (newNormalisedValue))
        return;
    value = normalisedToPlain (newNormalisedValue);
    valueChanged (value);
}

float OrvaneParameterFloat::getDefaultValue() const
{
    return plainToNormalised (defaultValue);
}

void OrvaneParameterFloat::setDefaultValue (float newNormalisedDefault)
{
    defaultValue = normalisedToPlain (newNormalisedDefault);
}

juce::String OrvaneParameterFloat::getText (float normalisedValue, int maximumStringLength) const
{
    return getTextForValue (normalisedValue, maximumStringLength, 2, false);
}

juce::String OrvaneParameterFloat::getTextForValue (float normalisedValue, int maximumStringLength, int decimals,
                                                    bool withLabel) const
{
    auto plain = normalisedToPlain (normalisedValue);

    if (valueToDisplay)
        plain = valueToDisplay (plain);

    // customText gets the number after valueToDisplay and replaces all the formatting below, so
    // the label, the length and negative decimals are its own concern.
    if (customText)
        return customText (plain, decimals, withLabel);

    if (decimals < 0)
        return getLabel();

    auto text = formatNumber (plain, maximumStringLength, decimals);

    if (withLabel)
        text << getLabel();

    return text;
}

juce::String OrvaneParameterFloat::formatNumber (float plain, int maximumStringLength, int decimals)
{
    juce::String text;

    if (decimals > 0)
    {
        const auto step = std::pow (2.0f, -static_cast<float> (decimals) * OrvaneDecibels::log2OfTen);
        // Half a step is added before rounding down: with two decimals the step is about 0.01, and
        // 1.236 becomes floor (124.1) = 124, printed as 1.24.
        const auto k = toInt32 (std::floor ((static_cast<double> (plain) + step / 2.0) / step));
        text = juce::String (static_cast<double> (k) * step, decimals);
    }
    else
    {
        // Halves go upward for negative numbers too: 2.5 gives 3 and -2.5 gives -2.
        text = juce::String (toInt32 (std::floor (static_cast<double> (plain) + 0.5)));
    }

    if (maximumStringLength >= 1)
        text = text.substring (0, maximumStringLength);

    return text;
}

float OrvaneParameterFloat::getValueForText (const juce::String& text) const
{
    auto v = textToValue (text);

    // Typed numbers are in display units and must be plain again before plainToNormalised, which
    // clamps them to the range.
    if (displayToValue)
        v = displayToValue (v);

    return plainToNormalised (v);
}

void OrvaneParameterFloat::setPlainValueWithGesture (float newPlainValue)
{
    const auto normalised = plainToNormalised (newPlainValue);
    beginChangeGesture();
    setValue (normalised);

    // False when setValue refused the number or an override stored something else; that outcome
    // must not be overwritten below.
    const bool taken = value.load() == normalisedToPlain (normalised);
    const bool inRange =
        newPlainValue >= juce::jmin (range.start, range.end) && newPlainValue <= juce::jmax (range.start, range.end);
    // The trip through 0..1 can change the last bits, so the requested number is put back and
    // valueChanged runs again with it. Outside the range the clamped value stays: 30 in a range of
    // -24 to 24 is kept as 24.
    if (taken && inRange && newPlainValue != value.load())
    {
        value = newPlainValue;
        valueChanged (newPlainValue);
    }

    sendValueChangedMessageToListeners (normalised);
    endChangeGesture();
}

void OrvaneParameterFloat::setPlainValueNotifyingHost (float newPlainValue)
{
    if (newPlainValue == value)
        return;

    const auto normalised = plainToNormalised (newPlainValue);
    // Unlike setPlainValueWithGesture, this keeps the number that comes back from 0..1, which can
    // differ from newPlainValue in its last bits.
    setValue (normalised);
    sendValueChangedMessageToListeners (normalised);
}
