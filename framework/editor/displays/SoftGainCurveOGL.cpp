/*
 * Draws a soft clipper's transfer curve with a moving operating point behind it. The tick compares
 * the parameters with a cached copy and, when they differ, rebuilds an image whose background is
 * opaque except for a thin band along the curve. The point, read from pairs of channels, is drawn
 * first by paint or by renderOpenGL, and the image goes over it. sources and records run in
 * parallel, one record per channel, and change together under displayLock.
 */
#include "SoftGainCurveOGL.h"

#include "DisplaySurface.h"

#include <editor/ManagedOpenGLRenderer.h>

#include <juce_opengl/juce_opengl.h>

#include <cmath>
#include <mutex>

namespace
{
// getValue is normalised to 0 … 1, so it is converted to the parameter's own range; a missing
// parameter reads as 0.
float plainValue (const juce::RangedAudioParameter* p)
{
    return p != nullptr ? p->convertFrom0to1 (p->getValue()) : 0.0f;
}

bool isOn (const juce::RangedAudioParameter* p)
{
    return p != nullptr && plainValue (p) >= 0.5f;
}
} // namespace

// Exact float comparison is enough here: both sides come from the same conversion, so an untouched
// parameter compares equal and causes no rebuild.
bool SoftGainCurveOGL::Settings::operator== (const Settings& o) const noexcept
{
    return kind == o.kind && drive == o.drive && shape == o.shape && symmetry == o.symmetry && mix == o.mix
           && driveOn == o.driveOn && shapeOn == o.shapeOn && symmetryOn == o.symmetryOn && mixOn == o.mixOn;
}

SoftGainCurveOGL::SoftGainCurveOGL (const Parameters& p, ManagedTimerSource* timers) : ManagedTimer (timers), parameters (p)
{
    MeterDisplayBase::setRange (0.0f, 1.0f);
    // Starting from the current values keeps the first tick from seeing a change where there is
    // none; the image itself is built by resized or lookAndFeelChanged.
    cached = readSettings();
    trail.assign (1, { 0.0f, 0.0f, 0.0f, 0.0f });
}

SoftGainCurveOGL::~SoftGainCurveOGL()
{
    // This has to come before the members are destroyed, since renderOpenGL reads the records, the
    // trail and the sources.
    leaveRenderer();
}

int SoftGainCurveOGL::addSource (DisplayChannelMutableBase* channel, juce::Colour colour)
{
    if (channel == nullptr)
        return -1;
    const std::lock_guard<DisplayLock> lock (displayLock);
    sources.push_back (channel);
    // The record takes the same index as the channel just pushed; readPoint relies on that
    // pairing.
    records.push_back ({ initialReaderIndex (*channel), colour });
    redrawCheck.markChanged();
    return getNumSources() - 1;
}

void SoftGainCurveOGL::setDisplayColour (int which, juce::Colour colour)
{
    {
        const std::lock_guard<DisplayLock> lock (displayLock);
        if (which != 0 && ! records.empty())
            records.front().colour = colour;
    }
    repaint();
}

juce::Colour SoftGainCurveOGL::getSourceColour (int index) const
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    return juce::isPositiveAndBelow (index, static_cast<int> (records.size())) ? records[(size_t) index].colour
                                                                               : juce::Colours::transparentBlack;
}

bool SoftGainCurveOGL::removeSource (int index)
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    // The base class checks the index, so the erase below runs only for a valid one and both lists
    // stay the same length.
    if (! MeterDisplayBase::removeSource (index))
        return false;
    records.erase (records.begin() + index);
    redrawCheck.markChanged();
    return true;
}

bool SoftGainCurveOGL::clearSources()
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    MeterDisplayBase::clearSources();
    records.clear();
    redrawCheck.markChanged();
    return true;
}

void SoftGainCurveOGL::setAlternateBackground (bool shouldUseAlternate)
{
    alternateBackground = shouldUseAlternate;
    // Reuses the colour change path, which refreshes both the clear colour and the fills baked
    // into the image.
    lookAndFeelChanged();
}

