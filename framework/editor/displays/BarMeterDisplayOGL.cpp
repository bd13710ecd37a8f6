/*
 * Draws one bar per channel, in paint when OpenGL is off and in renderOpenGL otherwise. Entry i of
 * records describes entry i of sources, so adding, removing and clearing change both lists under
 * displayLock. Both drawing paths get their values from readBar, which moves the record's reader
 * index on, and their rectangles from BarGeometry. Edits to the bars mark redrawCheck, and the
 * timer callback requests the redraw.
 */
#include "BarMeterDisplayOGL.h"

#include <juce_opengl/juce_opengl.h>

#include <mutex>

BarMeterDisplayOGL::BarMeterDisplayOGL (void* ownerOfDisplay, ManagedTimerSource* timers)
    : LevelDisplayOGL (timers), owner (ownerOfDisplay)
{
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
    // The slot count follows the highest band index, not the number of bars: adding band 3 first
    // makes 4 slots. Several bars may share a band, set apart by their offsets.
    barCount = juce::jmax (barCount, bandIndex + 1);
    sources.push_back (channel);
    records.push_back ({ initialReaderIndex (*channel), style, widthFactor, offset, colour, bandIndex, useMean });
    redrawCheck.markChanged();
}

void BarMeterDisplayOGL::highlightBand (int band)
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    // A negative band brings all bars back to full opacity. Otherwise the chosen band gets 255 and
    // the others 128, which replaces any alpha set through setBandAlpha.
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
    // The base class checks the index and removes the source first; records is touched only once
    // that has succeeded, which keeps the two lists in step.
    if (! MeterDisplayBase::removeSource (index))
        return false;
    const auto removedBand = records[static_cast<size_t> (index)].bandIndex;
    records.erase (records.begin() + index);
    int highest = -1;
    for (const auto& record : records)
        highest = juce::jmax (highest, record.bandIndex);
    // Slots go only when the removed band lay above those left. With bands 0, 1 and 3, removing 3
    // leaves 2 slots, while removing 1 keeps 4 with a gap, so the other bars stay in place.
    // Removing the last bar gives 0.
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
    // Returns a copy made under the lock, because drawing updates the reader indices inside the
    // records.
    const std::lock_guard<DisplayLock> lock (displayLock);
    return records;
}

// The caller must hold displayLock, since this reads both lists and changes the record. Each call
// covers the values since the previous one, so a second call in the same frame would miss what the
// first has taken.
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
        // These styles grow as the position falls, so the minimum gives the longest bar, as the
        // maximum does for rising ones.
        high = record.useMean ? getMean (channel, writeIndex, record.readerIndex)
                              : getMinimum (channel, writeIndex, record.readerIndex);
        break;
    case BarGeometry::spanning:
    {
        // The maximum works on a copy of the index, so both searches start from the same place
        // whatever the first does to its argument.
        auto reader = record.readerIndex;
        high = getMaximum (channel, writeIndex, reader);
        low = getMinimum (channel, writeIndex, record.readerIndex);
        break;
    }
    default:
        break;
    }
    record.readerIndex = writeIndex;
    // For styles other than spanning low is still 0 here, and barRectangle ignores its position.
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
    // Painted in both modes and after the bars, so in software mode the frame lies on top of them.
    paintFrame (g);
}

void BarMeterDisplayOGL::renderOpenGL()
{
    using namespace juce::gl;
    const std::lock_guard<DisplayLock> lock (displayLock);
    // Leaving before readBar keeps the reader indices where they are, so the next drawn frame also
    // covers values written in the meantime.
    if (! barsDrawn || ! placement.showing || records.empty())
        return;

    const auto area = beginFrame();

    const auto width = static_cast<float> (area.getWidth()), height = static_cast<float> (area.getHeight());
    const auto x0 = static_cast<float> (area.getX()), y0 = static_cast<float> (area.getY());
    // All bars go into one batch of quads, four vertices each. Only vertex data calls such as
    // glColor and glVertex are allowed before glEnd, so other state changes belong outside the
    // loop.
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
        // With y0 = 0 and height 100, a bar at y = 70 that is 30 high gets bottom 0 and top 30.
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
    redrawIfChanged (false);
}
