/*
 * Draws the logo, the mark and the icons as vector paths computed from the requested size.
 * makeIcon takes a width from aspectOf, lets iconPath build the shape for that width and height,
 * and fills it into a transparent image. ring and arcArrow turn strokes into filled outlines, so
 * an icon is one path filled in a single call. markPath works in its own fixed box and serves both
 * the mark icon and logoPath, whose result is built once and then shared.
 */
#include "AssistantArtwork.h"

namespace ry::AssistantArtwork
{
namespace
{
const juce::Colour iconGrey { 0xff808080 };

juce::Path ring (float cx, float cy, float radius, float width)
{
    juce::Path p;
    p.addEllipse (cx - radius, cy - radius, radius * 2, radius * 2);
    juce::Path out;
    juce::PathStrokeType (width).createStrokedPath (out, p);
    return out;
}

// Angles are in radians, clockwise from 12 o'clock, as addCentredArc takes them; a toAngle below
// fromAngle therefore draws counter-clockwise.
juce::Path arcArrow (float cx, float cy, float radius, float width, float fromAngle, float toAngle)
{
    // An open arc stroked to `width`, with a triangular head at its end.
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, fromAngle, toAngle, true);
    juce::Path out;
    juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (out, arc);
    const juce::Point<float> end (cx + radius * std::sin (toAngle), cy - radius * std::cos (toAngle));
    // The direction of travel at the arc's end: (cos, sin) for growing angles, negated for falling
    // ones. An arc that falls to angle 0 ends at the top with (-1, 0), so its head points left.
    const auto tangent = juce::Point<float> (-std::cos (toAngle), -std::sin (toAngle)) * (toAngle < fromAngle ? 1.0f : -1.0f);
    const auto normal = juce::Point<float> (std::sin (toAngle), -std::cos (toAngle));
    // The head scales with the stroke: a width of 10 gives a base 26 across, centred on the arc's
    // end, and a tip 16 ahead of it.
    const auto tip = end + tangent * (width * 1.6f);
    const auto a = end + normal * (width * 1.3f);
    const auto b = end - normal * (width * 1.3f);
    out.addTriangle (a, b, tip);
    return out;
}

juce::Path iconPath (Icon icon, float w, float h)
{
    juce::Path p;
    const auto s = juce::jmin (w, h);
    const auto cx = w / 2, cy = h / 2;
    const auto line = s * 0.09f;

    switch (icon)
    {
    case Icon::newConversation:
        p = ring (cx, cy, s * 0.44f, line);
        // The two bars cross at the centre. Paths fill with non-zero winding by default, so the
        // crossing stays solid; even-odd filling would punch a hole there.
        p.addRectangle (cx - s * 0.25f, cy - line / 2, s * 0.5f, line);
        p.addRectangle (cx - line / 2, cy - s * 0.25f, line, s * 0.5f);
        break;
    case Icon::history:
    {
        const auto r = h * 0.40f;
        // The clock is centred half a height from the right edge, not in the middle of the wider
        // icon. At 120 × 100 that is x = 70, with a radius of 40.
        const auto hx = w - h / 2;
        // Sweeps 1.7 pi counter-clockwise from 45° to 99°, which leaves the gap on the right with
        // the head pointing up into it.
        p = arcArrow (hx, cy, r, line, juce::MathConstants<float>::pi * 0.25f, -juce::MathConstants<float>::pi * 1.45f);
        p.addRectangle (hx - line / 2, cy - r * 0.6f, line, r * 0.6f);
        p.addRectangle (hx - line / 2, cy - line / 2, r * 0.5f, line);
        break;
    }
    case Icon::settings:
    {
        const auto outer = s * 0.46f, inner = s * 0.34f;
        juce::Path gear;
        const int teeth = 8;

        // Sixteen steps of 22.5° alternate between the outer and inner radius. Each adds two
        // points at its own radius, so the line from one step to the next runs radially and forms
        // a tooth's flank.
        for (int i = 0; i < teeth * 2; ++i)
        {
            const auto angle0 = juce::MathConstants<float>::twoPi * (float) i / (float) (teeth * 2);
            const auto angle1 = juce::MathConstants<float>::twoPi * (float) (i + 1) / (float) (teeth * 2);
            const auto r = (i % 2 == 0) ? outer : inner;
            const juce::Point<float> a (cx + r * std::sin (angle0), cy - r * std::cos (angle0));
            const juce::Point<float> b (cx + r * std::sin (angle1), cy - r * std::cos (angle1));

            if (i == 0)
                gear.startNewSubPath (a);
            else
                gear.lineTo (a);

            gear.lineTo (b);
        }

        gear.closeSubPath();
        gear.addEllipse (cx - s * 0.15f, cy - s * 0.15f, s * 0.3f, s * 0.3f);
        // Even-odd filling turns the circle inside the gear into the axle hole, whichever way the
        // two outlines run.
        gear.setUsingNonZeroWinding (false);
        p = gear;
        break;
    }
    case Icon::mark:
        p = markPath (w * 0.09f);
        p.applyTransform (juce::AffineTransform::scale (w / 868.0f, h / 1200.0f));
        break;
    case Icon::branch:
        p = ring (cx, cy, s * 0.44f, line);
        p.addRectangle (cx - s * 0.24f, cy - line / 2, s * 0.3f, line);
        p.addTriangle (cx + s * 0.04f, cy - s * 0.16f, cx + s * 0.04f, cy + s * 0.16f, cx + s * 0.26f, cy);
        break;
    case Icon::redo:
        p = arcArrow (w / 2, cy, h * 0.38f, line, juce::MathConstants<float>::pi * 0.9f, -juce::MathConstants<float>::pi * 0.75f);
        break;
    case Icon::bin:
    {
        const auto bodyTop = h * 0.28f;
        juce::Path outline;
        outline.startNewSubPath (w * 0.22f, bodyTop);
        outline.lineTo (w * 0.28f, h * 0.9f);
        outline.lineTo (w * 0.72f, h * 0.9f);
        outline.lineTo (w * 0.78f, bodyTop);
        // createStrokedPath replaces what its target holds, so the body has to be stroked before
        // the lid, handle and ribs are added.
        juce::PathStrokeType (line).createStrokedPath (p, outline);
        p.addRectangle (w * 0.14f, h * 0.18f, w * 0.72f, line);
        p.addRectangle (w * 0.4f, h * 0.1f, w * 0.2f, line);
        for (auto x : { 0.4f, 0.6f })
            p.addRectangle (w * x - line / 4, bodyTop + h * 0.1f, line / 2, h * 0.42f);
        break;
    }
    case Icon::error:
        p = ring (cx, cy, s * 0.44f, line);
        p.addRectangle (cx - s * 0.25f, cy - line / 2, s * 0.5f, line);
        break;
    }

    return p;
}

float aspectOf (Icon icon)
{
    switch (icon)
    {
    case Icon::history:
    case Icon::redo:
        return 306.0f / 256.0f;
    case Icon::mark:
        return 868.0f / 1200.0f;
    default:
        return 1.0f;
    }
}
} // namespace