void SoftGainCurveOGL::setTrailLength (int powerOfTwo)
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    // The argument is a number of entries, not an exponent: 5 is rounded up to 8, and 0 or less
    // gives 1. The ring index is wrapped with length − 1 as a mask, which needs a power of two.
    trail.assign (static_cast<size_t> (juce::nextPowerOfTwo (juce::jmax (1, powerOfTwo))), { 0.0f, 0.0f, 0.0f, 0.0f });
    // The old index could lie beyond the end of a shorter trail.
    trailWriteIndex = 0;
}

SoftGainCurveOGL::Settings SoftGainCurveOGL::readSettings() const
{
    Settings s;
    // Without a kind parameter the quartic knee is shown; the other missing parameters read as 0
    // or off.
    s.kind = parameters.curveKind != nullptr ? juce::roundToInt (plainValue (parameters.curveKind)) : SoftClipCurve::quarticKnee;
    s.drive = plainValue (parameters.drive);
    s.driveOn = isOn (parameters.driveOn);
    s.shape = plainValue (parameters.shape);
    s.shapeOn = isOn (parameters.shapeOn);
    s.symmetry = plainValue (parameters.symmetry);
    s.symmetryOn = isOn (parameters.symmetryOn);
    s.mix = plainValue (parameters.mix);
    s.mixOn = isOn (parameters.mixOn);
    return s;
}

juce::Colour SoftGainCurveOGL::backgroundColour() const
{
    return findColour (alternateBackground ? 0x20000018 : 0x20000000);
}

SoftGainCurveOGL::Samples SoftGainCurveOGL::sampleCurve (int width, float driveDb, float shape, float symmetry, float mix,
                                                         int kind, SoftClipCurve& positiveCurve, SoftClipCurve& negativeCurve)
{
    // 0.1660964 is log2(10) / 20, so this turns decibels into a linear gain: 6 dB gives about 2.
    // The clipped path stops at 12 dB, about 3.98, while the dry path below follows the full
    // drive.
    const auto drive = std::exp2 (static_cast<double> (std::min (driveDb, 12.0f)) * 0.1660964);
    const auto dryDrive = std::exp2 (static_cast<double> (driveDb) * 0.1660964);
    const auto u = static_cast<double> (symmetry), s = static_cast<double> (shape), e = static_cast<double> (mix);
    // Symmetry hardens one half and softens the other. With symmetry 0.5 and shape 0.4 the
    // positive half gets 0.5 + 0.5 × 0.4 = 0.7 and the negative half 0.5 × 0.4 = 0.2; symmetry
    // −0.5 swaps the two.
    const auto positiveShape = u >= 0.0 ? std::min (u + (1.0 - u) * s, 1.0) : std::min ((1.0 + u) * s, 1.0);
    const auto negativeShape = u >= 0.0 ? std::min ((1.0 - u) * s, 1.0) : std::min ((1.0 + u) * s - u, 1.0);

    for (auto* curve : { &positiveCurve, &negativeCurve })
        if (curve->kind != kind)
        {
            curve->kind = kind;
            curve->updateShapeConstants();
        }

    Samples samples;
    const auto n = width / 2;
    if (width < 2)
        return samples;
    // Dividing by a quarter of the width makes the inputs run from 0 to almost 2: width 200 gives
    // 100 samples, the last at 99 / 50 = 1.98. For widths 2 and 3 this is 0, and the single sample
    // sits at input 0.
    const auto q = static_cast<float> (width / 4);
    for (int i = 0; i < n; ++i)
    {
        const auto x = q > 0.0f ? static_cast<float> (i) / q : 0.0f;
        const auto dry = (1.0 - e) * dryDrive;
        samples.x.push_back (x);
        // computeGain returns a gain, so it is mixed with the dry gain first and then multiplied
        // by x to give the output level.
        samples.positive.push_back (static_cast<float> ((positiveCurve.computeGain (x, drive, positiveShape) * e + dry) * x));
        samples.negative.push_back (static_cast<float> ((negativeCurve.computeGain (x, drive, negativeShape) * e + dry) * x));
    }
    return samples;
}

