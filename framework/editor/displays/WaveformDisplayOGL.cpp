/*
 * Shows channel histories as traces, with labels painted in software and the traces drawn either
 * there or in OpenGL. Sources and traces are parallel lists: entry i of one belongs to entry i of
 * the other, so both change under one hold of the display lock. Both drawing paths take that lock
 * and have WaveformTrace::build rewrite the trace's buffers before drawing them. The timer
 * callback copies the parameters into atomics, which the drawing code reads instead of the
 * visibility and brightness parameters.
 */
#include "WaveformDisplayOGL.h"

#include <editor/ManagedOpenGLRenderer.h>

#include <core/parameters/OrvaneParameterBool.h>
#include <core/parameters/OrvaneParameterFloat.h>
#include <gui/WidgetDrawing.h>

#include <juce_opengl/juce_opengl.h>

#include <mutex>

namespace
{
/** Alpha of a filled trace's wash. */
constexpr int fillAlpha = 0x1a;
} // namespace

WaveformDisplayOGL::WaveformDisplayOGL (ManagedTimerSource* timers, OrvaneParameterBool* showMeters,
                                        OrvaneParameterFloat* brightnessPercent, OrvaneParameterFloat* uiScale)
    : LevelDisplayOGL (timers), showMetersParameter (showMeters), brightnessParameter (brightnessPercent),
      uiScaleParameter (uiScale)
{
    // Takes over the parameters' present values at once, so the first paint does not use the field
    // defaults.
    managedTimerCallback();
}

WaveformDisplayOGL::~WaveformDisplayOGL()
{
    // Called here because, once this body has ended, the traces and this class's renderOpenGL
    // override are gone before the base destructor runs.
    leaveRenderer();
}

bool WaveformDisplayOGL::addLabelledSource (DisplayChannelMutableBase* channel, juce::Colour colour, const juce::String& label,
                                            int fillMode, WaveformTrace::Reading reading, float lineThickness)
{
    if (channel == nullptr || channel->getLength() > WaveformTrace::maxEntries)
        return false;
    const auto n = static_cast<size_t> (channel->getLength());
    Trace trace;
    trace.colour = colour;
    trace.fillMode = fillMode;
    trace.reading = reading;
    trace.thickness = lineThickness;
    trace.label = label;
    // The sizes are fixed here for the life of the trace, as build never grows them: 512 entries
    // need 2052 floats and 3072 indices.
    trace.vertices.assign (4 * (n + 1), 0.0f);
    trace.indices.assign (6 * n, 0);
    // The buffers are allocated before the lock is taken, so drawing waits only for the two
    // insertions.
    const std::lock_guard<DisplayLock> lock (displayLock);
    sources.push_back (channel);
    traces.push_back (std::move (trace));
    redrawCheck.markChanged();
    return true;
}

void WaveformDisplayOGL::setSpread (bool shouldSpread)
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    spread = shouldSpread;
    // Without this mark a channel with no new entries would leave the old layout on screen.
    redrawCheck.markChanged();
}

bool WaveformDisplayOGL::clearSources()
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    MeterDisplayBase::clearSources();
    traces.clear();
    redrawCheck.markChanged();
    return true;
}

bool WaveformDisplayOGL::removeSource (int index)
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    // The base class judges the index first; a refused one must not reach the erase below.
    if (! MeterDisplayBase::removeSource (index))
        return false;
    traces.erase (traces.begin() + index);
    redrawCheck.markChanged();
    return true;
}

float WaveformDisplayOGL::uiScaleValue() const noexcept
{
    return WidgetDrawing::scaleOf (uiScaleParameter);
}

juce::uint8 WaveformDisplayOGL::brightnessAlpha() const noexcept
{
    const auto b = brightness.load();
    // Clamped before the conversion so the result fits eight bits: 0.25 gives 64, and values above
    // 1 give 255.
    return static_cast<juce::uint8> (b <= 0.0f ? 0 : b >= 1.0f ? 255 : juce::roundToInt (b * 255.0f));
}

std::vector<juce::Rectangle<int>> WaveformDisplayOGL::labelBoxes (const std::vector<int>& textWidths, int width, float uiScale)
{
    const auto gap = static_cast<int> (10.0f * uiScale);
    const auto height = static_cast<int> (15.0f * uiScale);
    int total = 0, shown = 0;
    for (auto w : textWidths)
        if (w > 0)
            total += w, ++shown;
    std::vector<juce::Rectangle<int>> boxes;
    // Widths 40, 0 and 60 in a width of 300 at scale 1 total 100 plus one gap of 10, so the row
    // starts at 95 and the third box at 145.
    auto x = (width - (total + (shown - 1) * gap)) / 2;
    for (auto w : textWidths)
    {
        // Empty labels still get an empty box, which keeps box i matched to trace i.
        boxes.push_back ({ x, 0, juce::jmax (w, 0), w > 0 ? height : 0 });
        if (w > 0)
            x += w + gap;
    }
    return boxes;
}

