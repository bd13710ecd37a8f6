/*
 * Checks, creates and reads through POSIX calls, so that a link in the last place of a path is
 * seen as a link and not followed. The folder check and the file check share one ownership rule,
 * and problems travel as short texts, where an empty one means acceptable. readSessionFile looks
 * at the name first and then again at the opened descriptor, because the name may lead to
 * something else by then.
 */
#include "SessionFileAccess.h"

#include <core/io/SafeText.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ry::SessionFileAccess
{
namespace
{
// Compares with the effective user, so even a file of root is refused to an ordinary user. Only
// write bits matter: mode 0644 passes, 0664 does not.
juce::String ownershipProblem (const struct stat& info)
{
    if (info.st_uid != ::geteuid())
        return "belongs to another user";

    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "can be changed by other users";

    return {};
}

bool makeFolderWithParents (const juce::File& folder)
{
    struct stat info
    {
    };

    if (::lstat (folder.getFullPathName().toRawUTF8(), &info) == 0)
        return true; // something is there: the check decides whether it will do

    // mkdir makes one level only, so missing parents come first. The root is its own parent, which
    // ends the recursion.
    if (folder.getParentDirectory() != folder && ! folder.getParentDirectory().isDirectory()
        && ! makeFolderWithParents (folder.getParentDirectory()))
        return false;

    // EEXIST counts as success because another process may have made the folder since the lstat;
    // prepareFolder then checks what is there.
    return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || errno == EEXIST;
}
} // namespace

juce::String folderProblem (const juce::File& folder)
{
    struct stat info
    {
    };

    if (::lstat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return {};

    if (S_ISLNK (info.st_mode))
        return "is a symbolic link";

    if (! S_ISDIR (info.st_mode))
        return "is not a folder";

    return ownershipProblem (info);
}

juce::String prepareFolder (const juce::File& folder)
{
    if (! makeFolderWithParents (folder))
        return "could not be created";

    // The check must come before the chmod, which follows links and would otherwise change the
    // mode of a link's target.
    const auto problem = folderProblem (folder);

    // Our own folder: readable by no one else either, as a fresh one would be.
    if (problem.isEmpty())
        ::chmod (folder.getFullPathName().toRawUTF8(), 0700);

    return problem;
}

bool entryExists (const juce::File& file)
{
    struct stat info
    {
    };
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

Read readSessionFile (const juce::File& file)
{
    Read r;
    struct stat info
    {
    };

    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return r;

    r.exists = true;

    if (! S_ISREG (info.st_mode))
    {
        r.problem = "not a regular file";
        return r;
    }

    // O_NONBLOCK: should a FIFO take the file's place after the check, opening it
    // must not wait for a writer; the fstat below then refuses it.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
    {
        r.problem = "cannot be opened";
        return r;
    }

    // The descriptor stays with the opened file whatever happens to the name, so these answers
    // hold for the bytes read below.
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
        r.problem = "not a regular file";
    else if (const auto owner = ownershipProblem (info); owner.isNotEmpty())
        r.problem = "the file " + owner;
    else if (info.st_size > maxSessionFileBytes)
        r.problem = "larger than " + juce::String (maxSessionFileBytes / 1024) + " KB";

    if (r.problem.isEmpty())
    {
        // The one extra byte tells a full file from one that is too large: 65536 bytes are
        // accepted, 65537 are refused.
        std::vector<char> bytes (static_cast<size_t> (maxSessionFileBytes) + 1);
        size_t got = 0;

        while (got < bytes.size())
        {
            const auto n = ::read (fd, bytes.data() + got, bytes.size() - got);

            // A signal may interrupt the read before any byte arrives, so it is tried again. Short
            // reads simply continue the loop.
            if (n < 0 && errno == EINTR)
                continue;

            if (n <= 0)
                break;

            got += static_cast<size_t> (n);
        }

        // The file may have grown since the fstat.
        if (got > static_cast<size_t> (maxSessionFileBytes))
            r.problem = "larger than " + juce::String (maxSessionFileBytes / 1024) + " KB";
        else
            r.text = SafeText::decodeUtf8 (bytes.data(), got);
    }

    ::close (fd);
    return r;
}
} // namespace ry::SessionFileAccess