void SoftGainCurveOGL::updateCurveImage()
{
    const auto s = cached;
    // A control that is off falls back to a neutral value: symmetry 0, mix fully wet, shape 1 and
    // drive 0 dB. The percentages become fractions here.
    const auto symmetry =
        parameters.symmetry != nullptr && parameters.symmetryOn != nullptr && s.symmetryOn ? s.symmetry * 0.01f : 0.0f;
    const auto mix = parameters.mix != nullptr && parameters.mixOn != nullptr && s.mixOn ? s.mix * 0.01f : 1.0f;
    const auto shape = s.shapeOn ? s.shape * 0.01f : 1.0f;
    const auto drive = s.driveOn ? s.drive : 0.0f;
    // The scale is cut to a whole number, so a desktop scale of 1.5 renders at 1 and paint
    // stretches the image to the bounds.
    const auto sigma = static_cast<float> (static_cast<int> (DisplaySurface::desktopScaleFor (*this)));
    const auto w = getWidth(), h = getHeight();
    const auto fw = static_cast<float> (w), fh = static_cast<float> (h);
    const auto halfW = static_cast<float> (w / 2), halfH = static_cast<float> (h / 2);

    curvePath.clear();
    if (w > 0 && h > 0)
    {
        const auto samples = sampleCurve (w, drive, shape, symmetry, mix, s.kind, positiveCurve, negativeCurve);
        const auto n = static_cast<int> (samples.x.size());
        if (n > 0)
        {
            // Input 1 lands on the side edge and output verticalScale on the top or bottom edge.
            // Samples above input 1 therefore fall outside the image, which lets the curve run off
            // both sides.
            const auto at = [&] (int i, bool positive) {
                const auto x = samples.x[static_cast<size_t> (i)];
                return positive
                           ? juce::Point<float> (halfW + x * fw * 0.5f,
                                                 halfH - samples.positive[static_cast<size_t> (i)] * fh / (2.0f * verticalScale))
                           : juce::Point<float> (halfW - x * fw * 0.5f,
                                                 halfH + samples.negative[static_cast<size_t> (i)] * fh / (2.0f * verticalScale));
            };
            // The path goes left to right in one stroke: the negative half from its outermost
            // sample inward, then the positive half outward. Sample 0 is left to the positive
            // half, because both halves meet at the centre.
            curvePath.startNewSubPath (at (n - 1, false));
            if (w > 5)
                for (int i = n - 2; i >= 1; --i)
                    curvePath.lineTo (at (i, false));
            for (int i = 0; i < n; ++i)
                curvePath.lineTo (at (i, true));
        }
    }

    // At least one pixel each way, so that an image can be created before the component has a
    // size.
    const auto imageW = juce::jmax (w, 1), imageH = juce::jmax (h, 1);
    curveImage = juce::Image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (imageW) * sigma),
                              juce::roundToInt (static_cast<float> (imageH) * sigma), true);
    juce::Graphics g (curveImage);
    const auto scaled = juce::AffineTransform::scale (sigma);

    g.setColour (findColour (0x20000001).withAlpha (1.0f));
    g.strokePath (curvePath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), scaled);

    g.setColour (backgroundColour());
    // Kept for renderOpenGL, which cuts the point's corners by this many pixels.
    pointInset = sigma;
    if (! curvePath.isEmpty())
    {
        // Two fills, one above the curve shifted a pixel up-left and one below shifted
        // a pixel down-right, leave a narrow transparent band along it: the operating
        // point shows through there only.
        const auto wide = fw, high = fh;
        // The curve is an open path, so each copy is closed around the corners on its own side:
        // this one by way of the top edge, the other by way of the bottom.
        auto above = curvePath;
        above.applyTransform (juce::AffineTransform::translation (-1.0f, -1.0f));
        above.lineTo (wide, 0.0f);
        above.lineTo (0.0f, 0.0f);
        above.lineTo (0.0f, high);
        above.closeSubPath();
        g.fillPath (above, scaled);
        auto below = curvePath;
        below.applyTransform (juce::AffineTransform::translation (1.0f, 1.0f));
        below.lineTo (wide, 0.0f);
        below.lineTo (wide, high);
        below.lineTo (0.0f, high);
        below.closeSubPath();
        g.fillPath (below, scaled);
    }

    g.setColour (findColour (0x20000001));
    const auto wPrime = static_cast<float> (imageW);
    for (int i = 0; i <= 20; ++i)
    {
        // Ticks stand at every 5% of each axis: numbers 0, 10 and 20 are 5 long, other even ones 3
        // and odd ones 2.
        const auto length = (i % 10 == 0) ? 5.0f : (i % 2 == 0 ? 3.0f : 2.0f);
        // floor plus a half puts the one-pixel line on a pixel centre, so it is not smeared over
        // two columns.
        const auto x = std::floor (static_cast<float> (i) * (wPrime - 1.0f) * 0.05f * sigma) + 0.5f;
        g.drawLine (x, halfH * sigma + 0.5f, x, (halfH + length) * sigma + 0.5f, 1.0f);
        const auto y = std::floor (static_cast<float> (i) * (fh - 1.0f) * 0.05f * sigma) + 0.5f;
        g.drawLine ((static_cast<float> (imageW) * 0.5f - length) * sigma + 0.5f, y,
                    static_cast<float> (imageW) * 0.5f * sigma + 0.5f, y, 1.0f);
    }
    repaint();
}

