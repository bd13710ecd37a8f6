#pragma once

#include "OpenGLDrawable.h"

class ManagedOpenGLRenderer;

/** Mix-in of a display that can draw through the editor's OpenGL context: once
    given a renderer it is in the renderer's draw list and drawn in every frame.

    setRenderer and destruction happen on the message thread; renderOpenGL runs on
    the OpenGL thread, so a display guards the data it draws with a lock of its own. */
class ManagedOpenGLComponent : public OpenGLDrawable
{
public:
    ManagedOpenGLComponent() = default;
    /** Leaves the renderer's draw list; after it returns no frame calls this object. */
    ~ManagedOpenGLComponent() override;

    /** Takes this display out of the draw list of the renderer it had, stores the new
        one (may be null) and, when not null, appends this display to its draw list:
        a display is in one draw list at most, once. Message thread. */
    void setRenderer (ManagedOpenGLRenderer* newRenderer);

    /** Leaves the renderer's draw list at once; a display calls it first thing in its
        destructor, so no frame draws it while its members go. Message thread. */
    void leaveRenderer();

    ManagedOpenGLRenderer* getRenderer() const noexcept { return renderer; }

    /** Where the display's area starts in the OpenGL surface, in physical pixels with y
        counted from the bottom edge; a display writes it in each frame for its viewport. */
    int viewportOriginX = 0;
    int viewportOriginY = 0;

private:
    ManagedOpenGLRenderer* renderer = nullptr;

    ManagedOpenGLComponent (const ManagedOpenGLComponent&) = delete;
    ManagedOpenGLComponent& operator= (const ManagedOpenGLComponent&) = delete;
};
