#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

/** File access shared by the preset readers, the library scan and the factory sync.

    Everything here treats the user's folders as untrusted input: only regular
    files under a size cap are read (a FIFO or a device never blocks or floods a
    reader), JSON nesting is bounded before JUCE's recursive parser sees it, and
    tree walks never leave the tree through a symbolic link nor loop on a cycle.
    All functions keep no state and may be called from any thread. */
namespace PresetFileAccess
{
    /** Largest preset file that is read; real presets are a few kilobytes. */
    constexpr juce::int64 maxPresetFileBytes = 4 * 1024 * 1024;

    /** Largest ".cache", ".favorites", ".featured" or manifest file that is read. */
    constexpr juce::int64 maxSideFileBytes = 64 * 1024 * 1024;

    /** Deepest nesting of JSON arrays and objects that is parsed. */
    constexpr int maxJsonNesting = 64;

    /** True when something at the path (after following links) is a regular file. */
    bool isRegularFile (const juce::File& file);

    /** The bytes of a regular file of at most maxBytes; nothing for a missing file,
        a folder, a device, a FIFO, a socket or a larger file. */
    std::optional<juce::MemoryBlock> readRegularFileBytes (const juce::File& file, juce::int64 maxBytes);

    /** Bytes as UTF-8 text: a byte-order mark is dropped, malformed sequences
        become U+FFFD and a zero byte ends the text. */
    juce::String decodeUtf8 (const void* bytes, size_t numBytes);

    /** As readRegularFileBytes, decoded with decodeUtf8. */
    std::optional<juce::String> readRegularFileText (const juce::File& file, juce::int64 maxBytes);

    /** True when the arrays and objects in the JSON text nest at most maxDepth deep. */
    bool isNestingWithin (const juce::String& jsonText, int maxDepth);

    /** True when no number in the JSON text has a whole part of more than 18
        digits (which would overflow JUCE's integer reader). */
    bool hasOnlyShortIntegers (const juce::String& jsonText);

    /** juce::JSON::parse of text it can read safely: text nested deeper than
        maxJsonNesting, with an over-long integer, or that does not parse, gives void. */
    juce::var parseJson (const juce::String& jsonText);

    /** Splits text into lines the way juce::InputStream::readNextLine reads them:
        a line ends at LF, CR or CR LF, and the last line may lack an end. */
    juce::StringArray splitLines (const juce::String& text);

    /** True for the preset file extensions ".orv" and ".halv", in any letter case. */
    bool hasPresetExtension (const juce::String& fileName);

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
    std::vector<TreeFile> listFiles (const juce::File& root,
                                     const std::function<bool (const juce::String& fileName)>& accept,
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
