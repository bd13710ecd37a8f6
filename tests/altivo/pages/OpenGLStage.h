#pragma once

#include "AltivoProcessor.h"

#include <editor/ManagedOpenGLRenderer.h>

/** An editor stand-in on screen that decides on OpenGL as the editor does. */
struct OpenGLStage : juce::Component, ManagedOpenGLRenderer
{
    explicit OpenGLStage (AltivoProcessor& p) : ManagedOpenGLRenderer (this, true) { juce::ignoreUnused (p); }
    void initialiseUI (bool decidedOnOpenGL) override
    {
        decided = true;
        openGL = decidedOnOpenGL;
    }
    bool decided = false, openGL = false;
};
