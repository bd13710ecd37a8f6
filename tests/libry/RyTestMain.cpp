#include "RyTestSupport.h"

#include <Auth.h>

#include <ctime>
#include <iostream>

namespace
{
/** A second process of the same user: loads the session of `stage` from `folder` and
    prints "signed-in" and the wall-clock time in ms as soon as its watch sees a session, within `timeoutMs`.
    Started by the browser sign-in test. */
int watchForSignIn (const juce::String& folder, const juce::String& stage, int timeoutMs)
{
    juce::SharedResourcePointer<RAIIJuceGUI> gui;
    std::shared_ptr<ry::Auth> auth;
    RAIIJuceGUI::callOnMessageThreadAndWait ([&] { auth = std::make_shared<ry::Auth> (nullptr, "http://127.0.0.1:9", "c", stage, juce::File (folder)); }, 10000);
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
} // namespace

int main (int argc, char** argv)
{
    if (argc == 5 && juce::String (argv[1]) == "--watch-for-sign-in")
        return watchForSignIn (argv[2], argv[3], juce::String (argv[4]).getIntValue());

    ::testing::InitGoogleTest (&argc, argv);
    juce::SharedResourcePointer<RAIIJuceGUI> messageThread;
    return RUN_ALL_TESTS();
}
