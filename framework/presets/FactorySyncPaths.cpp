/*
 * Works out where a payload path may lead and what already occupies a place on disk.
 * resolvePayloadTarget joins the pieces: safeSegments splits the path and refuses it by its text,
 * childOf appends the segments to a folder, and the result is then checked twice, by name and with
 * links resolved. No state is kept, so an answer describes the disk at the moment of the call.
 */
#include "presets/FactorySyncPaths.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FactorySyncPaths
{
std::optional<juce::String> realPathOf (const juce::String& path)
{
    char resolved[PATH_MAX];

    if (::realpath (path.toRawUTF8(), resolved) == nullptr)
        return std::nullopt;

    return juce::String::fromUTF8 (resolved);
}

// Uses lstat, which looks at the link itself, so a link whose target is gone still counts as
// occupying the name.
bool somethingExistsAt (const juce::File& file)
{
    struct stat info
    {
    };
    return file.getFullPathName().isNotEmpty() && ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

juce::File unusedSibling (const juce::File& file)
{
    auto candidate = file;

    // Each try starts from the original name, not from the last candidate: with "Old Presets" and
    // "Old Presets 2" taken, the result is "Old Presets 3".
    for (int n = 2; somethingExistsAt (candidate); ++n)
        candidate = juce::File (file.getFullPathName() + " " + juce::String (n));

    return candidate;
}

int countEntries (const juce::File& folder)
{
    int count = 0;

    if (DIR* dir = ::opendir (folder.getFullPathName().toRawUTF8()))
    {
        while (auto* entry = ::readdir (dir))
            if (std::strcmp (entry->d_name, ".") != 0 && std::strcmp (entry->d_name, "..") != 0)
                ++count;

        ::closedir (dir);
    }

    return count;
}

bool staysInside (const juce::File& path, const juce::File& folder)
{
    const auto realFolder = realPathOf (folder.getFullPathName());

    // A folder that cannot be resolved leaves only the comparison by name.
    if (! realFolder)
        return path.isAChildOf (folder);

    auto ancestor = path.getParentDirectory();

    // Climbs to the first parent that exists: for "User/a/b.halv" with only "User" present, that
    // is "User". The second condition ends the loop at the file-system root, which is its own
    // parent.
    while (! ancestor.exists() && ancestor.getParentDirectory() != ancestor)
        ancestor = ancestor.getParentDirectory();

    const auto realAncestor = realPathOf (ancestor.getFullPathName());
    // The added "/" keeps a sibling with the same beginning out: "/x/Foobar" does not count as
    // inside "/x/Foo".
    return realAncestor && (*realAncestor == *realFolder || realAncestor->startsWith (*realFolder + "/"));
}

bool isTrustedByOwnerAndMode (const juce::File& file)
{
    struct stat info
    {
    };

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    // stat follows links, so owner and mode are those of the target. For a file of the current
    // user, mode 0644 passes, 0666 fails, and 0664 passes only when the group is 0.
    const bool ownerTrusted = info.st_uid == 0 || info.st_uid == ::geteuid();
    const bool othersCanWrite = (info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && info.st_gid != 0);
    return ownerTrusted && ! othersCanWrite;
}

std::optional<juce::StringArray> safeSegments (juce::String path)
{
    // Backslashes are converted first, so that "..\x" is split and refused just like "../x".
    path = path.replaceCharacter ('\\', '/');

    if (path.isEmpty() || path.startsWithChar ('/') || path.startsWithChar ('~'))
        return std::nullopt;

    juce::StringArray segments;
    segments.addTokens (path, "/", {});
    segments.removeEmptyStrings();

    if (segments.isEmpty())
        return std::nullopt;

    for (const auto& segment : segments)
        if (segment == "." || segment == "..")
            return std::nullopt;

    return segments;
}

juce::File childOf (const juce::File& folder, const juce::StringArray& segments, int start)
{
    auto path = folder.getFullPathName();

    // With start at or past the end nothing is appended and folder itself is returned; "Presets/"
    // reaches the preset root this way.
    for (int i = start; i < segments.size(); ++i)
        path << "/" << segments[i];

    return juce::File (path);
}

juce::File childOfRelative (const juce::File& folder, const juce::String& relativePath)
{
    juce::StringArray segments;
    segments.addTokens (relativePath, "/", {});
    segments.removeEmptyStrings();
    return childOf (folder, segments, 0);
}
}

//==============================================================================
using namespace FactorySyncPaths;

juce::File getDefaultStagingFolder (const juce::String& folderName)
{
    const auto overrideRoot = juce::SystemStats::getEnvironmentVariable ("ORVANE_FACTORY_STAGING_ROOT", {});

    // A relative override is ignored, as it would depend on the current directory of the host
    // process.
    if (overrideRoot.isNotEmpty() && juce::File::isAbsolutePath (overrideRoot))
        return juce::File (overrideRoot).getChildFile (folderName);

    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("Orvane Audio")
        .getChildFile (folderName);
}

juce::File resolvePayloadTarget (const FactorySyncContext& context, const juce::String& relativePath)
{
    const auto segments = safeSegments (relativePath);

    if (! segments)
        return {};

    const auto normalised = relativePath.replaceCharacter ('\\', '/');
    juce::File target;

    // The comparison is case-sensitive: "Presets/Bass" goes to the preset root without its first
    // segment, while "presets/Bass" goes to "presets" in the product folder.
    if (normalised == "Presets")
        target = context.presetRoot;
    else if (normalised.startsWith ("Presets/"))
        target = childOf (context.presetRoot, *segments, 1);
    else
        target = childOf (context.productFolder, *segments, 0);

    // isAChildOf compares names and refuses the product folder itself; staysInside catches a
    // linked parent that leads out of it.
    if (! target.isAChildOf (context.productFolder) || ! staysInside (target, context.productFolder))
        return {};

    return target;
}
