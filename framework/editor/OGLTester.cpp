/*
 * Attaches a throwaway context and polls for its outcome. newOpenGLContextCreated writes
 * versionState and softwareRasteriser on the OpenGL thread, and timerCallback reads them on the
 * message thread until it can pass a result to onResult.
 */
#include "OGLTester.h"

namespace
{
bool isOpenGLAllowedOnThisSystem()
{
    // The OpenGL of macOS 10.9 draws our displays wrongly.
    return juce::SystemStats::getOperatingSystemType() != juce::SystemStats::MacOSX_10_9;
}
} // namespace

OGLTester::OGLTester (std::function<void (bool)> resultCallback, bool openGLRequested)
    : softwareRasteriserAllowed (juce::SystemStats::getEnvironmentVariable ("ORVANE_ALLOW_SOFTWARE_OPENGL", {}) == "1"),
      onResult (std::move (resultCallback)), useOpenGL (openGLRequested), openGLAllowed (isOpenGLAllowedOnThisSystem())
{
    if (useOpenGL)
    {
        context = std::make_unique<juce::OpenGLContext>();
        context->setRenderer (this);
        context->attachTo (*this);
    }
    startTimer (tickIntervalMs);
}

OGLTester::~OGLTester()
{
    // The timer stops and the context detaches before the members go, so neither thread can call
    // into a half-destroyed tester.
    stopTimer();
    if (context != nullptr)
        context->detach();
}

bool OGLTester::isUsableVersion (const juce::String& text)
{
    auto p = text.getCharPointer();
    int major = 0, minor = 0, digits = 0;
    while (p.isDigit())
    {
        // The cap keeps the next step within int however many digits follow: at most 100000 * 10 +
        // 9.
        major = juce::jmin (major * 10 + static_cast<int> (*p - '0'), 100000);
        ++p;
        ++digits;
    }
    if (digits == 0)
        return false;
    // Only the first decimal counts: "1.3" and "1.30" both read as 1.3.
    if (*p == '.')
    {
        ++p;
        if (p.isDigit())
            minor = static_cast<int> (*p - '0');
    }
    // "2.1 Mesa" gives major 2 and passes; "1.2.1" gives 1 and 2 and fails; a text that starts
    // with letters has already returned false.
    return major > 1 || (major == 1 && minor >= 3);
}

bool OGLTester::isSoftwareRasteriser (const juce::String& text)
{
    for (const auto* name : { "llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic" })
        if (text.containsIgnoreCase (name))
            return true;
    return false;
}

void OGLTester::newOpenGLContextCreated()
{
    const auto* renderer = reinterpret_cast<const char*> (juce::gl::glGetString (juce::gl::GL_RENDERER));
    softwareRasteriser = renderer != nullptr && isSoftwareRasteriser (juce::String (renderer));
    const auto* version = reinterpret_cast<const char*> (juce::gl::glGetString (juce::gl::GL_VERSION));
    // Stored last, so a tick that sees usable also sees the rasteriser flag set above.
    versionState = isUsableVersion (version != nullptr ? juce::String (version) : juce::String()) ? usable : tooOld;
}

void OGLTester::timerCallback()
{
    bool result = false;
    if (versionState.load() == usable)
    {
        refusedRasteriser = softwareRasteriser.load() && ! softwareRasteriserAllowed;
        result = openGLAllowed && useOpenGL && ! refusedRasteriser.load();
    }
    else if (versionState.load() == undecided && ticks < maxWaitingTicks && useOpenGL)
    {
        // Fifty undecided ticks of 10 ms wait about half a second; the next one falls through and
        // answers false.
        ++ticks;
        return;
    }
    // The owner deletes this tester inside the call; nothing may follow it.
    auto callback = onResult;
    // The call runs on a local copy, because onResult itself is destroyed together with the tester
    // during it.
    callback (result);
}
