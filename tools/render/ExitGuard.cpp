#include "ExitGuard.h"

#include "OutputFile.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// A signal handler reaches only process-wide state: what it says is kept here,
// filled in before the stage it describes begins.
std::atomic<bool> isArmed { false };
char pluginText[4096] = "the hosted plug-in";
char stageText[256] = "the tool ran";
int messageFd = STDERR_FILENO;

// The fatal signals a crashing or aborting plug-in raises, with the words for them.
struct FatalSignal
{
    int number;
    const char* name;
};
constexpr FatalSignal fatalSignals[] = {
    { SIGSEGV, "crashed (SIGSEGV, an invalid memory access)" },
    { SIGBUS, "crashed (SIGBUS, an invalid memory access)" },
    { SIGILL, "crashed (SIGILL, an illegal instruction)" },
    { SIGFPE, "crashed (SIGFPE, an arithmetic fault)" },
    { SIGABRT, "aborted (SIGABRT)" },
};

void say (const char* text) noexcept
{
    [[maybe_unused]] const auto written = ::write (messageFd, text, std::strlen (text));
}

void sayEnd (const char* how) noexcept
{
    say ("orvane-render: ");
    say (pluginText);
    say (" ");
    say (how);
    say (" while ");
    say (stageText);
    say ("; nothing was rendered (the fault is the plug-in's: try another build or version of it)\n");
}

extern "C" void failUnexpectedExit()
{
    if (! isArmed.load())
        return;
    OutputFile::removePendingTemporary();
    sayEnd ("ended the process (exit() called)");
    ::_exit (1);
}

extern "C" void failOnFatalSignal (int signalNumber)
{
    if (! isArmed.load())
    {
        ::signal (signalNumber, SIG_DFL);
        ::raise (signalNumber);
        return;
    }
    OutputFile::removePendingTemporary();
    for (const auto& s : fatalSignals)
        if (s.number == signalNumber)
            sayEnd (s.name);
    ::_exit (1);
}

void copy (char* to, size_t size, const char* from) noexcept
{
    std::strncpy (to, from, size - 1);
    to[size - 1] = 0;
}
} // namespace

namespace ExitGuard
{
void arm()
{
    static const bool registered = [] {
        // The message must reach the user even while standard error is redirected.
        const int fd = ::fcntl (STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (fd >= 0)
            messageFd = fd;

        // A crash from a stack overflow needs a stack of its own to be reported on.
        static char alternateStack[64 * 1024];
        stack_t stack {};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof (alternateStack);
        ::sigaltstack (&stack, nullptr);
        for (const auto& s : fatalSignals)
        {
            struct sigaction action
            {
            };
            action.sa_handler = failOnFatalSignal;
            action.sa_flags = SA_ONSTACK | SA_RESETHAND;
            sigemptyset (&action.sa_mask);
            ::sigaction (s.number, &action, nullptr);
        }
        return std::atexit (failUnexpectedExit) == 0;
    }();
    isArmed = registered;
}

void setStage (const char* pluginPath, const char* stage)
{
    copy (pluginText, sizeof (pluginText), "the plug-in ");
    std::strncat (pluginText, pluginPath, sizeof (pluginText) - std::strlen (pluginText) - 1);
    copy (stageText, sizeof (stageText), stage);
}

void disarm()
{
    isArmed = false;
}

int messageDescriptor()
{
    return messageFd;
}
} // namespace ExitGuard
