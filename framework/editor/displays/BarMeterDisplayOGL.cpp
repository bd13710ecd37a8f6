#include "BarMeterDisplayOGL.h"

#include "DisplaySurface.h"

#include <juce_opengl/juce_opengl.h>

#include <mutex>

BarMeterDisplayOGL::BarMeterDisplayOGL (void* ownerOfDisplay, ManagedTimerSource* timers)
    : ManagedTimer (timers), owner (ownerOfDisplay)
{
    rangeMinimum = scale.minimum;
    rangeMaximum = scale.maximum;
    addChildComponent (overlay);
}

BarMeterDisplayOGL::~BarMeterDisplayOGL()
{
    // Leave the renderer's draw list before the records go, so no frame can read them.
    leaveRenderer();
}

void BarMeterDisplayOGL::addBandSource (DisplayChannelMutableBase* channel, juce::Colour colour, int style, int bandIndex,
                                        bool useMean, float widthFactor, float offset)
{
    if (channel == nullptr)
        return;
    const std::lock_guard<DisplayLock> lock (displayLock);
    barCount = juce::jmax (barCount, bandIndex + 1);
    sources.push_back (channel);
    records.push_back ({ initialReaderIndex (*channel), style, widthFactor, offset, colour, bandIndex, useMean });
    redrawCheck.markChanged();
}

void BarMeterDisplayOGL::highlightBand (int band)
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    for (auto& record : records)
        record.colour = record.colour.withAlpha (static_cast<juce::uint8> (band < 0 || record.bandIndex == band ? 255 : 128));
    redrawCheck.markChanged();
}

void BarMeterDisplayOGL::setBandAlpha (int band, juce::uint8 alpha)
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    for (auto& record : records)
        if (record.bandIndex == band)
            record.colour = record.colour.withAlpha (alpha);
    redrawCheck.markChanged();
}

void BarMeterDisplayOGL::setActive (bool active)
{
    overlay.setVisible (! active);
    repaint();
}

void BarMeterDisplayOGL::setRangeWithSkew (float minimum, float maximum, float skewAmount)
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    MeterDisplayBase::setRange (minimum, maximum);
    scale.setRange (minimum, maximum, skewAmount);
    redrawCheck.markChanged();
}

bool BarMeterDisplayOGL::clearSources()
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    MeterDisplayBase::clearSources();
    records.clear();
    barCount = 0;
    redrawCheck.markChanged();
    return true;
}

bool BarMeterDisplayOGL::removeSource (int index)
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    if (! MeterDisplayBase::removeSource (index))
        return false;
    const auto removedBand = records[static_cast<size_t> (index)].bandIndex;
    records.erase (records.begin() + index);
    int highest = -1;
    for (const auto& record : records)
        highest = juce::jmax (highest, record.bandIndex);
    if (removedBand > highest)
        barCount = highest + 1;
    redrawCheck.markChanged();
    return true;
}

void BarMeterDisplayOGL::setBarsDrawn (bool shouldDraw)
{
    if (barsDrawn != shouldDraw)
    {
        barsDrawn = shouldDraw;
        repaint();
    }
}

std::vector<BarMeterDisplayOGL::BarRecord> BarMeterDisplayOGL::getRecords() const
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    return records;
}

void BarMeterDisplayOGL::lookAndFeelChanged()
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    DisplaySurface::toClearColour (findColour (0x20000000), clearColour);
    redrawCheck.markChanged();
}

void BarMeterDisplayOGL::resized()
{
    overlay.setBounds (getLocalBounds());
    const std::lock_guard<DisplayLock> lock (displayLock);
    placement.update (*this, *this);
}

std::pair<float, float> BarMeterDisplayOGL::readBar (size_t index)
{
    auto& record = records[index];
    const auto& channel = *sources[index];
    const auto writeIndex = channel.getWriteIndex();
    float high = 0.0f, low = 0.0f;
    switch (record.style)
    {
    case BarGeometry::rising:
    case BarGeometry::horizontal:
        high = record.useMean ? getMean (channel, writeIndex, record.readerIndex)
                              : getMaximum (channel, writeIndex, record.readerIndex);
        break;
    case BarGeometry::hanging:
    case BarGeometry::leftward:
        high = record.useMean ? getMean (channel, writeIndex, record.readerIndex)
                              : getMinimum (channel, writeIndex, record.readerIndex);
        break;
    case BarGeometry::spanning:
    {
        auto reader = record.readerIndex;
        high = getMaximum (channel, writeIndex, reader);
        low = getMinimum (channel, writeIndex, record.readerIndex);
        break;
    }
    default:
        break;
    }
    record.readerIndex = writeIndex;
    return { scale.position (high), scale.position (low) };
}

void BarMeterDisplayOGL::paint (juce::Graphics& g)
{
    if (! openGLMode && barsDrawn)
    {
        const std::lock_guard<DisplayLock> lock (displayLock);
        const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());
        for (size_t i = 0; i < records.size(); ++i)
        {
            const auto [p, pLow] = readBar (i);
            const auto& r = records[i];
            g.setColour (r.colour);
            g.fillRect (
                BarGeometry::barRectangle (r.style, p, pLow, width, height, barCount, r.bandIndex, r.offset, r.widthFactor));
        }
    }
    FrameShading::paintInside (g, *this, frameDepth);
}

void BarMeterDisplayOGL::renderOpenGL()
{
    using namespace juce::gl;
    const std::lock_guard<DisplayLock> lock (displayLock);
    if (! barsDrawn || ! placement.showing || records.empty())
        return;

    const auto area = placement.physicalArea();
    glClearColor (clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    DisplaySurface::beginLegacyDrawing (area);

    const auto width = static_cast<float> (area.getWidth()), height = static_cast<float> (area.getHeight());
    const auto x0 = static_cast<float> (area.getX()), y0 = static_cast<float> (area.getY());
    glBegin (GL_QUADS);
    for (size_t i = 0; i < records.size(); ++i)
    {
        const auto [p, pLow] = readBar (i);
        const auto& r = records[i];
        const auto bar =
            BarGeometry::barRectangle (r.style, p, pLow, width, height, barCount, r.bandIndex, r.offset, r.widthFactor, true);
        if (bar.isEmpty())
            continue;
        glColor4ub (r.colour.getRed(), r.colour.getGreen(), r.colour.getBlue(), r.colour.getAlpha());
        // Component space grows downwards, OpenGL upwards.
        const auto top = y0 + height - bar.getY(), bottom = y0 + height - bar.getBottom();
        glVertex2f (x0 + bar.getX(), bottom);
        glVertex2f (x0 + bar.getRight(), bottom);
        glVertex2f (x0 + bar.getRight(), top);
        glVertex2f (x0 + bar.getX(), top);
    }
    glEnd();
    glFlush();
}

void BarMeterDisplayOGL::managedTimerCallback()
{
    bool changed = false;
    {
        const std::lock_guard<DisplayLock> lock (displayLock);
        const auto moved = placement.update (*this, *this);
        changed = redrawCheck.takeChange (sources) || moved;
    }
    if (changed)
        DisplaySurface::redraw (*this, *this, openGLMode);
}

void BarMeterDisplayOGL::setFrameShading (bool shouldShade, int depth)
{
    frameDepth = shouldShade ? juce::jmax (0, depth) : 0;
    repaint();
}
