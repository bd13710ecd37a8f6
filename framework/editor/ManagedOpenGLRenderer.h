#pragma once

#include "OGLTester.h"
#include "OpenGLDrawable.h"

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/** The editor's rendering switch. On construction it puts an OGLTester on the target
    (the editor); when the tester has answered it attaches an OpenGL context to the
    target if OpenGL was requested and is usable, and calls initialiseUI once with the
    mode. The pages built there get the renderer from the editor that owns it; nothing
    outside the editor keeps a pointer to it. In OpenGL mode each
    frame clears the surface and draws every registered display; the editor's
    ordinary components are painted over it. Frames are drawn only when something on
    them changed: a repaint of any component or triggerRepaint asks for one at once;
    a display with new data calls requestFrame, and the tick turns all requests made
    since the last tick into one frame (drawRequestedFrame), so displays never draw
    faster than the tick, and a page whose displays have nothing new draws none.

    The draw list is guarded by a lock of the renderer's, held by a frame while it
    walks the list and by the message thread while it adds or removes a display, so
    a frame never calls a display whose destruction has begun. Nothing on the audio
    thread ever takes it.

    The context calls a small object of the renderer's own rather than the renderer:
    the renderer is a base of the editor, and the editor's destructors rewrite its
    virtual table before the context is detached, while the OpenGL thread may still be
    starting the context or drawing a frame.

    Construction, the answer, initialiseUI, draw-list changes and destruction happen
    on the message thread; frames on the OpenGL thread. */
class ManagedOpenGLRenderer
{
public:
    /** target: the component the context attaches to (not owned, outlives this);
        useOpenGL: the request. */
    ManagedOpenGLRenderer (juce::Component* target, bool useOpenGL);
    /** Drops a tester that has not answered (initialiseUI then never runs) and
        detaches the context. */
    virtual ~ManagedOpenGLRenderer();

    /** Called once, when the mode is decided: true only with the context attached. */
    virtual void initialiseUI (bool openGL) { juce::ignoreUnused (openGL); }

    /** The attached context, or null in software mode and while testing. */
    juce::OpenGLContext* getOpenGLContext() const noexcept { return context.get(); }
    bool isTesting() const noexcept { return tester != nullptr; }
    /** True when OpenGL was asked for but the editor draws in software because this
        machine's OpenGL is a software rasteriser. Message thread. */
    bool fellBackFromSoftwareOpenGL() const noexcept { return softwareOpenGLRefused; }

    /** Asks for a frame at once; does nothing without a context or while drawing is paused. Any thread. */
    void triggerRepaint();

    /** Notes that a display has something new to draw; the next drawRequestedFrame
        asks for the frame. Many requests before it make one frame. Any thread. */
    void requestFrame() noexcept { frameRequested.store (true); }
    /** Once per tick: asks for one frame when a display requested one since the last
        call (not while paused; the request is then dropped, resuming draws a whole
        frame anyway). frameComing: a repaint made just before already asks for a
        frame, which draws the displays too, so none is asked for twice. Message thread. */
    void drawRequestedFrame (bool frameComing = false);

    /** While paused (the editor hidden) no frame is asked for and a frame JUCE still
        runs draws nothing; resuming asks for a whole frame at once. Message thread. */
    void setDrawingPaused (bool shouldPause);
    bool isDrawingPaused() const noexcept { return paused.load(); }

    /** Frames that drew the draw list since the renderer was made. Any thread. */
    int getNumFramesDrawn() const noexcept { return framesDrawn.load(); }

    /** The colour each frame starts from: the page's background, which pages drawn
        through OpenGL leave to the renderer. Each channel byte is divided by 255, so the
        frame's background matches the software page's exactly. Any thread. */
    void setClearColour (juce::Colour colour) noexcept;
    /** The red, green, blue and alpha the frames start from. */
    std::array<float, 4> getClearColour() const noexcept
    {
        return { clearColour[0].load(), clearColour[1].load(), clearColour[2].load(), clearColour[3].load() };
    }

    /** Number of entries in the draw list. Message thread. */
    int getNumRegisteredComponents() const;

protected:
    /** Stops drawing: the context is detached (its thread has stopped when this
        returns). The editor calls it before
        its pages go; the destructor calls it too. Message thread. */
    void detachOpenGL();

    /** Called on the OpenGL thread at the end of every frame, after the displays drew
        (a read-back of what they drew, say). Set before the context is attached: on
        construction. */
    void setFrameEndCallback (std::function<void()> callback) { frameEnd = std::move (callback); }

private:
    friend class ManagedOpenGLComponent;
    void addComponent (OpenGLDrawable* component);
    void removeComponent (OpenGLDrawable* component);
    void testAnswered (bool result);
    /** One frame. OpenGL thread. */
    void drawFrame();

    /** What the context calls: forwards frames to the renderer, whose own virtual
        functions the OpenGL thread never calls. */
    struct ContextCallbacks final : juce::OpenGLRenderer
    {
        explicit ContextCallbacks (ManagedOpenGLRenderer& r) : renderer (r) {}
        void newOpenGLContextCreated() override {}
        void renderOpenGL() override { renderer.drawFrame(); }
        void openGLContextClosing() override {}
        ManagedOpenGLRenderer& renderer;
    };

    mutable std::mutex drawListLock;
    std::vector<OpenGLDrawable*> components;
    std::function<void()> frameEnd;
    ContextCallbacks contextCallbacks { *this };
    std::unique_ptr<juce::OpenGLContext> context;
    std::unique_ptr<OGLTester> tester;
    juce::Component* const target;
    std::array<std::atomic<float>, 4> clearColour { { 0.0f, 0.0f, 0.0f, 0.0f } };
    std::atomic<bool> paused { false };
    std::atomic<bool> frameRequested { false };
    bool softwareOpenGLRefused = false;
    std::atomic<int> framesDrawn { 0 };
    const bool useOpenGL;

    JUCE_DECLARE_NON_COPYABLE (ManagedOpenGLRenderer)
};
