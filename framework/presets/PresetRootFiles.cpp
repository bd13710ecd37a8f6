/*
 * Turns a preset root into data and back: it lists the preset files, reads one of them, derives a
 * hash from their paths, and converts the side files between text and memory. The hash travels in
 * the cache text beside the presets, so a later walk can be compared with it without opening a
 * single preset. makeCacheText and parseCacheText are a pair and must change together, since both
 * spell out the same property names. Nothing here writes a file or locks the root's mutex; both
 * are left to the caller.
 */
#include "presets/PresetRootFiles.h"

#include "presets/NamedMutexes.h"
#include "presets/VarHelpers.h"

#include <map>

namespace PresetRootFiles
{
bool isSkippedPath (const juce::String& relativePath)
{
    return relativePath.startsWith (".default") || relativePath.startsWith ("Unused Presets");
}

std::vector<SafeFileAccess::TreeFile> listPresetFiles (const juce::File& root, const std::function<bool()>& shouldStop)
{
    auto files = SafeFileAccess::listFiles (root, PresetFileAccess::hasPresetExtension, shouldStop);

    // shouldStop only reaches the listing above, so a stopped walk still gets filtered and
    // returned as a partial list. A caller that can cancel has to check its own mark before using
    // the result.
    files.erase (std::remove_if (files.begin(), files.end(),
                                 [] (const SafeFileAccess::TreeFile& f) { return isSkippedPath (f.relativePath); }),
                 files.end());
    return files;
}

std::shared_ptr<Preset> readAnyPreset (const juce::File& file, const Preset::Hasher& hasher,
                                       const Preset::Validator* presetValidator, const Preset::Validator* legacyValidator,
                                       bool quiet)
{
    // Only Preset::ReadError leads on to the older reader; an exception of another type leaves
    // this function. The file is read anew for the second attempt, with the legacy validator in
    // place of the current one.
    try
    {
        return Preset::readFromFile (file, hasher, presetValidator, quiet);
    }
    catch (const Preset::ReadError&)
    {
    }

    try
    {
        return Preset::readFromLegacyFile (file, hasher, legacyValidator, quiet);
    }
    catch (const Preset::ReadError&)
    {
    }

    return nullptr;
}

juce::String computeRootHash (const juce::File& folder)
{
    juce::StringArray paths;

    // The listing has no defined order, which does no harm because the overload below sorts the
    // paths before hashing.
    for (const auto& f : listPresetFiles (folder))
        paths.add (f.relativePath);

    return computeRootHash (std::move (paths));
}

// For "A/x.orv", "A/y.orv" and "z.orv" the first pass hashes "Ax.orvy.orv" for folder A and
// "z.orv" for the root. That leaves two bare hashes, which the second pass sorts, joins and hashes
// into the one name that ends the loop.
juce::String computeRootHash (juce::StringArray paths)
{
    if (paths.isEmpty())
        return emptyHash;

    // Each pass replaces every group of files sharing a folder by one hash named
    // in that folder's parent, until one name is left: a tree hash built from
    // names only, so a scan is needed exactly when files were added, removed,
    // moved or renamed.
    while (paths.size() > 1 || paths[0].containsChar ('/'))
    {
        // Names are joined in list order, so without the sort the same set of files could give a
        // different hash on each walk. It runs again in each pass because the hashes that replace
        // the groups arrive in a new order.
        std::sort (paths.begin(), paths.end(), [] (const juce::String& a, const juce::String& b) { return a.compare (b) < 0; });

        juce::StringArray next;
        juce::String groupFolder, groupText;
        // Tells "no group yet" from a group of files directly in the root, whose folder is also an
        // empty string.
        bool groupOpen = false;

        const auto closeGroup = [&] {
            const auto text = groupText;
            const auto hashText = Preset::XxHasher::hashBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
            const auto parent =
                groupFolder.containsChar ('/') ? groupFolder.upToLastOccurrenceOf ("/", false, false) : juce::String();
            // The hash takes the folder's place one level up: the group of "Bass/Deep" becomes
            // "Bass/" plus its hash, while the group of "Bass" becomes a bare hash. Each pass thus
            // shortens the paths by one level, which is what brings the loop to its end.
            next.add (parent.isNotEmpty() ? parent + "/" + hashText : hashText);
        };

        for (const auto& path : paths)
        {
            const auto folder = path.containsChar ('/') ? path.upToLastOccurrenceOf ("/", false, false) : juce::String();
            const auto name = path.fromLastOccurrenceOf ("/", false, false);

            if (! groupOpen || folder != groupFolder)
            {
                if (groupOpen)
                    closeGroup();

                groupOpen = true;
                groupFolder = folder;
                // The text starts with the folder's own last name, "Deep" for "Bass/Deep", so
                // renaming a folder changes the hash even when its files keep their names.
                groupText = folder.fromLastOccurrenceOf ("/", false, false);
            }

            groupText << name;
        }

        // A group is otherwise closed by the first path of another folder, and the last one has no
        // such successor.
        if (groupOpen)
            closeGroup();

        paths = std::move (next);
    }

    // A list of one name without a folder never enters the loop and is returned as it stands.
    return paths[0];
}

juce::String makeCacheText (const PresetList& presets, const juce::String& rootHash, const juce::File& root)
{
    juce::var records;

    for (const auto& preset : presets)
    {
        juce::var record (new juce::DynamicObject());
        juce::Array<juce::var> tagArray;

        for (const auto& tag : preset->tags)
            tagArray.add (tag);

        // The separators are made "/" on every platform, because isSafeRelativePath refuses a
        // record whose path holds a backslash.
        setVarProperty (record, "path", preset->file.getRelativePathFrom (root).replaceCharacter ('\\', '/'));
        setVarProperty (record, "plugin_id", preset->pluginId);
        setVarProperty (record, "author", preset->author);
        setVarProperty (record, "author_url", preset->authorUrl.toString (false));
        setVarProperty (record, "category", preset->category);
        setVarProperty (record, "subcategory", preset->subcategory);
        setVarProperty (record, "tags", tagArray);
        setVarProperty (record, "description", preset->description);
        setVarProperty (record, "hash", preset->hash);
        setVarProperty (record, "_legacy_", preset->legacy);

        // Each record is stored as a string of JSON inside the outer JSON, not as a nested object.
        // parseCacheText therefore parses twice, and changing one side alone would make the
        // records unreadable.
        records.append (juce::JSON::toString (record, true, 15));
    }

    juce::var top (new juce::DynamicObject());
    setVarProperty (top, "root_hash", rootHash);
    setVarProperty (top, "presets", records);
    return juce::JSON::toString (top, true, 15);
}

namespace
{
bool isSafeRelativePath (const juce::String& path)
{
    // juce::File::getChildFile can take a path with a leading "/" or "~" as absolute and ignore
    // the root, so these are refused before the segments are looked at.
    if (path.isEmpty() || path.startsWithChar ('/') || path.startsWithChar ('~') || path.containsChar ('\\'))
        return false;

    juce::StringArray segments;
    segments.addTokens (path, "/", {});

    // "Bass/../../x" fails on its ".." segments and "a//b" on the empty one between the slashes.
    for (const auto& segment : segments)
        if (segment.isEmpty() || segment == "." || segment == "..")
            return false;

    return true;
}
}

std::optional<CacheContent> parseCacheText (const juce::String& text, const juce::File& root)
{
    const auto top = SafeText::parseJson (text);
    const auto* records = getVarProperty (top, "presets", {}).getArray();

    if (records == nullptr)
        return std::nullopt;

    CacheContent content;
    // The hash is passed on unchecked: comparing it with the files on disk is the caller's
    // decision, as that needs a walk.
    content.rootHash = getVarProperty (top, "root_hash", {}).toString();
    content.presets.reserve ((size_t) records->size());

    for (const auto& element : *records)
    {
        const auto record = SafeText::parseJson (element.toString());
        const auto path = getVarProperty (record, "path", {}).toString();

        // The cache is a plain file in the user's folder: a record may not make
        // the library open anything outside the preset root.
        if (! isSafeRelativePath (path))
            continue;

        juce::StringArray tagTexts;

        if (auto* tagArray = getVarProperty (record, "tags", {}).getArray())
            for (const auto& tag : *tagArray)
                tagTexts.add (tag.toString());

        // Properties a record lacks become empty texts, and a missing "_legacy_" counts as false,
        // so only the path decides whether a record is kept.
        content.presets.push_back (std::make_shared<Preset> (
            root.getChildFile (path), getVarProperty (record, "plugin_id", {}).toString(),
            getVarProperty (record, "author", {}).toString(),
            Preset::normaliseAuthorUrl (getVarProperty (record, "author_url", {}).toString()),
            getVarProperty (record, "category", {}).toString(), getVarProperty (record, "subcategory", {}).toString(), tagTexts,
            getVarProperty (record, "description", {}).toString(), getVarProperty (record, "hash", {}).toString(),
            (bool) getVarProperty (record, "_legacy_", false), false));
    }

    return content;
}

std::optional<CacheContent> readCache (const juce::File& root)
{
    const auto text = SafeFileAccess::readRegularFileText (root.getChildFile (".cache"), PresetFileAccess::maxSideFileBytes);

    if (! text)
        return std::nullopt;

    return parseCacheText (*text, root);
}

juce::String makeFavoritesText (const FavoriteSet& favorites)
{
    juce::String text;

    // The set iterates in sorted order, so equal sets give identical text whatever order the
    // favourites were added in.
    for (const auto& hash : favorites)
        text << hash << "\r\n";

    return text;
}

FavoriteSet readFavorites (const juce::File& root)
{
    FavoriteSet favorites;

    if (const auto text =
            SafeFileAccess::readRegularFileText (root.getChildFile (".favorites"), PresetFileAccess::maxSideFileBytes))
        for (const auto& line : SafeText::splitLines (*text))
            favorites.insert (line);

    return favorites;
}

std::set<juce::String> readFeaturedAuthors (const juce::File& root)
{
    std::set<juce::String> authors;

    if (const auto text =
            SafeFileAccess::readRegularFileText (root.getChildFile (".featured"), PresetFileAccess::maxSideFileBytes))
        for (const auto& line : SafeText::splitLines (*text))
            if (line.isNotEmpty())
                authors.insert (line.toLowerCase());

    return authors;
}

// The readers above do not lock this mutex. Whoever changes a side file has to hold it from
// reading the old text until the new one is written, or another manager's change in between is
// lost.
std::mutex& getRootMutex (const juce::File& root)
{
    // Deliberately process-wide: every manager of the process that shares a
    // preset root must serialise its side-file updates with the others, and
    // managers know nothing of each other.
    return NamedMutexes<std::mutex>::get (root.getFullPathName());
}
}
