/*
 * Decides between OpenGL and software drawing, then runs the frames. The constructor starts a
 * tester whose answer reaches testAnswered, which attaches the context when allowed and calls
 * initialiseUI in either case. From then on triggerRepaint and drawRequestedFrame ask for frames,
 * and the OpenGL thread runs drawFrame. The threads share the draw list under drawListLock, and
 * the pause flag, request flag and clear colour as atomics.
 */
#include "ManagedOpenGLRenderer.h"

#include <algorithm>

ManagedOpenGLRenderer::ManagedOpenGLRenderer (juce::Component* targetComponent, bool openGLRequested)
    : target (targetComponent), useOpenGL (openGLRequested)
{
    tester = std::make_unique<OGLTester> ([this] (bool result) { testAnswered (result); }, useOpenGL);
    tester->setVisible (true);
    target->addChildComponent (*tester);
    tester->setBounds (0, 0, 1, 1);
}

ManagedOpenGLRenderer::~ManagedOpenGLRenderer()
{
    // Detaching comes first: it stops the OpenGL thread, which could otherwise still walk the list
    // and call frameEnd while the members go.
    detachOpenGL();
    tester.reset();
    context.reset();
    const std::lock_guard<std::mutex> lock (drawListLock);
    components.clear();
}

void ManagedOpenGLRenderer::detachOpenGL()
{
    if (context != nullptr && context->isAttached())
        context->detach();
}

void ManagedOpenGLRenderer::testAnswered (bool result)
{
    // Must be read before the reset below, which destroys the tester while its own timer callback
    // is still on the stack.
    softwareOpenGLRefused = tester->answeredSoftwareForRasteriser();
    tester.reset();

    if (result && useOpenGL)
    {
        context = std::make_unique<juce::OpenGLContext>();
        // JUCE wants the renderer and pixel format set before the context is attached.
        context->setRenderer (&contextCallbacks);
        context->setContinuousRepainting (false);
        context->setMultisamplingEnabled (false);
        juce::OpenGLPixelFormat format (8, 8, 16, 0);
        format.multisamplingLevel = 4;
        context->setPixelFormat (format);
        context->setComponentPaintingEnabled (true);
        context->attachTo (*target);
        initialiseUI (true);
        return;
    }

    initialiseUI (false);
}

void ManagedOpenGLRenderer::drawFrame()
{
    if (paused.load())
        return;
    framesDrawn.fetch_add (1);
    using namespace juce::gl;
    glClearColor (clearColour[0].load(), clearColour[1].load(), clearColour[2].load(), clearColour[3].load());
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    {
        // Held for the whole walk, so removeComponent waits until the displays of this frame have
        // drawn. The mutex is not recursive: a display that joined or left the list from its
        // renderOpenGL would deadlock.
        const std::lock_guard<std::mutex> lock (drawListLock);
        for (auto* component : components)
            component->renderOpenGL();
    }
    if (frameEnd)
        frameEnd();
}

void ManagedOpenGLRenderer::triggerRepaint()
{
    if (context != nullptr && ! paused.load())
        context->triggerRepaint();
}

void ManagedOpenGLRenderer::drawRequestedFrame (bool frameComing)
{
    // The exchange stands first so that the request is used up even when frameComing is true.
    if (frameRequested.exchange (false) && ! frameComing)
        triggerRepaint();
}

void ManagedOpenGLRenderer::setDrawingPaused (bool shouldPause)
{
    // The exchange returns the previous state, so only a change from paused to running asks for a
    // frame; repeating false asks for none.
    if (paused.exchange (shouldPause) && ! shouldPause)
        triggerRepaint();
}

int ManagedOpenGLRenderer::getNumRegisteredComponents() const
{
    const std::lock_guard<std::mutex> lock (drawListLock);
    return static_cast<int> (components.size());
}

void ManagedOpenGLRenderer::addComponent (OpenGLDrawable* component)
{
    const std::lock_guard<std::mutex> lock (drawListLock);
    components.push_back (component);
}

void ManagedOpenGLRenderer::removeComponent (OpenGLDrawable* component)
{
    const std::lock_guard<std::mutex> lock (drawListLock);
    components.erase (std::remove (components.begin(), components.end(), component), components.end());
}

void ManagedOpenGLRenderer::setClearColour (juce::Colour colour) noexcept
{
    // Full scale is 255: an opaque white byte must clear to 1.0, the colour software paints.
    const juce::uint8 bytes[] = { colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha() };
    for (size_t i = 0; i < clearColour.size(); ++i)
        clearColour[i].store (static_cast<float> (bytes[i]) / 255.0f);
}
