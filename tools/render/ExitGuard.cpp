#include "ExitGuard.h"

#include "OutputFile.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
std::atomic<bool> isArmed { false };

extern "C" void failUnexpectedExit()
{
    if (! isArmed.load())
        return;
    OutputFile::removePendingTemporary();
    const char* message = "orvane-render: the process was ended (exit() called, likely by the hosted plug-in) before "
                          "the tool finished; nothing was rendered\n";
    [[maybe_unused]] const auto written = ::write (STDERR_FILENO, message, std::strlen (message));
    ::_exit (1);
}
} // namespace

namespace ExitGuard
{
void arm()
{
    static const bool registered = std::atexit (failUnexpectedExit) == 0;
    isArmed = registered;
}

void disarm()
{
    isArmed = false;
}
} // namespace ExitGuard
