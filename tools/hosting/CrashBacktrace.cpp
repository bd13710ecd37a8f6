#include "hosting/CrashBacktrace.h"

#include <csignal>
#include <execinfo.h>
#include <unistd.h>

namespace hosting
{
namespace
{
constexpr int fatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };

void writeText (const char* text)
{
    auto length = 0;
    while (text[length] != '\0')
        ++length;
    [[maybe_unused]] const auto written = write (STDERR_FILENO, text, (size_t) length);
}

/** Only async-signal-safe calls: write, backtrace (its library loaded beforehand),
    backtrace_symbols_fd, and the signal re-raised with the default action, which the
    handler's one-shot installation has already put back. */
void writeBacktrace (int signal)
{
    writeText ("orvane-host-stress: fatal signal, stack:\n");
    void* frames[128];
    backtrace_symbols_fd (frames, backtrace (frames, 128), STDERR_FILENO);
    // A frame without an exported symbol names its module and the offset in it, which
    // addr2line turns into a function.
    raise (signal);
}
} // namespace

void installCrashBacktrace()
{
    // The first call of backtrace loads the unwinder, which a signal handler must not do.
    void* frame[1];
    backtrace (frame, 1);

    static char alternateStack[64 * 1024];
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof (alternateStack);
    sigaltstack (&stack, nullptr);

    for (const auto signal : fatalSignals)
    {
        struct sigaction existing = {};
        if (sigaction (signal, nullptr, &existing) != 0 || existing.sa_handler != SIG_DFL)
            continue;
        struct sigaction action = {};
        action.sa_handler = writeBacktrace;
        action.sa_flags = SA_RESETHAND | SA_ONSTACK;
        sigemptyset (&action.sa_mask);
        sigaction (signal, &action, nullptr);
    }
}
} // namespace hosting
