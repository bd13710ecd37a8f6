#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

/** File access for folders the user (or anyone) can change under us.

    Only regular files under a size cap are read (a FIFO or a device never
    blocks or floods a reader), tree walks never leave the tree through a
    symbolic link nor loop on a cycle, and writes replace a file atomically so a
    reader sees the old or the new content, never a half. All functions keep no
    state and may be called from any thread. */
namespace SafeFileAccess
{
/** True when something at the path (after following links) is a regular file. */
bool isRegularFile (const juce::File& file);

/** The bytes of a regular file of at most maxBytes; nothing for a missing file,
    a folder, a device, a FIFO, a socket or a larger file. */
std::optional<juce::MemoryBlock> readRegularFileBytes (const juce::File& file, juce::int64 maxBytes);

/** As readRegularFileBytes, decoded with SafeText::decodeUtf8. */
std::optional<juce::String> readRegularFileText (const juce::File& file, juce::int64 maxBytes);

/** One file found below a root folder. */
struct TreeFile
{
    juce::File file;
    juce::String relativePath; // from the root, "/" separators
};

/** Every file below root (hidden ones included) whose name passes accept, in
    no defined order. A symbolic link is followed only when its target lies
    inside root; each folder is entered once, so a link cycle ends. When
    shouldStop becomes true the walk ends early with what it found so far. */
std::vector<TreeFile> listFiles (const juce::File& root, const std::function<bool (const juce::String& fileName)>& accept,
                                 const std::function<bool()>& shouldStop = {});

/** Copies the tree at source to destination without following links: links
    are recreated as links. Files of the same name are replaced. Returns true
    when everything was copied. */
bool copyTreeWithoutFollowingLinks (const juce::File& source, const juce::File& destination);

/** Moves file to target by renaming, replacing what is at target, so that a
    reader sees either the old or the new content. */
bool replaceAtomically (const juce::File& temporary, const juce::File& target);

/** Writes bytes to a hidden temporary sibling of target, flushes it and renames
    it over target. Returns false (and leaves target as it was) on any failure. */
bool writeAtomically (const juce::File& target, const void* data, size_t numBytes);
bool writeAtomically (const juce::File& target, const juce::String& text);
}
