#include "BrowserOpener.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ry
{
bool openInBrowser (const juce::String& address)
{
    const char* opener = std::getenv ("RY_BROWSER_OPENER");
    const std::string program = (opener != nullptr && *opener != 0) ? opener : "xdg-open";
    const std::string argument = address.toStdString();

    // Everything the children need is prepared before fork: after it, only
    // async-signal-safe calls are made.
    char* argv[] = { const_cast<char*> (program.c_str()), const_cast<char*> (argument.c_str()), nullptr };

    int report[2];

    if (::pipe2 (report, O_CLOEXEC) != 0)
        return false;

    const pid_t child = ::fork();

    if (child < 0)
    {
        ::close (report[0]);
        ::close (report[1]);
        return false;
    }

    if (child == 0)
    {
        // The intermediate child exits at once, so the opener is adopted by init and
        // never lingers as a zombie of the host.
        ::setsid();
        const pid_t grandchild = ::fork();

        if (grandchild != 0)
            ::_exit (grandchild < 0 ? 1 : 0);

        const int devNull = ::open ("/dev/null", O_RDWR);

        if (devNull >= 0)
        {
            ::dup2 (devNull, 0);
            ::dup2 (devNull, 1);
            ::dup2 (devNull, 2);
        }

        // Sockets and files of the host (the sign-in's listener among them) must not
        // live on in the browser.
        ::close_range (3, ~0U, CLOSE_RANGE_CLOEXEC);
        ::execvp (argv[0], argv);
        const int err = errno;
        [[maybe_unused]] auto ignored = ::write (report[1], &err, sizeof (err));
        ::_exit (127);
    }

    ::close (report[1]);
    int status = 0;

    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }

    // The write end closes on a successful exec; an errno arrives when it failed.
    int err = 0;
    ssize_t got;

    do
        got = ::read (report[0], &err, sizeof (err));
    while (got < 0 && errno == EINTR);

    ::close (report[0]);
    return WIFEXITED (status) && WEXITSTATUS (status) == 0 && got == 0;
}
} // namespace ry
