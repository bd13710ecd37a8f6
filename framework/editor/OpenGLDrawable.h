#pragma once

/** What the renderer's draw list needs of a display: the frame's drawing call. Kept
    apart from ManagedOpenGLComponent, which joins and leaves the list through the
    renderer, so the renderer does not depend back on it. */
class OpenGLDrawable
{
public:
    virtual ~OpenGLDrawable() = default;

    /** Draws the display into the current frame. OpenGL thread. */
    virtual void renderOpenGL() = 0;
};
