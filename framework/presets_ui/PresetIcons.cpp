/*
 * Builds the browser's shapes from fixed coordinates, with y growing downwards as on screen. The
 * path functions return bare outlines, each in its own units and without a colour. The drawable
 * functions wrap such outlines in black, either directly through filled or, for the bank tiles,
 * through squareArtwork, which adds a common square frame. Where a shape has holes, its winding
 * rule is part of the drawing and has to be set along with the points.
 */
#include "PresetIcons.h"

namespace PresetIcons
{
namespace
{
constexpr float halfPi = juce::MathConstants<float>::halfPi;
constexpr float pi = juce::MathConstants<float>::pi;

/** Points (cx + r sin t, cy - r cos t) for t = from, from + 0.05, ... while t < to. */
void addArcPoints (juce::Path& path, float cx, float cy, float r, float from, float to)
{
    // Angle 0 is straight up and angles grow clockwise: t = 0 gives (cx, cy - r), t = halfPi gives
    // (cx + r, cy). The point at "to" itself is not added, so callers follow up with a lineTo to
    // the exact end. The path needs a started sub-path.
    for (auto t = from; t < to; t += 0.05f)
        path.lineTo (cx + r * std::sin (t), cy - r * std::cos (t));
}

std::unique_ptr<juce::Drawable> filled (const juce::Path& path)
{
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (path);
    drawable->setFill (juce::Colours::black);
    return drawable;
}

juce::Path makeRing (bool arrowPointsRight)
{
    // Three quarters of a ring open at the top, with an arrow head at one open end.
    juce::Path ring;
    const float cx = 50.0f, cy = 55.0f, outer = 40.0f, inner = 28.0f;
    const float start = arrowPointsRight ? -0.75f * pi : 0.0f, end = start + 1.5f * pi;
    // The outer edge runs from start to end and the inner edge back from end to start, so closing
    // the path leaves a band 12 units thick.
    ring.addCentredArc (cx, cy, outer, outer, 0.0f, start, end, true);
    ring.addCentredArc (cx, cy, inner, inner, 0.0f, end, start, false);
    ring.closeSubPath();
    const float tipX = arrowPointsRight ? cx + 20.0f : cx - 20.0f;
    const float baseX = arrowPointsRight ? cx - 6.0f : cx + 6.0f;
    // The tip lies on the middle of the band, at y = 55 - 34 = 21. The base runs from y = 5 to y =
    // 37, 10 units beyond the band on either side.
    ring.addTriangle (baseX, cy - outer - 10.0f, baseX, cy - inner + 10.0f, tipX, cy - 0.5f * (outer + inner));
    ring.setUsingNonZeroWinding (true);
    return ring;
}
} // namespace

juce::Path makeHeartPath()
{
    juce::Path p;
    // The point is at the bottom (0, 2) and the notch between the lobes at (0, 0); the whole is 4
    // wide and 3 high.
    p.startNewSubPath (0, 2);
    p.lineTo (-2, 0);
    p.lineTo (-1, -1);
    p.lineTo (0, 0);
    p.lineTo (1, -1);
    p.lineTo (2, 0);
    p.closeSubPath();
    return p;
}

juce::Path makePresetIcon()
{
    juce::Path p;
    // Three slider tracks, 11 units long, with a knob on each. A track is left out where its knob
    // sits: the first runs from 0 to 7, its knob from 7 to 9 and the rest from 9 to 11. The tracks
    // are open lines without area, so they show only when the path is stroked.
    const float ys[] = { 1.5f, 5.5f, 9.5f };
    const float knobs[] = { 7.0f, 2.0f, 6.0f };
    for (int i = 0; i < 3; ++i)
    {
        p.startNewSubPath (0, ys[i]);
        p.lineTo (knobs[i], ys[i]);
        p.startNewSubPath (knobs[i] + 2.0f, ys[i]);
        p.lineTo (11.0f, ys[i]);
        p.addRectangle (knobs[i], ys[i] - 1.5f, 2.0f, 3.0f);
    }
    return p;
}

juce::Path makeAsteriskPath()
{
    // The union of three bars 2 long and 0.3 thick at 0, 60 and 120 degrees: each
    // outer corner pair, then the inner corner where two neighbouring bars meet.
    juce::Path p;
    const float halfThick = 0.15f;
    bool first = true;
    // Six bar ends, 60 degrees apart, with three points each. For k = 0 these are (1, -0.15), (1,
    // 0.15) and the inner corner (0.26, 0.15), which lies on the edge of this bar and of the next.
    for (int k = 0; k < 6; ++k)
    {
        const auto angle = (float) k * pi / 3.0f;
        const auto c = std::cos (angle), s = std::sin (angle);
        const juce::Point<float> outerLow (c + halfThick * s, s - halfThick * c);
        const juce::Point<float> outerHigh (c - halfThick * s, s + halfThick * c);
        if (first)
            p.startNewSubPath (outerLow);
        else
            p.lineTo (outerLow);
        first = false;
        p.lineTo (outerHigh);
        // Inner corner between this bar and the next: distance 0.15 / sin(30 deg) along the bisector.
        const auto mid = angle + pi / 6.0f;
        p.lineTo (0.3f * std::cos (mid), 0.3f * std::sin (mid));
    }
    p.closeSubPath();
    return p;
}

juce::Path makeFunnelPath()
{
    juce::Path p;
    // A rim 8 wide from y = -5 to -3, narrowing to a spout 2 wide that ends at y = 3.
    p.startNewSubPath (-4, -5);
    for (auto [x, y] : { std::pair { 4, -5 }, { 4, -3 }, { 1, 0 }, { 1, 3 }, { -1, 3 }, { -1, 0 }, { -4, -3 } })
        p.lineTo ((float) x, (float) y);
    p.closeSubPath();
    return p;
}

juce::Path makeCategoryIcon()
{
    juce::Path p;
    // Four squares of 5 units, from -6 to -1 and from 1 to 6 on both axes: centred on the origin
    // with a gap of 2.
    for (auto [x, y] : { std::pair { -6, -6 }, { 1, -6 }, { -6, 1 }, { 1, 1 } })
        p.addRectangle ((float) x, (float) y, 5.0f, 5.0f);
    return p;
}

juce::Path makeBankIcon()
{
    juce::Path p;
    for (auto y : { 0.0f, 6.0f, 12.0f })
        p.addRectangle (0.0f, y, 15.0f, 3.0f);
    return p;
}

juce::Path makeAuthorIcon()
{
    juce::Path p;
    p.addEllipse (-0.6f, -1.0f, 1.2f, 1.2f);
    p.startNewSubPath (0.70710677f, 0.30710679f);
    // The collar is an arc around the head's own centre (0, -0.4) with radius 1, against 0.6 for
    // the head. This keeps an even gap of 0.4 between head and shoulders. The arc runs from 135 to
    // 225 degrees, from right to left.
    addArcPoints (p, 0.0f, -0.4f, 1.0f, 2.3561945f, 3.926991f);
    p.lineTo (-0.70710688f, 0.30710667f);
    p.lineTo (-1.0f, 0.30710679f);
    p.lineTo (-1.0f, 1.0f);
    p.lineTo (1.0f, 1.0f);
    p.lineTo (1.0f, 0.30710679f);
    p.closeSubPath();
    p.setUsingNonZeroWinding (true);
    return p;
}

juce::Path makeTagIcon()
{
    juce::Path p;
    p.startNewSubPath (0.6f, -1.0f);
    // Each arc rounds one corner with radius 0.4, and the lineTo after it supplies the exact end
    // point that addArcPoints leaves out.
    addArcPoints (p, 0.6f, -0.6f, 0.4f, 0.0f, halfPi);
    p.lineTo (1.0f, -0.6f);
    p.lineTo (1.0f, 0.0f);
    addArcPoints (p, 0.0f, 0.43431455f, 0.4f, 2.3561945f, 3.926991f);
    p.lineTo (-0.28284281f, 0.71715724f);
    addArcPoints (p, -0.43431455f, 0.0f, 0.4f, 3.926991f, 5.4977875f);
    p.lineTo (-0.71715713f, -0.28284276f);
    p.lineTo (0.0f, -1.0f);
    p.closeSubPath();
    p.addEllipse (0.2f, -0.6f, 0.4f, 0.4f);
    // Even-odd filling is what turns the ellipse, centred at (0.4, -0.4), into a hole.
    p.setUsingNonZeroWinding (false);
    return p;
}

juce::Path makeMagnifierPath()
{
    juce::Path p;
    p.addRectangle (0.0f, 0.0f, 2.0f, 2.0f);
    // The handle and the small highlight in the upper left are open lines, so they need a stroke
    // to be seen.
    p.startNewSubPath (2.0f, 2.0f);
    p.lineTo (3.0f, 3.0f);
    p.startNewSubPath (1.0f, 0.5f);
    p.lineTo (0.5f, 0.5f);
    p.lineTo (0.5f, 1.0f);
    return p;
}

juce::Path makeLeftTriangle()
{
    juce::Path p;
    // The tip is at the origin and the body extends to x = 6; makeRightTriangle is its mirror
    // image.
    p.addTriangle (0, 0, 6, 4, 6, -4);
    return p;
}

juce::Path makeRightTriangle()
{
    juce::Path p;
    p.addTriangle (0, 0, -6, 4, -6, -4);
    return p;
}

std::unique_ptr<juce::Drawable> makeUndoDrawable()
{
    return filled (makeRing (false));
}
std::unique_ptr<juce::Drawable> makeRedoDrawable()
{
    return filled (makeRing (true));
}

std::unique_ptr<juce::Drawable> makeLibraryDrawable()
{
    juce::Path p;
    // Three full-width bars; the last one ends at 873.33 + 246.67 = 1120.
    for (auto top : { 80.0f, 480.0f, 873.33f })
        p.addRectangle (0.0f, top, 1200.0f, 246.67f);
    return filled (p);
}

std::unique_ptr<juce::Drawable> makeSaveDrawable()
{
    juce::Path body;
    body.startNewSubPath (0, 0);
    body.lineTo (80, 0);
    body.lineTo (100, 20);
    body.lineTo (100, 100);
    body.lineTo (0, 100);
    body.closeSubPath();
    body.addRectangle (22, 8, 46, 24);  // shutter slot
    body.addRectangle (18, 56, 64, 36); // label window
    // Under the even-odd rule both rectangles become holes in the body. They must not overlap, or
    // the shared area would be filled again.
    body.setUsingNonZeroWinding (false);
    return filled (body);
}

std::unique_ptr<juce::Drawable> makeSettingsDrawable()
{
    // Rim, hole and teeth under the even-odd rule: the hole is cut out of the rim and
    // the teeth stand outside it.
    juce::Path cog;
    const float cx = 50, cy = 50, outer = 48, rim = 36, hole = 14;
    cog.addEllipse (cx - rim, cy - rim, 2 * rim, 2 * rim);
    cog.addEllipse (cx - hole, cy - hole, 2 * hole, 2 * hole);
    for (int tooth = 0; tooth < 8; ++tooth)
    {
        juce::Path t;
        // Each tooth is built above the origin, from y = -48 to -36, then turned in steps of 45
        // degrees and only then moved to the centre. Tooth 2 ends up on the right, from x = 86 to
        // 98. Reaching further in would cut into the rim under the even-odd rule.
        t.addRectangle (-8.0f, -outer, 16.0f, outer - rim);
        cog.addPath (t, juce::AffineTransform::rotation ((float) tooth * pi / 4.0f).translated (cx, cy));
    }
    cog.setUsingNonZeroWinding (false);
    return filled (cog);
}

namespace
{
// The invisible square comes first and gives the drawing the extent of the whole tile, whatever
// the size of the figure, so the figure's margins are kept. A stroked figure is drawn as an
// outline 72 units wide, otherwise it is filled. The composite deletes its children, hence the
// release() calls.
std::unique_ptr<juce::Drawable> squareArtwork (juce::Path figure, bool stroked)
{
    auto group = std::make_unique<juce::DrawableComposite>();
    auto frame = std::make_unique<juce::DrawablePath>();
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 1536.0f, 1536.0f);
    frame->setPath (square);
    frame->setFill (juce::Colours::transparentBlack);
    group->addAndMakeVisible (frame.release());
    auto shape = std::make_unique<juce::DrawablePath>();
    shape->setPath (figure);
    if (stroked)
    {
        shape->setFill (juce::Colours::transparentBlack);
        shape->setStrokeFill (juce::Colours::black);
        shape->setStrokeThickness (72.0f);
    }
    else
    {
        shape->setFill (juce::Colours::black);
    }
    group->addAndMakeVisible (shape.release());
    group->setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, 1536.0f, 1536.0f));
    return group;
}
} // namespace

