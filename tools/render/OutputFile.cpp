#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// The longest file name the folder takes (255 bytes on the usual file systems).
size_t longestNameIn (const juce::File& folder)
{
    const long longest = ::pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    return longest > 0 ? (size_t) longest : (size_t) NAME_MAX;
}

// The start of `name` that fits in `bytes`, never cutting a UTF-8 character.
std::string leadingBytes (const std::string& name, size_t bytes)
{
    if (name.size() <= bytes)
        return name;
    while (bytes > 0 && (static_cast<unsigned char> (name[bytes]) & 0xc0) == 0x80)
        --bytes;
    return name.substr (0, bytes);
}

bool isSameFile (const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The path with its links resolved, so a link to the input counts as the input and
// a link at the target is written through rather than replaced. A link to nothing yet
// (dangling) is followed to the file it names, which the render then creates, as a
// shell's ">" does.
juce::File resolved (const juce::File& file)
{
    char buffer[PATH_MAX];
    if (::realpath (file.getFullPathName().toRawUTF8(), buffer) != nullptr)
        return juce::File (juce::CharPointer_UTF8 (buffer));
    auto path = file;
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat info
        {
        };
        if (::lstat (path.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
            break;
        const auto length = ::readlink (path.getFullPathName().toRawUTF8(), buffer, sizeof (buffer) - 1);
        if (length <= 0)
            break;
        path = path.getParentDirectory().getChildFile (juce::String::fromUTF8 (buffer, (int) length));
    }
    // The folder it lies in exists (or opening fails and says so): its own links resolved.
    if (::realpath (path.getParentDirectory().getFullPathName().toRawUTF8(), buffer) != nullptr)
        return juce::File (juce::CharPointer_UTF8 (buffer)).getChildFile (path.getFileName());
    return path;
}
} // namespace

juce::String OutputFile::checkTarget (const juce::File& target, const std::vector<ProtectedInput>& inputs)
{
    struct stat targetInfo
    {
    };
    if (::stat (target.getFullPathName().toRawUTF8(), &targetInfo) != 0)
    {
        // A link whose chain of links never ends names no file to write through to.
        if (errno == ELOOP)
            return target.getFullPathName() + " is a symbolic link that leads back to itself (" + osError()
                   + "): it names no file to write; remove the link or choose another --out";
        return {}; // nothing there yet (or a link to nothing yet): the folder is checked when the file is made
    }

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

    // Replacing works by a rename, which the folder's permission allows even where the
    // file's own forbids writing; like cp, the tool takes the file's word for it.
    if (::faccessat (AT_FDCWD, target.getFullPathName().toRawUTF8(), W_OK, AT_EACCESS) != 0)
        return target.getFullPathName() + " exists and you may not write to it (" + osError() + "): it is not replaced";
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

        // A render holds a lock on its temporary file until the file is renamed or
        // removed, wherever it runs (another PID namespace, another container on the
        // same kernel): a file nobody holds locked was left by one that ended.
        const auto path = folder.getChildFile (name).getFullPathName();
        const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened
        {
        }, atPath {};
        if (::fstat (fd, &opened) == 0 && S_ISREG (opened.st_mode) && opened.st_uid == ::getuid()
            && ::flock (fd, LOCK_EX | LOCK_NB) == 0 && ::lstat (path.toRawUTF8(), &atPath) == 0 && isSameFile (opened, atPath)
            && ::unlink (path.toRawUTF8()) == 0)
            removed.add (path);
        ::close (fd);
    }
    ::closedir (dir);
    return removed;
}

void OutputFile::removePendingTemporary() noexcept
{
    if (pendingTemporary[0] != 0)
        ::unlink (pendingTemporary);
    pendingTemporary[0] = 0;
}

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::open (const juce::File& file, juce::String& error)
{
    target = resolved (file);
    const auto folder = target.getParentDirectory();

    // The temporary's name must fit wherever the target's does: the target's name is
    // cut to leave room for what follows it.
    const std::string tail = temporaryMarker + std::to_string ((long long) ::getpid()) + "-XXXXXX";
    const auto longest = longestNameIn (folder);
    const auto room = longest > tail.size() + 1 ? longest - tail.size() - 1 : 0;
    const auto name = leadingBytes (target.getFileName().toStdString(), room);

    // The lock, taken at once, tells other renders this file is being written. One
    // of them may have found it unlocked in that moment and removed it: then the
    // path no longer names this file, and another one is made.
    std::string pattern;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt)
    {
        pattern = folder.getChildFile (juce::String::fromUTF8 (("." + name + tail).c_str())).getFullPathName().toStdString();
        fd = ::mkostemp (pattern.data(), O_CLOEXEC);
        if (fd < 0)
        {
            error = "cannot write in " + folder.getFullPathName() + ": " + osError();
            return false;
        }
        struct stat opened
        {
        }, atPath {};
        if (::flock (fd, LOCK_EX) != 0 || ::fstat (fd, &opened) != 0 || ::lstat (pattern.c_str(), &atPath) != 0
            || ! isSameFile (opened, atPath))
        {
            ::close (fd);
            fd = -1;
        }
    }
    if (fd < 0)
    {
        error = "cannot write in " + folder.getFullPathName() + ": its temporary file was removed by another process";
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
    // Something may have appeared at the target while rendering.
    if (const auto reason = checkTarget (target, {}); reason.isNotEmpty())
    {
        error = reason;
        discard();
        return false;
    }
    // Renamed while still open, so the lock holds until the file has its final name.
    if (::rename (temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        error = "cannot write " + target.getFullPathName() + ": " + osError();
        discard();
        return false;
    }
    const bool closed = ::close (fd) == 0;
    fd = -1;
    if (! closed)
    {
        error = "cannot write " + target.getFullPathName() + ": " + osError();
        pendingTemporary[0] = 0;
        temporaryPath = {};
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
