#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The temporary file an interrupted render must not leave behind. A signal handler
// can reach only process-wide state, so this one path lives here, set while a
// temporary file exists and cleared before it is renamed or removed.
char pendingTemporary[4096] = {};

extern "C" void removeTemporaryAndExit (int signalNumber)
{
    if (pendingTemporary[0] != 0)
        ::unlink (pendingTemporary);
    ::signal (signalNumber, SIG_DFL);
    ::raise (signalNumber);
}

juce::String osError()
{
    return std::strerror (errno);
}

// The path with its links resolved, so a link to the input counts as the input and
// a link at the target is written through rather than replaced.
juce::File resolved (const juce::File& file)
{
    char buffer[PATH_MAX];
    if (::realpath (file.getFullPathName().toRawUTF8(), buffer) != nullptr)
        return juce::File (juce::CharPointer_UTF8 (buffer));
    return file;
}
} // namespace

juce::String OutputFile::checkTarget (const juce::File& target, const juce::File& input)
{
    struct stat targetInfo
    {
    };
    if (::stat (target.getFullPathName().toRawUTF8(), &targetInfo) != 0)
        return {}; // nothing there yet: the folder is checked when the file is made

    if (! S_ISREG (targetInfo.st_mode))
    {
        const char* kind = S_ISDIR (targetInfo.st_mode)                                     ? "a folder"
                           : S_ISFIFO (targetInfo.st_mode)                                  ? "a FIFO"
                           : (S_ISCHR (targetInfo.st_mode) || S_ISBLK (targetInfo.st_mode)) ? "a device"
                           : S_ISSOCK (targetInfo.st_mode)                                  ? "a socket"
                                                                                            : "not a file";
        return target.getFullPathName() + " exists and is " + kind + ", not a regular file: it is never replaced";
    }

    struct stat inputInfo
    {
    };
    if (input != juce::File() && ::stat (input.getFullPathName().toRawUTF8(), &inputInfo) == 0
        && inputInfo.st_dev == targetInfo.st_dev && inputInfo.st_ino == targetInfo.st_ino)
        return "the output " + target.getFullPathName() + " is the input file itself: choose another --out";

    return {};
}

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::open (const juce::File& file, juce::String& error)
{
    target = resolved (file);
    const auto folder = target.getParentDirectory();
    auto pattern = folder.getChildFile ("." + target.getFileName() + ".XXXXXX").getFullPathName().toStdString();

    fd = ::mkstemp (pattern.data());
    if (fd < 0)
    {
        error = "cannot write in " + folder.getFullPathName() + ": " + osError();
        return false;
    }
    temporaryPath = juce::String (juce::CharPointer_UTF8 (pattern.c_str()));

    // mkstemp makes the file private; a render gets the permissions a new file gets,
    // or those of the file it replaces.
    struct stat existing
    {
    };
    mode_t mode;
    if (::stat (target.getFullPathName().toRawUTF8(), &existing) == 0)
        mode = existing.st_mode & 07777;
    else
    {
        const auto mask = ::umask (0);
        ::umask (mask);
        mode = 0666 & ~mask;
    }
    ::fchmod (fd, mode);

    std::strncpy (pendingTemporary, pattern.c_str(), sizeof (pendingTemporary) - 1);
    for (int s : { SIGINT, SIGTERM, SIGHUP })
        ::signal (s, removeTemporaryAndExit);
    return true;
}

bool OutputFile::commit (juce::String& error)
{
    if (fd < 0)
        return false;
    const bool closed = ::close (fd) == 0;
    fd = -1;
    // Something may have appeared at the target while rendering.
    if (const auto reason = checkTarget (target, {}); reason.isNotEmpty())
    {
        error = reason;
        discard();
        return false;
    }
    if (! closed || ::rename (temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        error = "cannot write " + target.getFullPathName() + ": " + osError();
        discard();
        return false;
    }
    pendingTemporary[0] = 0;
    temporaryPath = {};
    return true;
}

void OutputFile::discard()
{
    if (fd >= 0)
    {
        ::close (fd);
        fd = -1;
    }
    if (temporaryPath.isNotEmpty())
    {
        pendingTemporary[0] = 0;
        ::unlink (temporaryPath.toRawUTF8());
        temporaryPath = {};
    }
}