// Call with displayLock held, as it indexes both lists and moves the reader positions. The channel
// at index gives the horizontal extent and the next one the vertical; a last channel without a
// partner serves for both.
juce::Point<float> SoftGainCurveOGL::readPoint (size_t index, float xScale, float yScale, float drawnWidth, float drawnHeight)
{
    const auto read = [this] (size_t i) {
        auto& record = records[i];
        const auto& channel = *sources[i];
        const auto writeIndex = channel.getWriteIndex();
        const auto value = getMaximum (channel, writeIndex, record.readerIndex) - rangeMinimum;
        record.readerIndex = writeIndex;
        return value;
    };
    const auto x = read (index);
    const auto y = index + 1 < records.size() ? read (index + 1) : x;
    // Levels outside the display range are held to the drawn area, so the point never gets a
    // negative size or leaves the display.
    return { juce::jlimit (0.0f, drawnWidth, x * xScale), juce::jlimit (0.0f, drawnHeight, y * yScale) };
}

void SoftGainCurveOGL::paint (juce::Graphics& g)
{
    if (! openGLMode)
    {
        const std::lock_guard<DisplayLock> lock (displayLock);
        const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
        for (size_t i = 0; i < records.size(); i += 2)
        {
            const auto point = readPoint (i, w, h, w, h);
            g.setColour (records[i].colour);
            // The point is a size, not a position: in a width of 200 an extent of 50 is drawn from
            // 75 to 125, centred.
            g.fillRoundedRectangle ((w - point.x) * 0.5f, (h - point.y) * 0.5f, point.x, point.y, 5.0f);
        }
    }
    // drawImage uses the context's current opacity, so a translucent record colour left over from
    // the loop would fade the image.
    g.setColour (juce::Colours::black);
    g.drawImage (curveImage, getLocalBounds().toFloat());
}

