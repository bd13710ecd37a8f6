/*
 * Works out the numbers and colours the three meter views draw with, and holds no component or
 * changing state of its own. Band traces and bars get their shades from bandGradient, while
 * outputTraceColour derives a second trace colour from the first by comparing brightness. The tick
 * functions give scale marks in decibels, which fillAxis in the views turns into axis positions.
 * The fixed tables are built once and handed out by reference; the computed lists are returned by
 * value.
 */
#include "AltivoMeterColours.h"

#include <cmath>

namespace AltivoMeterColours
{
juce::Colour bandGradient (juce::Colour base, float t, float spread, float pivot)
{
    const auto x = spread * t;
    const auto shade = [&] (juce::uint8 c) -> juce::uint8 {
        const auto value = static_cast<float> (c);
        if (t >= 0.5f)
            return static_cast<juce::uint8> (255.0f - (255.0f - value) * (1.0f / (1.0f + (x - pivot))));
        return static_cast<juce::uint8> (value * (1.0f / (1.0f + (pivot - x))));
    };
    return juce::Colour (shade (base.getRed()), shade (base.getGreen()), shade (base.getBlue()), base.getAlpha());
}

float brightness (juce::Colour c)
{
    const auto r = static_cast<float> (c.getRed()), g = static_cast<float> (c.getGreen()), b = static_cast<float> (c.getBlue());
    // The weights already contain the division by 255 squared, so raw channel values go in and
    // white comes out at about 1.
    return std::sqrt (3.706267e-6f * r * r + 1.0626683e-5f * g * g + 1.0457518e-6f * b * b);
}

juce::Colour outputTraceColour (juce::Colour input, juce::Colour background)
{
    constexpr float factor = 0.58823526f;
    // Equal brightness counts as not lighter, so the trace is then darkened.
    const auto lighter = brightness (input) > brightness (background);
    const auto shade = [&] (juce::uint8 c) -> juce::uint8 {
        const auto value = static_cast<float> (c);
        // A channel of 200 becomes 222 when lightened and 117 when darkened; the cast drops the
        // fraction.
        return static_cast<juce::uint8> (lighter ? 255.0f - (255.0f - value) * factor : value * factor);
    };
    return juce::Colour (shade (input.getRed()), shade (input.getGreen()), shade (input.getBlue()), input.getAlpha());
}

juce::uint8 reductionTraceAlpha (int numBands, bool spread)
{
    // At least one band is assumed, which keeps the division below away from zero.
    const auto n = static_cast<float> (std::max (1, numBands));
    const auto q = std::min ((spread ? 13.0f : 7.0f) / n, 1.0f);
    if (q >= 1.0f)
        return 0xff;
    // 14 stacked bands give 7 / 14 = 0.5, so 127.5, which rounds to the even 128.
    return static_cast<juce::uint8> (std::nearbyint (255.0f * q)); // the default rounding mode: half to even
}

const std::vector<Tick>& inputOutputTicks()
{
    // Built on the first call and kept for the whole run, so callers may hold the reference.
    static const std::vector<Tick> ticks { { 3, 5, "+3" },    { 2, 3, "" },   { 1, 3, "" },      { 0, 5, "0dB" },
                                           { -2, 3, "" },     { -4, 3, "" },  { -6, 5, "-6" },   { -9, 3, "" },
                                           { -12, 5, "-12" }, { -18, 3, "" }, { -24, 5, "-24" }, { -40, 5, "-40" } };
    return ticks;
}

const std::vector<Tick>& stackedReductionTicks()
{
    static const std::vector<Tick> ticks { { 6, 5, "+6" }, { 4, 3, "" },    { 2, 3, "" },  { 0, 5, "0dB" }, { -2, 3, "" },
                                           { -4, 3, "" },  { -6, 5, "-6" }, { -8, 3, "" }, { -10, 3, "" },  { -12, 5, "-12" } };
    return ticks;
}

const std::vector<Tick>& filterBankTicks()
{
    static const std::vector<Tick> ticks { { 0, 5, "0dB" },   { -1, 3, "" },     { -2, 3, "" },   { -3, 3, "" },
                                           { -4, 3, "" },     { -5, 3, "" },     { -6, 5, "-6" }, { -8, 3, "" },
                                           { -10, 3, "" },    { -12, 5, "-12" }, { -16, 3, "" },  { -20, 3, "" },
                                           { -24, 5, "-24" }, { -30, 3, "" },    { -36, 3, "" },  { -48, 5, "-48" },
                                           { -80, 5, "-80" } };
    return ticks;
}

std::vector<Tick> spreadReductionTicks()
{
    std::vector<Tick> ticks;
    for (int db = -12; db <= 6; ++db)
    {
        const auto labelled = db == -12 || db == -3 || db == 6;
        // The literal is split because a hex escape takes in every hex digit after it, and 1, d
        // and B are all hex digits. The two bytes are UTF-8, so the text must be decoded as such.
        ticks.push_back ({ static_cast<float> (db), labelled ? 5 : 3,
                           db == -3 ? "\xc2\xb1"
                                      "1dB"
                                    : "" });
    }
    return ticks;
}

std::vector<int> namedSpreadBands (int numBands)
{
    std::vector<int> bands;
    const auto step = numBands < 13 ? 1 : 2;
    // 13 bands give 0, 2, 4 ... 12, seven names; zero bands give an empty list.
    for (int b = 0; b <= numBands - 1; b += step)
        bands.push_back (b);
    return bands;
}

juce::String shortBandName (int band)
{
    // Bands count from 0 here and from 1 in the name. The prefix loses a letter at 10, so
    // one-digit and two-digit names are both four characters long.
    const auto number = band + 1;
    return (number < 10 ? "Bnd" : "Bd") + juce::String (number);
}
} // namespace AltivoMeterColours
