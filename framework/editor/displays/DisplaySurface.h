#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ManagedOpenGLComponent;

/** What the displays share about the surface they draw on. */
namespace DisplaySurface
{
/** The scale factor of the desktop display that shows the component (the display
    nearest its position), at least 1; 1 when no display is known, as on a machine
    without a screen. Message thread. */
float desktopScaleFor (const juce::Component& component);

/** The scheme's text colour mixed by mix toward its background colour, as secondary
    lines and captions use it, but no further than WidgetDrawing::minimumSetContrast allows. */
juce::Colour mixedTextColour (const juce::Component& component, float mix);

/** A colour as the four floats glClearColor takes, bytes / 255. */
void toClearColour (juce::Colour colour, float (&rgba)[4]) noexcept;

/** The component's area in the surface of the OpenGL context that draws it, in
    logical pixels with y counted from the bottom edge of that surface; (0, 0, w, h)
    when the component is drawn by no context. Message thread. */
juce::Rectangle<int> openGLArea (const juce::Component& component, const ManagedOpenGLComponent& display);

/** The rendering scale of the OpenGL context current on this thread, 1 without one.
    OpenGL thread. */
float currentRenderingScale();

/** Puts the fixed-function state the displays draw with: no shader program or
    buffer of the component painter bound, smooth shading, no depth test, alpha
    blending, an orthographic projection and a viewport over area (physical pixels,
    y from the bottom). OpenGL thread. */
void beginLegacyDrawing (juce::Rectangle<int> area);
/** Has the display drawn again: in OpenGL mode through the frame its renderer draws
    on the next tick (none without a renderer), otherwise by a repaint. Message thread. */
void redraw (juce::Component& component, ManagedOpenGLComponent& display, bool openGLMode);

/** Where and whether an OpenGL display's frames draw: taken on the message thread
    (each tick and on resize), read by the frames. The owner guards it with its lock. */
struct Placement
{
    juce::Rectangle<int> area;
    bool showing = false;

    /** Takes the component's current place; true when the area or whether it shows
        changed. Message thread. */
    bool update (const juce::Component& component, const ManagedOpenGLComponent& display);
    /** The area in physical pixels of the current context. OpenGL thread. */
    juce::Rectangle<int> physicalArea() const;
};
} // namespace DisplaySurface
