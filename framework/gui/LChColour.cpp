/*
 * Converts between 8-bit sRGB and LCh, and samples gradients in LCh. colourToLCh goes from bytes
 * through linear light, XYZ and Lab to polar form, and colourFromLCh takes the same steps
 * backwards. toLinear and toByte, like labF and labFInverse, are inverse pairs, so a constant
 * changed in one must change in the other. sampleHueGradient works on hue, lightness and chroma
 * and leaves the conversion to colourFromLCh.
 */
#include "gui/LChColour.h"

#include <cmath>

namespace
{
constexpr float labEpsilon = 0.008856452f; // 216 / 24389
// Joins the straight part of labF to its cube root without a jump: at labEpsilon, 7.787037 *
// 0.008856452 + 16/116 is about 0.2069, which is also the cube root of labEpsilon.
constexpr float labKappaSlope = 7.787037f;
constexpr float whiteX = 0.95047f;
constexpr float whiteZ = 1.08883f;
constexpr float degreesPerRadian = 57.29578f;

float toLinear (juce::uint8 channel) noexcept
{
    const auto v = static_cast<float> (channel) / 255.0f;
    return v > 0.04045f ? std::pow ((v + 0.055f) / 1.055f, 2.4f) : v / 12.92f;
}

float labF (float t) noexcept
{
    return t > labEpsilon ? std::cbrt (t) : labKappaSlope * t + 16.0f / 116.0f;
}

float labFInverse (float f) noexcept
{
    const auto cube = f * f * f;
    // Testing the cube picks the same branch labF took. A negative f has a negative cube and so
    // takes the straight line.
    return cube > labEpsilon ? cube : (f - 16.0f / 116.0f) / labKappaSlope;
}

juce::uint8 toByte (float linear) noexcept
{
    // A negative channel, from a colour out of gamut, takes the linear branch, so pow never gets a
    // negative base; the clamp then makes it 0.
    auto v = linear > 0.0031308f ? 1.055f * std::pow (linear, 1.0f / 2.4f) - 0.055f : 12.92f * linear;
    v = juce::jlimit (0.0f, 1.0f, v);
    // Halves go to the even neighbour.
    return static_cast<juce::uint8> (std::nearbyint (v * 255.0f));
}
} // namespace

LChColour colourToLCh (juce::Colour colour) noexcept
{
    const auto r = toLinear (colour.getRed());
    const auto g = toLinear (colour.getGreen());
    const auto b = toLinear (colour.getBlue());

    const auto x = 0.4124564f * r + 0.3575761f * g + 0.1804375f * b;
    const auto y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
    const auto z = 0.0193339f * r + 0.1191920f * g + 0.9503041f * b;

    const auto fx = labF (x / whiteX);
    const auto fy = labF (y);
    const auto fz = labF (z / whiteZ);

    const auto lightness = 116.0f * fy - 16.0f;
    const auto a = 500.0f * (fx - fy);
    const auto bb = 200.0f * (fy - fz);
    auto hue = std::atan2 (bb, a) * degreesPerRadian;

    // atan2 gives -180 to 180 degrees; the negative half moves up a turn, so -90 becomes 270.
    if (hue < 0.0f)
        hue += 360.0f;

    return { lightness, std::sqrt (a * a + bb * bb), hue };
}

juce::Colour colourFromLCh (float lightness, float chroma, float hueDegrees) noexcept
{
    const auto radians = hueDegrees / degreesPerRadian;
    const auto a = chroma * std::cos (radians);
    const auto b = chroma * std::sin (radians);
    const auto fy = (lightness + 16.0f) / 116.0f;
    const auto fx = fy + a / 500.0f;
    const auto fz = fy - b / 200.0f;

    const auto x = whiteX * labFInverse (fx);
    const auto y = labFInverse (fy);
    const auto z = whiteZ * labFInverse (fz);

    const auto r = 3.2404542f * x - 1.5371385f * y - 0.4985314f * z;
    const auto g = -0.9692660f * x + 1.8760108f * y + 0.0415560f * z;
    const auto bl = 0.0556434f * x - 0.2040259f * y + 1.0572252f * z;

    return juce::Colour (toByte (r), toByte (g), toByte (bl), static_cast<juce::uint8> (0xff));
}

juce::Colour sampleHueGradient (const std::vector<HueStop>& stops, float position)
{
    if (stops.empty())
        return juce::Colour (0xff000000);

    if (stops.size() == 1)
        return colourFromLCh (stops[0].lightness, stops[0].chroma, stops[0].hueDegrees);

    auto x = juce::jlimit (0.0f, 1.0f, position) * 360.0f;

    // A position before the first stop belongs to the segment that closes the circle. With stops
    // at 30 and 200, position 0.05 gives 18, which becomes 378 and lies between 200 and 390.
    if (x < stops[0].hueDegrees)
        x += 360.0f;

    for (size_t i = 0; i < stops.size(); ++i)
    {
        const auto& from = stops[i];
        const auto isLast = i + 1 == stops.size();
        const auto& to = isLast ? stops[0] : stops[i + 1];
        const auto toHue = isLast ? to.hueDegrees + 360.0f : to.hueDegrees;

        if (from.hueDegrees <= x && x <= toHue)
        {
            const auto span = toHue - from.hueDegrees;
            // Two stops at the same hue make a span of 0; d then stays 0 and the earlier stop is
            // used instead of dividing by zero.
            const auto d = span > 0.0f ? (x - from.hueDegrees) / span : 0.0f;
            // The hue is the position itself and is not interpolated; only the extra turn is taken
            // off, 378 giving 18.
            auto hue = std::fmod (x, 360.0f);
            if (hue < 0.0f)
                hue += 360.0f;
            return colourFromLCh (from.lightness + d * (to.lightness - from.lightness),
                                  from.chroma + d * (to.chroma - from.chroma), hue);
        }
    }

    // Reached when no segment holds x, as with a first stop at -10: the circle then closes at 350
    // and x = 355 lies beyond it.
    const auto& last = stops.back();
    return colourFromLCh (last.lightness, last.chroma, std::fmod (last.hueDegrees, 360.0f));
}
