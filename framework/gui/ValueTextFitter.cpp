#include "gui/ValueTextFitter.h"

#include "core/parameters/OrvaneParameterFloat.h"

#include <cmath>

namespace
{
juce::String strip (const juce::String& text)
{
    return text.removeCharacters ("-");
}

/** p / 1000 rounded half up to the decimals and printed with exactly that many, without sign. */
juce::String thousands (float plain, int decimals)
{
    const auto scaled = static_cast<double> (plain) * 0.001;
    const auto factor = std::pow (10.0, decimals);
    const auto rounded = std::floor (scaled * factor + 0.5) / factor;
    return strip (decimals > 0 ? juce::String (rounded, decimals) : juce::String (static_cast<juce::int64> (rounded)));
}

/** The tenths of a thousand with "k" as the decimal mark, without sign: "1k2", "2k". */
juce::String markedTenths (float plain)
{
    const auto tenths = thousands (plain, 1);
    return tenths.endsWith (".0") ? tenths.dropLastCharacters (2) + "k" : tenths.replace (".", "k");
}

/** Whether the parameter shows a negative number at either end of its range. */
bool reachesBelowZero (const OrvaneParameter& parameter)
{
    return ValueTextFitter::valueText (parameter, 0.0f, 0, false).getDoubleValue() < 0.0
           || ValueTextFitter::valueText (parameter, 1.0f, 0, false).getDoubleValue() < 0.0;
}

/** Whether a shortened thousands text (without its sign, "k" as the mark or at the end)
    stays within a tenth of the value: "0k" for 218 or "1k" for 1400 would be read as
    a value the box does not hold, so a blank box is shown instead. */
bool readsAsValue (const juce::String& thousandsText, float plain)
{
    const auto shown = thousandsText.replace ("k", ".").getDoubleValue() * 1000.0;
    return std::abs (shown - std::abs (static_cast<double> (plain))) <= 0.1 * std::abs (static_cast<double> (plain));
}
} // namespace

namespace ValueTextFitter
{
juce::String valueText (const OrvaneParameter& parameter, float v, int decimals, bool withUnit)
{
    if (auto* floatParameter = dynamic_cast<const OrvaneParameterFloat*> (&parameter))
        return floatParameter->getTextForValue (v, 1024, decimals, withUnit);
    return parameter.getText (v, 1024);
}

juce::String frequencyText (float hz)
{
    const auto whole = std::round (hz);
    if (std::abs (whole) < 1000.0f)
        return juce::String (static_cast<int> (whole));
    return (hz < 0.0f ? "-" : "") + markedTenths (hz);
}

int capacityFor (int width, int horizontalBorders, int charWidth) noexcept
{
    if (charWidth <= 0)
        return 0;
    return static_cast<int> (
        std::floor (static_cast<float> (juce::jmax (width, 1) - horizontalBorders) / (0.7f * static_cast<float> (charWidth))));
}

juce::String fitValueText (const OrvaneParameter& parameter, float v, int d, bool showUnit, int n, bool withThousands,
                           bool tenthsInThousands)
{
    const auto full = valueText (parameter, v, d, showUnit);
    const auto intText = strip (valueText (parameter, v, 0, false));
    const auto decText = strip (valueText (parameter, v, d, false));
    const auto unitText =
        dynamic_cast<const OrvaneParameterFloat*> (&parameter) != nullptr ? valueText (parameter, v, -1, false) : juce::String();
    const auto plain = parameter.convertFrom0to1 (v);

    const auto neg = full.getDoubleValue() < 0.0 ? 1 : 0;
    const auto sign = neg == 1 ? juce::String ("-") : juce::String();
    // Every value of a range that reaches below zero keeps a place for the sign, so a
    // row of such boxes shows both signs with the same decimals ("-5.5" beside "5.4",
    // or "-6" beside "5"), never a negative value rounded coarser than a positive one.
    const auto signPlace = juce::jmax (neg, reachesBelowZero (parameter) ? 1 : 0);
    const auto nDec = decText.length() + signPlace;
    const auto nInt = intText.length() + signPlace;
    const auto nUnit = unitText.length();

    // Band-frequency boxes write thousands as the product's frequency rows do.
    const auto alwaysThousands = withThousands && tenthsInThousands && std::abs (std::round (plain)) >= 1000.0f;
    if (! alwaysThousands)
    {
        if (nUnit + nDec <= n)
            return full;
        if (nDec <= n)
            return valueText (parameter, v, d, false);
        if (nInt <= n)
            return valueText (parameter, v, juce::jmin (d, juce::jmax (n - nInt - 1, 0)), false);
    }

    if (withThousands && tenthsInThousands)
    {
        const auto marked = markedTenths (plain);
        // With its unit where that fits, as the values below a thousand beside it.
        if (const auto unit = parameter.getLabel();
            alwaysThousands && showUnit && marked.length() + unit.length() + signPlace <= n && readsAsValue (marked, plain))
            return sign + marked + unit;
        if (marked.length() + signPlace <= n && readsAsValue (marked, plain))
            return sign + marked;
    }

    if (withThousands)
    {
        const auto kText = thousands (plain, d);
        const auto kInt = thousands (plain, 0);
        if (kText.length() + signPlace < n && readsAsValue (kText, plain))
            return sign + kText + "k";
        if (const auto fewer = thousands (plain, juce::jmin (d, juce::jmax (n - (kInt.length() + signPlace) - 2, 0)));
            kInt.length() + signPlace < n && readsAsValue (fewer, plain))
            return sign + fewer + "k";
    }

    return juce::String::repeatedString (" ", n < 0 ? 10 : juce::jmin (n, 10));
}
} // namespace ValueTextFitter