std::unique_ptr<juce::Drawable> makeAllBanksArtwork()
{
    juce::Path p;
    // Two half circles, each 0.2 radians short at both ends, leave gaps at the top and bottom. The
    // arrow heads sit on the circle's sides, pointing up on the right and down on the left.
    p.addCentredArc (768, 768, 520, 520, 0.0f, 0.2f, pi - 0.2f, true);
    p.addCentredArc (768, 768, 520, 520, 0.0f, pi + 0.2f, 2.0f * pi - 0.2f, true);
    p.addTriangle (1300, 620, 1180, 820, 1420, 820);
    p.addTriangle (236, 916, 116, 716, 356, 716);
    return squareArtwork (p, true);
}

std::unique_ptr<juce::Drawable> makeFactoryArtwork()
{
    juce::Path p;
    // A saw-tooth roof between y = 700 and 900, with a chimney 200 wide rising to y = 300 at the
    // right.
    p.startNewSubPath (200, 1336);
    for (auto [x, y] : { std::pair { 200, 700 },
                         { 500, 900 },
                         { 500, 700 },
                         { 800, 900 },
                         { 800, 700 },
                         { 1100, 900 },
                         { 1100, 300 },
                         { 1300, 300 },
                         { 1300, 1336 } })
        p.lineTo ((float) x, (float) y);
    p.closeSubPath();
    return squareArtwork (p, false);
}

std::unique_ptr<juce::Drawable> makeUserArtwork()
{
    auto p = makeAuthorIcon();
    // Scaling comes before the move: the icon's range of -1 to 1 becomes x = 208 to 1328 and y =
    // 308 to 1428, inside the 1536 square.
    p.applyTransform (juce::AffineTransform::scale (560.0f).translated (768.0f, 868.0f));
    return squareArtwork (p, true);
}

std::unique_ptr<juce::Drawable> makeGenericBankArtwork()
{
    juce::Path p;
    // Four columns 180 wide with gaps of 100, from x = 260 to 1280, standing above a wider base
    // bar.
    for (int i = 0; i < 4; ++i)
        p.addRectangle (260.0f + (float) i * 280.0f, 300.0f, 180.0f, 800.0f);
    p.addRectangle (200.0f, 1160.0f, 1136.0f, 140.0f);
    return squareArtwork (p, false);
}
} // namespace PresetIcons
