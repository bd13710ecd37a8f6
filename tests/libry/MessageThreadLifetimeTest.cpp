#include "RyTestSupport.h"

// The last release of the library's message thread stops its dispatch loop while the
// thread may be finishing a message; nothing of the message manager may be touched
// after the thread can have deleted it. The rounds run in a child process, where this
// test binary's own holder of the thread does not exist; the sanitizer builds turn a
// write into freed memory there into a failed exit.
TEST (MessageThreadLifetime, StartingAndStoppingTheOwnMessageThreadIsClean)
{
    juce::ChildProcess child;
    ASSERT_TRUE (
        child.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                         "--start-and-stop-message-thread", "200" }));
    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (120000));
    EXPECT_EQ (child.getExitCode(), 0u) << output;
}
