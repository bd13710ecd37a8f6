#pragma once

#include <juce_core/juce_core.h>

namespace ry
{
/** Safe access to the library's data folder and the session file in it.

    The session file decides whose account this process uses, so it is trusted only in
    a folder that no one else can change: a real folder (not a symbolic link) owned by
    the current user and writable by no one else. The file itself is read only when it
    is a regular file of this user, opened without following a link and no larger than
    maxSessionFileBytes, so that a FIFO, a device or a huge file can neither block nor
    flood the reader. Any thread. */
namespace SessionFileAccess
{
constexpr juce::int64 maxSessionFileBytes = 64 * 1024;

/** Why `folder` must not hold a session ("is a symbolic link", "is not a folder",
    "belongs to another user", "can be changed by other users"); empty when it may
    or when nothing is there yet. */
juce::String folderProblem (const juce::File& folder);

/** Creates `folder` owner-only (0700) with any missing parents when nothing is
    there yet, then checks it as folderProblem does. */
juce::String prepareFolder (const juce::File& folder);

/** True when anything (a file, a link, a FIFO …) has the file's name; links are
    not followed. */
bool entryExists (const juce::File& file);

/** What reading the session file found. */
struct Read
{
    bool exists = false;  // something has the file's name
    juce::String text;    // the content, decoded as checked UTF-8, when readable
    juce::String problem; // why it was not read, when it exists but was refused
};

Read readSessionFile (const juce::File& file);
} // namespace SessionFileAccess
} // namespace ry