void WaveformDisplayOGL::paint (juce::Graphics& g)
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    const auto u = uiScaleValue();
    const auto alpha = brightnessAlpha();
    const auto font = juce::Font (15.0f * u);

    std::vector<int> widths;
    // Rounded up so that a fractional text width does not make the box too narrow for its label.
    for (const auto& trace : traces)
        widths.push_back (trace.label.isEmpty() ? 0 : static_cast<int> (std::ceil (font.getStringWidthFloat (trace.label))));
    const auto boxes = labelBoxes (widths, getWidth(), u);
    g.setFont (font);
    for (size_t i = 0; i < traces.size(); ++i)
        if (widths[i] > 0)
        {
            g.setColour (traces[i].colour.withAlpha (alpha));
            g.drawText (traces[i].label, boxes[i], juce::Justification::centredLeft, true);
        }

    // In OpenGL mode renderOpenGL draws the traces, and only the labels and frame are painted
    // here.
    if (! openGLMode && tracesVisible())
        paintTraces (g, alpha);
    paintFrame (g);
}

void WaveformDisplayOGL::paintTraces (juce::Graphics& g, juce::uint8 alpha)
{
    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());
    for (size_t i = 0; i < traces.size(); ++i)
    {
        auto& trace = traces[i];
        const auto offset = WaveformTrace::spreadOffset (static_cast<int> (i), static_cast<int> (traces.size()), spread, scale);
        WaveformTrace::build (*sources[i], scale, offset, trace.fillMode, width, height, trace.vertices, trace.indices,
                              trace.reading, trace.thickness);

        // The band as one outline: the lower edge left to right, the upper edge back.
        const auto points = trace.vertices.size() / 4;
        juce::Path path;
        for (size_t j = 0; j < points; ++j)
        {
            // build has y growing upwards, while juce::Graphics has it growing downwards, hence
            // the subtraction from the height.
            const auto x = trace.vertices[4 * j], y = height - trace.vertices[4 * j + 1];
            j == 0 ? path.startNewSubPath (x, y) : path.lineTo (x, y);
        }
        // The test comes before the decrement, so the unsigned index visits 0 and the loop ends
        // without using a wrapped value.
        for (size_t j = points; j-- > 0;)
            path.lineTo (trace.vertices[4 * j + 2], height - trace.vertices[4 * j + 3]);
        path.closeSubPath();

        if (trace.fillMode == WaveformTrace::line)
            g.setColour (trace.colour.withAlpha (alpha));
        else
        {
            const auto faint = trace.colour.withAlpha (static_cast<juce::uint8> (fillAlpha));
            g.setGradientFill (juce::ColourGradient (faint, width * 0.5f, height, faint, width * 0.5f, 0.0f, false));
        }
        g.fillPath (path);
    }
}

void WaveformDisplayOGL::renderOpenGL()
{
    using namespace juce::gl;
    const std::lock_guard<DisplayLock> lock (displayLock);
    if (! placement.showing || ! tracesVisible() || traces.empty())
        return;

    const auto area = beginFrame();
    // build's coordinates start at 0, so the origin is moved to the corner of the display's area.
    glTranslatef (static_cast<float> (area.getX()), static_cast<float> (area.getY()), 0.0f);
    glEnableClientState (GL_VERTEX_ARRAY);

    const auto b = brightness.load();
    const auto width = static_cast<float> (area.getWidth()), height = static_cast<float> (area.getHeight());
    for (size_t i = 0; i < traces.size(); ++i)
    {
        auto& trace = traces[i];
        const auto offset = WaveformTrace::spreadOffset (static_cast<int> (i), static_cast<int> (traces.size()), spread, scale);
        WaveformTrace::build (*sources[i], scale, offset, trace.fillMode, width, height, trace.vertices, trace.indices,
                              trace.reading, trace.thickness);
        const auto& c = trace.colour;
        // Filled traces are the same faint wash as in software, so both modes look alike.
        const auto alpha = trace.fillMode == WaveformTrace::line ? c.getFloatAlpha() : fillAlpha / 255.0f;
        // Brightness dims the colour channels here and leaves alpha alone, whereas the software
        // path puts brightness into a line's alpha.
        glColor4f (c.getFloatRed() * b, c.getFloatGreen() * b, c.getFloatBlue() * b, alpha);
        // Both calls read straight from the trace's vectors, so the lock must be held until the
        // draw call has returned.
        glVertexPointer (2, GL_FLOAT, 0, trace.vertices.data());
        glDrawElements (GL_TRIANGLES, static_cast<GLsizei> (trace.indices.size()), GL_UNSIGNED_SHORT, trace.indices.data());
    }

    glDisableClientState (GL_VERTEX_ARRAY);
    glFlush();
}

void WaveformDisplayOGL::managedTimerCallback()
{
    const auto shown =
        showMetersParameter == nullptr ? metersShownWithoutParameter.load() : showMetersParameter->getValue() >= 0.5f;
    // exchange stores the new state and returns the old one, so a switch in either direction
    // counts as a change.
    auto changed = metersShown.exchange (shown) != shown;
    // Compared in percent against the last value taken over, so an unchanged parameter causes no
    // redraw.
    if (brightnessParameter != nullptr && brightnessParameter->getPlainValue() != lastBrightnessPercent)
    {
        lastBrightnessPercent = brightnessParameter->getPlainValue();
        brightness = lastBrightnessPercent * 0.01f;
        // Below 1 percent the traces are skipped altogether rather than drawn almost black or
        // transparent.
        visibleEnough = lastBrightnessPercent >= 1.0f;
        changed = true;
    }
    redrawIfChanged (changed);
}
