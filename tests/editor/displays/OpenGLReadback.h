#pragma once

#include <editor/ManagedOpenGLComponent.h>

#include <juce_opengl/juce_opengl.h>

/** Draws one frame of an OpenGL display in a window of its own and reads it back:
    the surface cleared to a background colour, the display's renderOpenGL, then
    glReadPixels. The display must be the window's only content, at its origin.
    Returns an invalid image when no frame came within the time-out. Message thread. */
juce::Image readBackOpenGLFrame (juce::Component& window, ManagedOpenGLComponent& display, juce::Colour background, int timeoutMs = 10000);
