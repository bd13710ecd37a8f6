#pragma once

#include "presets/Preset.h"
#include "presets/PresetFileAccess.h"

#include <functional>
#include <mutex>
#include <set>
#include <vector>

using PresetList = std::vector<std::shared_ptr<Preset>>;
using FavoriteSet = std::set<juce::String>;

/** The files a preset root holds beside its presets, and the walk that finds
    the presets: the root hash, ".cache", ".favorites" and ".featured".
    Stateless; every function may run on any thread. */
namespace PresetRootFiles
{
/** The printed hash of no bytes: the root hash of an empty root. */
inline const char* const emptyHash = "2d06800538d394c2";

/** True for relative paths below ".default" or "Unused Presets" (a plain
    prefix test, so ".defaults/x" and "Unused Presets 2/x" count too). */
bool isSkippedPath (const juce::String& relativePath);

/** Every preset file (".orv" or ".halv", any case) below root whose path is
    not skipped, in no defined order. */
std::vector<SafeFileAccess::TreeFile> listPresetFiles (const juce::File& root, const std::function<bool()>& shouldStop = {});

/** Reads a preset file with the current reader, then the older one; null when
    neither accepts it. */
std::shared_ptr<Preset> readAnyPreset (const juce::File& file, const Preset::Hasher& hasher,
                                       const Preset::Validator* presetValidator, const Preset::Validator* legacyValidator,
                                       bool quiet);

/** The fingerprint of the set of preset paths below folder: names of files and
    folders enter it, content does not. */
juce::String computeRootHash (const juce::File& folder);

/** The root hash of a list of relative paths ("/" separators). */
juce::String computeRootHash (juce::StringArray relativePaths);

/** The one-line ".cache" text of a preset list. */
juce::String makeCacheText (const PresetList& presets, const juce::String& rootHash, const juce::File& root);

struct CacheContent
{
    PresetList presets;
    juce::String rootHash;
};

/** The presets and root hash of the ".cache" text; nothing when the text is no
    JSON object or its "presets" is no array. Records whose path is empty or
    would lead outside root are left out. */
std::optional<CacheContent> parseCacheText (const juce::String& text, const juce::File& root);

/** Reads root's ".cache" (a regular file under the size cap) with parseCacheText. */
std::optional<CacheContent> readCache (const juce::File& root);

/** Favourites as ".favorites" stores them: one hash per line, CR LF after each. */
juce::String makeFavoritesText (const FavoriteSet& favorites);

/** The hashes of root's ".favorites"; an empty set when it is missing or unreadable. */
FavoriteSet readFavorites (const juce::File& root);

/** The lower-cased non-empty lines of root's ".featured". */
std::set<juce::String> readFeaturedAuthors (const juce::File& root);

/** The mutex that serialises read-modify-write of one preset root's side files
    between the managers of this process. */
std::mutex& getRootMutex (const juce::File& root);
}
