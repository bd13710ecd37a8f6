#pragma once

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>
#include <memory>

/** A one-pixel component that finds out, once, whether an editor can draw through
    OpenGL: with OpenGL requested it attaches a context to itself and reads the
    version and renderer the driver reports; it answers false when OpenGL was not
    requested, when the version is older than 1.3, on macOS 10.9, when no context has
    come up after maxWaitingTicks ticks of tickIntervalMs, and when the renderer is a
    software rasteriser (machines without a GPU: virtual machines, remote desktops),
    where OpenGL drawing costs several times what the editor's own software drawing
    costs, unless the environment variable ORVANE_ALLOW_SOFTWARE_OPENGL is "1".

    The answer goes to onResult on the message thread, from a timer tick; the owner
    deletes the tester from within that call, so the answer arrives exactly once. */
class OGLTester : public juce::Component, public juce::OpenGLRenderer, public juce::Timer
{
public:
    static constexpr int tickIntervalMs = 10;
    static constexpr int maxWaitingTicks = 50;

    enum VersionState
    {
        undecided = 0,
        tooOld = 1,
        usable = 2
    };

    /** Message thread. Starts the test at once. */
    OGLTester (std::function<void (bool)> onResult, bool useOpenGL);
    ~OGLTester() override;

    /** Whether a GL_VERSION text names OpenGL 1.3 or later: its leading decimal number
        (0 when the text has none) is compared with 1.3. Pure. */
    static bool isUsableVersion (const juce::String& glVersionText);

    /** Whether a GL_RENDERER text names a software rasteriser (Mesa's llvmpipe, softpipe
        or swrast, Microsoft's GDI renderer, any "software rasterizer"). Pure. */
    static bool isSoftwareRasteriser (const juce::String& glRendererText);

    /** True when the answer was software because the renderer is a software rasteriser.
        Message thread, once the answer is given. */
    bool answeredSoftwareForRasteriser() const noexcept { return refusedRasteriser.load(); }

    void paint (juce::Graphics&) override {}
    void resized() override {}
    /** Message thread, every tickIntervalMs. */
    void timerCallback() override;
    /** OpenGL thread: reads the version. */
    void newOpenGLContextCreated() override;
    void renderOpenGL() override {}
    void openGLContextClosing() override {}

private:
    std::unique_ptr<juce::OpenGLContext> context;
    std::atomic<int> versionState { undecided };
    std::atomic<bool> softwareRasteriser { false };
    std::atomic<bool> refusedRasteriser { false };
    const bool softwareRasteriserAllowed;
    int ticks = 0;
    std::function<void (bool)> onResult;
    const bool useOpenGL;
    const bool openGLAllowed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OGLTester)
};
