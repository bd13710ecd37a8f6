#pragma once

#include "AltivoProcessor.h"

#include "core/MessagePump.h"

#include <editor/ManagedOpenGLRenderer.h>

#include <memory>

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

/** A stage of the given size on the desktop in the look-and-feel, once it has decided
    (or after three seconds): check `decided` and `openGL` before use. */
template <typename Stage = OpenGLStage>
std::unique_ptr<Stage> openOpenGLStage (AltivoProcessor& processor, juce::LookAndFeel& lookAndFeel, int width, int height)
{
    auto stage = std::make_unique<Stage> (processor);
    stage->setLookAndFeel (&lookAndFeel);
    stage->setBounds (0, 0, width, height);
    stage->setVisible (true);
    stage->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    pumpMessagesUntil ([&] { return stage->decided; });
    return stage;
}
