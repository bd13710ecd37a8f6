/*
 * Keeps the range, colours and place that a level display is drawn from, and decides when a new
 * drawing is due. Changes to range and colours are made under displayLock and marked in
 * redrawCheck, so the next tick picks them up. That tick ends in redrawIfChanged, which asks for
 * the drawing.
 */
#include "LevelDisplayOGL.h"

#include <juce_opengl/juce_opengl.h>

#include <mutex>

LevelDisplayOGL::LevelDisplayOGL (ManagedTimerSource* timers) : ManagedTimer (timers)
{
    rangeMinimum = scale.minimum;
    rangeMaximum = scale.maximum;
    addChildComponent (overlay);
}

void LevelDisplayOGL::setActive (bool active)
{
    overlay.setVisible (! active);
    repaint();
}

void LevelDisplayOGL::setRangeWithSkew (float minimum, float maximum, float skewAmount)
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    // The call is qualified because this class's own setRange forwards here: a virtual call would
    // recurse without end.
    MeterDisplayBase::setRange (minimum, maximum);
    scale.setRange (minimum, maximum, skewAmount);
    redrawCheck.markChanged();
}

void LevelDisplayOGL::lookAndFeelChanged()
{
    const std::lock_guard<DisplayLock> lock (displayLock);
    DisplaySurface::toClearColour (findColour (0x20000000), clearColour);
    redrawCheck.markChanged();
}

void LevelDisplayOGL::resized()
{
    overlay.setBounds (getLocalBounds());
    const std::lock_guard<DisplayLock> lock (displayLock);
    placement.update (*this, *this);
}

void LevelDisplayOGL::setFrameShading (bool shouldShade, int depth)
{
    frameDepth = shouldShade ? juce::jmax (0, depth) : 0;
    repaint();
}

void LevelDisplayOGL::paintFrame (juce::Graphics& g) const
{
    FrameShading::paintInside (g, *this, frameDepth);
}

juce::Rectangle<int> LevelDisplayOGL::beginFrame() const
{
    const auto area = placement.physicalArea();
    juce::gl::glClearColor (clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    DisplaySurface::beginLegacyDrawing (area);
    return area;
}

void LevelDisplayOGL::redrawIfChanged (bool alsoChanged)
{
    bool changed = false;
    {
        // The lock covers only the comparison and is released before the redraw is requested.
        const std::lock_guard<DisplayLock> lock (displayLock);
        const auto moved = placement.update (*this, *this);
        // takeChange stands first because || stops at the first true operand: it has to run each
        // tick to record what it saw.
        changed = redrawCheck.takeChange (sources) || moved || alsoChanged;
    }
    if (changed)
        DisplaySurface::redraw (*this, *this, openGLMode);
}
