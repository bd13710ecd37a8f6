/*
 * Reads, lists, copies and replaces files through POSIX calls, so that links, special files and
 * oversized input are dealt with explicitly. Failure is reported by an empty optional, false or a
 * shorter list, never by an error message. The text reader builds on the byte reader, and the text
 * writer on the byte writer, which fills a temporary sibling and then renames it over the target.
 * The two tree walks treat links differently: listing follows those that stay inside the root,
 * copying recreates them as links.
 */
#include "core/io/SafeFileAccess.h"

#include "core/io/SafeText.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFileAccess
{
namespace
{
// Resolves links and dot segments through the file system, so the path must exist; nullopt
// otherwise.
std::optional<juce::String> realPathOf (const juce::String& path)
{
    char resolved[PATH_MAX];

    if (::realpath (path.toRawUTF8(), resolved) == nullptr)
        return std::nullopt;

    return juce::String::fromUTF8 (resolved);
}

// Compares plain text, so both paths must already be resolved. The added slash keeps siblings
// apart: with root "/a/b", "/a/b/c" is inside but "/a/bc" is not. A root of "/" already ends in
// one.
bool isInsideOrEqual (const juce::String& path, const juce::String& root)
{
    return path == root || path.startsWith (root.endsWithChar ('/') ? root : root + "/");
}

// Identifies a folder by device and inode, whichever path led to it; the ordering is what std::set
// needs.
struct FolderId
{
    dev_t device;
    ino_t inode;
    bool operator<(const FolderId& other) const noexcept
    {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};
}

// Follows links: a link to a regular file counts as one.
bool isRegularFile (const juce::File& file)
{
    struct stat info
    {
    };
    return file.getFullPathName().isNotEmpty() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0
           && S_ISREG (info.st_mode);
}

// An empty file gives an empty block, whereas nullopt means it could not be opened or read, is not
// a regular file or exceeds maxBytes.
std::optional<juce::MemoryBlock> readRegularFileBytes (const juce::File& file, juce::int64 maxBytes)
{
    if (file.getFullPathName().isEmpty())
        return std::nullopt;

    // O_NONBLOCK keeps open() from waiting for a writer when the path is a FIFO;
    // the type is then checked on the open descriptor, so a file swapped between
    // a check and the open cannot slip through.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return std::nullopt;

    std::optional<juce::MemoryBlock> result;
    struct stat info
    {
    };

    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxBytes)
    {
        juce::MemoryBlock bytes;
        char buffer[16384];
        bool ok = true;

        for (;;)
        {
            const auto numRead = ::read (fd, buffer, sizeof (buffer));

            if (numRead == 0)
                break;

            if (numRead < 0)
            {
                // A signal interrupted the call before any data arrived, so reading again loses
                // nothing.
                if (errno == EINTR)
                    continue;

                ok = false;
                break;
            }

            bytes.append (buffer, (size_t) numRead);

            // The file may grow while it is read; the cap still holds.
            if ((juce::int64) bytes.getSize() > maxBytes)
            {
                ok = false;
                break;
            }
        }

        if (ok)
            result = std::move (bytes);
    }

    ::close (fd);
    return result;
}

// maxBytes limits the encoded bytes, not the characters.
std::optional<juce::String> readRegularFileText (const juce::File& file, juce::int64 maxBytes)
{
    auto bytes = readRegularFileBytes (file, maxBytes);

    if (! bytes)
        return std::nullopt;

    return SafeText::decodeUtf8 (bytes->getData(), bytes->getSize());
}

// Walks depth first with an explicit stack; the result is in directory order, unsorted. shouldStop
// is asked once per folder, and stopping returns what was found so far. accept sees the bare file
// name, and an empty accept takes everything.
std::vector<TreeFile> listFiles (const juce::File& root, const std::function<bool (const juce::String&)>& accept,
                                 const std::function<bool()>& shouldStop)
{
    std::vector<TreeFile> found;
    const auto realRoot = realPathOf (root.getFullPathName());

    if (! realRoot)
        return found;

    struct stat rootInfo
    {
    };

    if (::stat (realRoot->toRawUTF8(), &rootInfo) != 0 || ! S_ISDIR (rootInfo.st_mode))
        return found;

    // The root counts as visited from the start, so a link back to it is not walked again.
    std::set<FolderId> visited { FolderId { rootInfo.st_dev, rootInfo.st_ino } };
    std::vector<std::pair<juce::String, juce::String>> pending { { root.getFullPathName(), {} } }; // path, relative path

    while (! pending.empty())
    {
        if (shouldStop && shouldStop())
            break;

        const auto [folderPath, folderRelative] = pending.back();
        pending.pop_back();

        DIR* dir = ::opendir (folderPath.toRawUTF8());

        if (dir == nullptr)
            continue;

        while (auto* entry = ::readdir (dir))
        {
            const auto name = juce::String::fromUTF8 (entry->d_name);

            if (name == "." || name == "..")
                continue;

            const auto path = folderPath + "/" + name;
            const auto relative = folderRelative.isEmpty() ? name : folderRelative + "/" + name;

            struct stat info
            {
            };

            // lstat describes the link itself, which is how links are recognised below.
            if (::lstat (path.toRawUTF8(), &info) != 0)
                continue;

            if (S_ISLNK (info.st_mode))
            {
                const auto target = realPathOf (path);

                // The closing stat overwrites info with the target's details, so the folder test
                // below applies to what the link points at. Dangling links and those leading out
                // of the root are skipped.
                if (! target || ! isInsideOrEqual (*target, *realRoot) || ::stat (path.toRawUTF8(), &info) != 0)
                    continue;
            }

            if (S_ISDIR (info.st_mode))
            {
                // insert() reports false for a folder already seen, which ends link cycles.
                if (visited.insert (FolderId { info.st_dev, info.st_ino }).second)
                    pending.emplace_back (path, relative);
            }
            else if (accept == nullptr || accept (name))
            {
                found.push_back ({ juce::File (path), relative });
            }
        }

        ::closedir (dir);
    }

    return found;
}

// Carries on after a failed entry and returns false at the end, leaving the partial copy in place.
bool copyTreeWithoutFollowingLinks (const juce::File& source, const juce::File& destination)
{
    if (! destination.createDirectory())
        return false;

    DIR* dir = ::opendir (source.getFullPathName().toRawUTF8());

    if (dir == nullptr)
        return false;

    bool ok = true;

    while (auto* entry = ::readdir (dir))
    {
        const auto name = juce::String::fromUTF8 (entry->d_name);

        if (name == "." || name == "..")
            continue;

        const auto from = source.getChildFile (name);
        const auto to = destination.getChildFile (name);
        struct stat info
        {
        };

        if (::lstat (from.getFullPathName().toRawUTF8(), &info) != 0)
        {
            ok = false;
            continue;
        }

        if (S_ISLNK (info.st_mode))
        {
            const auto linkTarget = from.getNativeLinkedTarget();
            // ok stands last in these conditions so that the copy still runs after an earlier
            // failure.
            ok = linkTarget.isNotEmpty() && juce::File::createSymbolicLink (to, linkTarget, true) && ok;
        }
        else if (S_ISDIR (info.st_mode))
            ok = copyTreeWithoutFollowingLinks (from, to) && ok;
        else if (S_ISREG (info.st_mode))
            ok = from.copyFileTo (to) && ok;
        // Devices, FIFOs and sockets are not content; they are not copied.
    }

    ::closedir (dir);
    return ok;
}

// rename() replaces an existing target in one step, but only within one file system.
bool replaceAtomically (const juce::File& temporary, const juce::File& target)
{
    return ::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}

bool writeAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    if (target.getFullPathName().isEmpty() || target.isDirectory())
        return false;

    // Unique per process and call: two threads (two plug-in instances) writing
    // the same target never share a temporary file.
    static std::atomic<juce::uint32> counter { 0 };
    // A sibling shares the target's folder, as the rename needs. For "a.txt" in process 42 the
    // first call gives ".a.txt.42-1.tmp".
    const auto temporary = target.getSiblingFile ("." + target.getFileName() + "." + juce::String ((int) ::getpid()) + "-"
                                                  + juce::String (++counter) + ".tmp");
    {
        // The enclosing block closes the stream before the rename.
        juce::FileOutputStream out (temporary, 16384);

        // The stream opens an existing file at its end, so leftover content is cut off first.
        if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed())
            return false;

        if (numBytes > 0 && ! out.write (data, numBytes))
        {
            out.flush();
            temporary.deleteFile();
            return false;
        }

        // Buffered bytes may fail only when flushed, so the status is read afterwards.
        out.flush();

        if (out.getStatus().failed())
        {
            temporary.deleteFile();
            return false;
        }
    }

    if (! replaceAtomically (temporary, target))
    {
        temporary.deleteFile();
        return false;
    }

    return true;
}

bool writeAtomically (const juce::File& target, const juce::String& text)
{
    // The byte count leaves out the terminating null.
    return writeAtomically (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
}
