/*
 * Runs a program in a forked child, collects its exit status and output, and describes a folder
 * tree as text so that two listings can be compared. Both launchers change folder and redirect the
 * standard descriptors in the child, then call execute, which applies the settings and replaces
 * the process. start returns to its caller straight after the fork, while run polls the child,
 * draining the terminal as it goes, and reads the output files once the child has ended.
 */
#include "ToolRun.h"
#include "support/PrivateTemporary.h"

#include <juce_cryptography/juce_cryptography.h>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace tooltest
{
namespace
{
/** In a forked child: the working folder, environment and limits of `settings`, then
    the program. Never returns. */
[[noreturn]] void execute (const std::string& program, const std::vector<std::string>& args, const RunSettings& settings)
{
    for (auto& [key, value] : settings.environment)
        ::setenv (key.c_str(), value.c_str(), 1);
    if (settings.fileSizeLimitBytes >= 0)
    {
        // Past the limit the kernel fails the write with EFBIG, as a full disk fails
        // it with ENOSPC, once the signal it also sends is ignored.
        ::signal (SIGXFSZ, SIG_IGN);
        // Soft and hard limit are equal, so an unprivileged program cannot raise its own limit
        // again. Zero is a real limit; only a negative setting leaves the inherited one.
        const rlimit limit { (rlim_t) settings.fileSizeLimitBytes, (rlim_t) settings.fileSizeLimitBytes };
        ::setrlimit (RLIMIT_FSIZE, &limit);
    }
    // The groups must change before the user: once setuid has given up root, setgroups and setgid
    // would be refused.
    if (settings.userId >= 0
        && (::setgroups (0, nullptr) != 0 || ::setgid ((gid_t) settings.userId) != 0 || ::setuid ((uid_t) settings.userId) != 0))
        ::_exit (126);
    std::vector<char*> argv { const_cast<char*> (program.c_str()) };
    for (auto& a : args)
        argv.push_back (const_cast<char*> (a.c_str()));
    // execv finds the end of the arguments by this null pointer. It returns only on failure, which
    // exits with 127, while a failed set-up step exits with 126.
    argv.push_back (nullptr);
    ::execv (program.c_str(), argv.data());
    ::_exit (127);
}

// A file that cannot be opened reads as an empty string.
std::string readAll (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

int start (const std::string& program, const std::vector<std::string>& args, const RunSettings& settings)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // The folder changes before execv, so a relative program path is resolved against
        // workingDirectory.
        if (::chdir (settings.workingDirectory.getFullPathName().toRawUTF8()) != 0)
            ::_exit (126);
        const int nullFd = ::open ("/dev/null", O_RDWR);
        for (int fd : { 0, 1, 2 })
            ::dup2 (nullFd, fd);
        execute (program, args, settings);
    }
    return (int) pid;
}

RunResult run (const std::string& program, const std::vector<std::string>& args, const RunSettings& settings)
{
    // The child's output goes to files in a folder of this run's own.
    const PrivateTemporaryFolder capture ("tool-run");
    const auto outPath = capture.getFile().getChildFile ("out").getFullPathName().toStdString();
    const auto errPath = capture.getFile().getChildFile ("err").getFullPathName().toStdString();

    int master = -1, slave = -1;
    if (settings.stderrOnTerminal && ::openpty (&master, &slave, nullptr, nullptr, nullptr) != 0)
        return {};

    const pid_t pid = ::fork();
    if (pid == 0)
    {
        if (::chdir (settings.workingDirectory.getFullPathName().toRawUTF8()) != 0)
            ::_exit (126);
        // stdoutOnTerminal counts only together with stderrOnTerminal. The files are opened before
        // execute switches user, so the program writes through inherited descriptors and needs no
        // access to the folder.
        const int outFd = settings.stderrOnTerminal && settings.stdoutOnTerminal
                              ? slave
                              : ::open (outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = settings.stderrOnTerminal ? slave : ::open (errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2 (outFd, 1);
        ::dup2 (errFd, 2);
        const int nullFd = ::open ("/dev/null", O_RDONLY);
        ::dup2 (nullFd, 0);
        if (master >= 0)
            ::close (master);
        execute (program, args, settings);
    }

    RunResult result;
    std::string terminal;
    if (slave >= 0)
        ::close (slave);
    // With nothing waiting, a read now fails at once instead of blocking, which lets the loop go
    // on to check the child and the deadline.
    if (master >= 0)
        ::fcntl (master, F_SETFL, O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (2);
    int status = 0;
    for (;;)
    {
        // Drained while the child runs, because a terminal buffers little and a program that
        // filled it would block and never exit.
        if (master >= 0)
        {
            char buffer[4096];
            ssize_t got;
            while ((got = ::read (master, buffer, sizeof (buffer))) > 0)
                terminal.append (buffer, (size_t) got);
        }
        const pid_t done = ::waitpid (pid, &status, WNOHANG);
        if (done == pid)
            break;
        // The second waitpid blocks until the killed child is reaped and fills status, so a
        // timeout normally gives exitCode -9.
        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    // Picks up what the child wrote between the last read and its end.
    if (master >= 0)
    {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read (master, buffer, sizeof (buffer))) > 0)
            terminal.append (buffer, (size_t) got);
        ::close (master);
    }

    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status);
    result.out = readAll (outPath);
    result.err = settings.stderrOnTerminal ? terminal : readAll (errPath);
    return result;
}

std::map<std::string, std::string> snapshot (const juce::File& folder)
{
    std::map<std::string, std::string> entries;
    // Folders still to list, relative to the root, which is the empty string and gets no entry
    // itself. Listing "" may add "a", and listing "a" may add "a/b".
    std::vector<std::string> pending { "" };
    const auto root = folder.getFullPathName().toStdString();
    while (! pending.empty())
    {
        const auto relativeDir = pending.back();
        pending.pop_back();
        DIR* dir = ::opendir ((root + "/" + relativeDir).c_str());
        if (dir == nullptr)
            continue;
        while (auto* entry = ::readdir (dir))
        {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const auto relative = relativeDir.empty() ? name : relativeDir + "/" + name;
            const auto path = root + "/" + relative;
            struct stat info
            {
            };
            if (::lstat (path.c_str(), &info) != 0)
                continue;
            std::ostringstream description;
            // The octal mode includes the file type, so a regular file with permissions 644 shows
            // 100644. The inode reveals a file replaced by another with equal bytes.
            description << "mode " << std::oct << info.st_mode << std::dec << " inode " << info.st_ino << " size "
                        << info.st_size;
            if (S_ISREG (info.st_mode))
                description << " sha256 " << juce::SHA256 (juce::File (path)).toHexString();
            else if (S_ISLNK (info.st_mode))
            {
                // readlink adds no terminator, so the zeroed buffer keeps its last byte free for
                // one.
                char target[4096] = {};
                if (::readlink (path.c_str(), target, sizeof (target) - 1) > 0)
                    description << " -> " << target;
            }
            else if (S_ISDIR (info.st_mode))
                pending.push_back (relative);
            entries[relative] = description.str();
        }
        ::closedir (dir);
    }
    return entries;
}
} // namespace tooltest
