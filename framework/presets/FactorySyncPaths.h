#pragma once

#include "presets/FactorySyncContext.h"

#include <juce_core/juce_core.h>

#include <optional>

/** File-system helpers of the factory sync: where payload paths lead and what
    is in the way. Used by the sync steps, the legacy layout migration and the
    sync log. Any thread. */
namespace FactorySyncPaths
{
/** The path with every link resolved, or nothing when it does not exist. */
std::optional<juce::String> realPathOf (const juce::String& path);

/** True when something, a dangling link included, is at the path. */
bool somethingExistsAt (const juce::File& file);

/** file itself when nothing is there, else the first free "<name> 2", "<name> 3", ... */
juce::File unusedSibling (const juce::File& file);

/** The number of entries in folder; 0 when it cannot be read. */
int countEntries (const juce::File& folder);

/** True when the path, with every link on the way resolved, stays inside
    folder. A path that does not exist yet is judged by its nearest existing
    ancestor, so a link planted in the user's folders cannot redirect a copy
    or a removal elsewhere. The final component itself is not resolved:
    removals and renames act on a link, never on its target. */
bool staysInside (const juce::File& path, const juce::File& folder);

/** Writable only by root or by the user running the plug-in. */
bool isTrustedByOwnerAndMode (const juce::File& file);

/** Segments of a payload path, or nothing when the path may not be used. */
std::optional<juce::StringArray> safeSegments (juce::String path);

/** folder joined with the segments from start on as plain names: a segment is
    never read as an absolute or home-relative path, whatever characters it
    starts with. */
juce::File childOf (const juce::File& folder, const juce::StringArray& segments, int start);

/** folder joined with a "/"-separated relative path, as childOf does. */
juce::File childOfRelative (const juce::File& folder, const juce::String& relativePath);
}

/** The staging folder of a product: "Application Support/Orvane Audio/<folder>"
    under the common application data folder, or "<folder>" under the folder
    named by the environment variable ORVANE_FACTORY_STAGING_ROOT when it is set. */
juce::File getDefaultStagingFolder (const juce::String& folderName);

/** The destination of a payload path, or a non-existent File for a path that is
    refused: empty, absolute, starting with a tilde, with an empty, "." or ".."
    segment, or leading anywhere but strictly inside the product folder (links
    on the way included). "Presets" is the preset root, "Presets/x" lies in it,
    anything else lies in the product folder. */
juce::File resolvePayloadTarget (const FactorySyncContext& context, const juce::String& relativePath);