juce::Path markPath (float strokeWidth)
{
    // Two rings, one above the other, overlapping by a third, and a dot where they meet.
    auto p = ring (434.0f, 400.0f, 330.0f, strokeWidth);
    p.addPath (ring (434.0f, 800.0f, 330.0f, strokeWidth));
    p.addEllipse (434.0f - strokeWidth * 0.7f, 600.0f - strokeWidth * 0.7f, strokeWidth * 1.4f, strokeWidth * 1.4f);
    return p;
}

juce::Image makeIcon (Icon icon, int height)
{
    // For example, the mark at a height of 64 is 64 × 868 / 1200 = 46.3, so 46 pixels wide.
    const auto width = juce::roundToInt ((float) height * aspectOf (icon));
    // An image needs at least one pixel each way, so a height of 0 still gives a valid 1 × 1
    // image.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (image);
    g.setColour (iconGrey);
    g.fillPath (iconPath (icon, (float) width, (float) height));
    return image;
}

const juce::Path& logoPath()
{
    // Built on the first call and kept for the life of the program; callers share this one path
    // and must copy it to transform it.
    static const juce::Path path = [] {
        // The mark on the left, then an R and a Y of straight strokes.
        auto p = markPath (90.0f);
        p.applyTransform (juce::AffineTransform::scale (1300.0f / 1200.0f).translated (0.0f, 0.0f));
        juce::Path letters;
        const float stroke = 150.0f;
        juce::Path r;
        r.startNewSubPath (1200.0f, 1150.0f);
        r.lineTo (1200.0f, 150.0f);
        r.lineTo (1750.0f, 150.0f);
        r.quadraticTo (2000.0f, 150.0f, 2000.0f, 420.0f);
        r.quadraticTo (2000.0f, 690.0f, 1750.0f, 690.0f);
        r.lineTo (1200.0f, 690.0f);
        r.startNewSubPath (1650.0f, 690.0f);
        r.lineTo (2050.0f, 1150.0f);
        juce::Path y;
        y.startNewSubPath (2250.0f, 150.0f);
        y.lineTo (2700.0f, 650.0f);
        y.lineTo (3150.0f, 150.0f);
        y.startNewSubPath (2700.0f, 650.0f);
        y.lineTo (2700.0f, 1150.0f);
        // Square caps lengthen open ends by half the stroke: the foot of the R's stem, at y =
        // 1150, reaches 1225 and stays inside the 1300-high box.
        juce::PathStrokeType type (stroke, juce::PathStrokeType::mitered, juce::PathStrokeType::square);
        type.createStrokedPath (letters, r);
        p.addPath (letters);
        letters.clear();
        type.createStrokedPath (letters, y);
        p.addPath (letters);
        return p;
    }();
    return path;
}
} // namespace ry::AssistantArtwork
