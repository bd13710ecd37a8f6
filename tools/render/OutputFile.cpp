#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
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

// What every temporary file's name holds after the target's name, before the
// process id: how a later run tells this tool's files from anyone else's.
constexpr const char* temporaryMarker = ".orvane-render-";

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

juce::String OutputFile::checkTarget (const juce::File& target, const std::vector<ProtectedInput>& inputs)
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

    for (auto& input : inputs)
    {
        struct stat inputInfo
        {
        };
        if (input.file != juce::File() && ::stat (input.file.getFullPathName().toRawUTF8(), &inputInfo) == 0
            && inputInfo.st_dev == targetInfo.st_dev && inputInfo.st_ino == targetInfo.st_ino)
            return "the output " + target.getFullPathName() + " is the " + input.role + " itself: choose another --out";
    }
    return {};
}

juce::StringArray OutputFile::removeStaleTemporaries (const juce::File& folder)
{
    juce::StringArray removed;
    DIR* dir = ::opendir (folder.getFullPathName().toRawUTF8());
    if (dir == nullptr)
        return removed;

    while (auto* entry = ::readdir (dir))
    {
        // ".<name>.orvane-render-<pid>-XXXXXX"
        const juce::String name (juce::CharPointer_UTF8 (entry->d_name));
        const int marker = name.lastIndexOf (temporaryMarker);
        if (! name.startsWithChar ('.') || marker <= 1)
            continue;
        const auto tail = name.substring (marker + (int) std::strlen (temporaryMarker));
        const auto pidText = tail.upToFirstOccurrenceOf ("-", false, false);
        if (pidText.isEmpty() || ! pidText.containsOnly ("0123456789") || pidText.length() > 9
            || tail.length() != pidText.length() + 7)
            continue;

        // A process that still exists may be rendering into it (or its number has
        // been given to another program since): such a file is left alone.
        const auto pid = (pid_t) pidText.getIntValue();
        if (pid <= 0 || ::kill (pid, 0) == 0 || errno != ESRCH)
            continue;

        const auto path = folder.getChildFile (name).getFullPathName();
        struct stat info
        {
        };
        if (::lstat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == ::getuid()
            && ::unlink (path.toRawUTF8()) == 0)
            removed.add (path);
    }
    ::closedir (dir);
    return removed;
}

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::open (const juce::File& file, juce::String& error)
{
    target = resolved (file);
    const auto folder = target.getParentDirectory();
    auto pattern =
        folder.getChildFile ("." + target.getFileName() + temporaryMarker + juce::String ((int) ::getpid()) + "-XXXXXX")
            .getFullPathName()
            .toStdString();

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
