#include "RyTestSupport.h"
#include "support/TestDisplay.h"

#include <Auth.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace
{
/** A second process of the same user: loads the session of `stage` from `folder` and
    prints "signed-in" and the wall-clock time in ms as soon as its watch sees a session, within `timeoutMs`.
    Started by the browser sign-in test. */
int watchForSignIn (const juce::String& folder, const juce::String& stage, int timeoutMs)
{
    juce::SharedResourcePointer<RAIIJuceGUI> gui;
    std::shared_ptr<ry::Auth> auth;
    RAIIJuceGUI::callOnMessageThreadAndWait (
        [&] { auth = std::make_shared<ry::Auth> (nullptr, "http://127.0.0.1:9", "c", stage, juce::File (folder)); }, 10000);
    std::cout << "watching" << std::endl;

    const auto start = juce::Time::getMillisecondCounter();
    bool signedIn = false;

    while (juce::Time::getMillisecondCounter() - start < static_cast<juce::uint32> (timeoutMs))
    {
        if (auth->getSessionState() == ry::Auth::SessionState::signedIn)
        {
            signedIn = true;
            break;
        }

        juce::Thread::sleep (10);
    }

    const auto seenAt = juce::Time::currentTimeMillis();
    RAIIJuceGUI::callOnMessageThreadAndWait ([&] { auth.reset(); }, 10000);
    std::cout << (signedIn ? "signed-in " : "timed-out ") << seenAt << std::endl;
    return signedIn ? 0 : 1;
}
/** Starts and stops the library's own message thread `rounds` times, each time with
    a message on its way, as hosts that create and release their only API object do.
    Run in a process of its own, where no other holder keeps the thread alive. */
int startAndStopTheMessageThread (int rounds)
{
    for (int round = 0; round < rounds; ++round)
    {
        juce::SharedResourcePointer<RAIIJuceGUI> gui;

        if (! RAIIJuceGUI::callOnMessageThreadAndWait ([] {}, 10000))
            return 1;

        juce::MessageManager::callAsync ([] {});
    }

    return 0;
}

/** Xlib's default answer to a protocol error (a window already gone, as when an event
    about a closed window arrives after it) prints it and ends the process. Hosts set a
    handler of their own, and JUCE sets one only for an application of its own, so the
    library, loaded into a test as into a host, would end the test run with it. The
    error is printed here, as a host would log it, and the run goes on. */
int reportXError (::Display*, XErrorEvent* error)
{
    std::fprintf (stderr, "X error %d for request %d.%d on resource 0x%lx, passed over as hosts do\n", (int) error->error_code,
                  (int) error->request_code, (int) error->minor_code, error->resourceid);
    return 0;
}

void answerXErrorsAsAHostDoes()
{
    // JUCE loads libX11 when it first needs it; loaded here first, it stays loaded.
    if (auto* library = ::dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto* setErrorHandler = reinterpret_cast<XErrorHandler (*) (XErrorHandler)> (::dlsym (library, "XSetErrorHandler")))
            setErrorHandler (reportXError);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 5 && juce::String (argv[1]) == "--watch-for-sign-in")
        return watchForSignIn (argv[2], argv[3], juce::String (argv[4]).getIntValue());

    if (argc == 3 && juce::String (argv[1]) == "--start-and-stop-message-thread")
        return startAndStopTheMessageThread (juce::String (argv[2]).getIntValue());

    ::testing::InitGoogleTest (&argc, argv);
    answerXErrorsAsAHostDoes();
    // The library's message thread opens DISPLAY: the display the test run provides,
    // never whatever server happens to hold :0.
    test_display::useTheRunsOwnUnlessHandedOne();
    juce::SharedResourcePointer<RAIIJuceGUI> messageThread;
    return RUN_ALL_TESTS();
}