void SoftGainCurveOGL::renderOpenGL()
{
    using namespace juce::gl;
    const std::lock_guard<DisplayLock> lock (displayLock);
    // The flag is refreshed by placement.update in resized and on the tick, so drawing only has to
    // read it here.
    if (! placement.showing || records.empty())
        return;

    const auto area = placement.physicalArea();
    glClearColor (clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    DisplaySurface::beginLegacyDrawing (area);
    glPushMatrix();

    const auto w = static_cast<float> (area.getWidth()), h = static_cast<float> (area.getHeight());
    const auto x0 = static_cast<float> (area.getX()), y0 = static_cast<float> (area.getY());
    const auto span = rangeMaximum - rangeMinimum;
    const auto length = static_cast<int> (trail.size());
    const auto d = pointInset;
    for (size_t i = 0; i < records.size(); i += 2)
    {
        const auto colour = records[i].colour;
        // An empty range would divide by zero, so the point collapses to nothing instead.
        const auto point = span != 0.0f ? readPoint (i, w / span, h / span, w, h) : juce::Point<float>();
        trailWriteIndex = (trailWriteIndex + 1) & (length - 1);
        // Stores edges rather than a size, left and right first and then the two horizontal ones,
        // larger y first, so older entries can be redrawn without another read.
        trail[static_cast<size_t> (trailWriteIndex)] = { (w - point.x) * 0.5f, (w - point.x) * 0.5f + point.x,
                                                         (h + point.y) * 0.5f, (h + point.y) * 0.5f - point.y };
        for (int j = 0; j < length; ++j)
        {
            // j counts back from the newest entry; adding length keeps the value positive before
            // the mask wraps it.
            const auto& e = trail[static_cast<size_t> ((length + trailWriteIndex - j) & (length - 1))];
            // Alpha falls with age: with 4 entries and alpha 200, the newest gets 200 and the
            // older ones 150, 100 and 50.
            glColor4ub (colour.getRed(), colour.getGreen(), colour.getBlue(),
                        static_cast<GLubyte> ((length - j) * colour.getAlpha() / length));
            // A rectangle with cut corners.
            glBegin (GL_TRIANGLE_FAN);
            glVertex2f (x0 + e[0] + d, y0 + e[2] - d - 1.0f);
            glVertex2f (x0 + e[0], y0 + e[3] + 2.0f * d);
            glVertex2f (x0 + e[0] + 2.0f * d, y0 + e[3]);
            glVertex2f (x0 + e[1] - d, y0 + e[3] + d);
            glVertex2f (x0 + e[1], y0 + e[2] - 2.0f * d - 1.0f);
            glVertex2f (x0 + e[1] - 2.0f * d, y0 + e[2] - 1.0f);
            glEnd();
        }
    }
    glPopMatrix();
    glFlush();
}

void SoftGainCurveOGL::managedTimerCallback()
{
    const auto settings = readSettings();
    if (! (settings == cached))
    {
        // Has to come before the rebuild, because updateCurveImage takes its settings from the
        // cached copy.
        cached = settings;
        updateCurveImage();
    }
    bool changed = false;
    {
        // paint and renderOpenGL take this lock too, so it is held for the check only and let go
        // before the redraw.
        const std::lock_guard<DisplayLock> lock (displayLock);
        const auto moved = placement.update (*this, *this);
        changed = redrawCheck.takeChange (sources) || moved;
        // After the last change the trail still fades out, one frame a tick.
        trailFramesLeft = changed ? static_cast<int> (trail.size()) : juce::jmax (0, trailFramesLeft - 1);
        // A trail of 8 is drawn on the tick of the last change and on the 7 after it, then ticks
        // go quiet. Software mode draws no trail and so needs no extra frames.
        changed = changed || (openGLMode && trailFramesLeft > 0);
    }
    if (changed)
        DisplaySurface::redraw (*this, *this, openGLMode);
}

void SoftGainCurveOGL::lookAndFeelChanged()
{
    {
        // renderOpenGL reads the clear colour under the same lock, so it can't pick up a
        // half-written one.
        const std::lock_guard<DisplayLock> lock (displayLock);
        DisplaySurface::toClearColour (backgroundColour(), clearColour);
    }
    // Without a size there is nothing to draw yet; resized builds the image once there is one.
    if (getWidth() > 0 && getHeight() > 0)
        updateCurveImage();
}

void SoftGainCurveOGL::resized()
{
    // The image is made for one exact size, so each resize rebuilds it, outside the lock that
    // guards only the placement here.
    updateCurveImage();
    const std::lock_guard<DisplayLock> lock (displayLock);
    placement.update (*this, *this);
}
