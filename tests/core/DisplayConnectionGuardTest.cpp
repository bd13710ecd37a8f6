// A plug-in's X connection, lost while the host runs: the process goes on, and the
// connection can still be closed from whichever thread unloads the plug-in.
#include <gtest/gtest.h>

// After GoogleTest: the X headers define macros (None, Bool) that its names would meet.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <core/processor/DisplayConnectionGuard.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
/** An Xvfb of the test's own, on the first free display number (-displayfd). */
class OwnXServer
{
public:
    OwnXServer()
    {
        int numberPipe[2];
        if (::pipe (numberPipe) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, numberPipe[1], 3);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* arguments[] = { "Xvfb", "-displayfd", "3", "-screen", "0", "320x240x24", "-nolisten", "tcp", nullptr };
        const auto spawned = posix_spawnp (&pid, "Xvfb", &actions, nullptr, const_cast<char**> (arguments), environ);
        posix_spawn_file_actions_destroy (&actions);
        ::close (numberPipe[1]);
        if (spawned != 0)
            pid = -1;
        else
            for (char c; ::read (numberPipe[0], &c, 1) == 1 && c != '\n';)
                number += c;
        ::close (numberPipe[0]);
    }

    ~OwnXServer() { stop(); }

    bool started() const { return pid > 0 && ! number.empty(); }
    std::string name() const { return ":" + number; }

    /** Ends the server as a session ends: its clients' connections close. */
    void stop()
    {
        if (pid <= 0)
            return;
        ::kill (pid, SIGTERM);
        ::waitpid (pid, nullptr, 0);
        pid = -1;
    }

private:
    pid_t pid = -1;
    std::string number;
};

/** Ends the process with a failure if what it watches has not finished in time: a
    thread waiting for ever on Xlib's lock cannot be joined. */
class HangWatch
{
public:
    explicit HangWatch (const char* what)
        : watcher ([this, what] {
              std::unique_lock lock (mutex);
              if (! finishedCondition.wait_for (lock, std::chrono::seconds (60), [this] { return finished; }))
              {
                  std::fprintf (stderr, "FAILED: %s did not finish: it waits for ever\n", what);
                  std::_Exit (1);
              }
          })
    {
    }

    ~HangWatch()
    {
        {
            const std::scoped_lock lock (mutex);
            finished = true;
        }
        finishedCondition.notify_all();
        watcher.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finishedCondition;
    bool finished = false;
    std::thread watcher;
};
} // namespace

// A host's thread (here one that ends straight after) finds the connection lost; the
// plug-in's last instance then goes on another thread, whose shutdown deletes JUCE's
// window system and so closes the connection. Xlib keeps the finding thread's lock
// on a lost connection: unless it is given back, that close waits for ever.
TEST (DisplayConnectionGuard, ALostConnectionFoundOnOneThreadClosesOnAnother)
{
    OwnXServer server;
    if (! server.started())
        GTEST_SKIP() << "Xvfb did not start";
    ::setenv ("DISPLAY", server.name().c_str(), 1);

    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem->getDisplay();
    ASSERT_NE (display, nullptr);
    DisplayConnectionGuard::guardOpenConnection();
    ASSERT_TRUE (DisplayConnectionGuard::isGuarding());

    server.stop();
    std::thread finder ([display] { juce::X11Symbols::getInstance()->xSync (display, False); });
    finder.join();

    {
        const HangWatch watch ("closing the lost connection on another thread");
        juce::XWindowSystem::deleteInstance();
    }
    EXPECT_EQ (juce::XWindowSystem::getInstanceWithoutCreating(), nullptr);
}
