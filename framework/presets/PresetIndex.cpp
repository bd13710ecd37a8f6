/*
 * Turns a preset list into precomputed keys, so that later filtering and sorting compare integers
 * and ready-made texts. The constructor gathers the texts of each preset in one pass, ranks the
 * names, categories, authors and banks, and then derives a unique name order. The steps depend on
 * each other: the name order compares name ranks, and the lookup by pointer stores positions in a
 * vector that must not change afterwards. Folder texts come from the path helpers at the top,
 * which work on path strings and do not touch the disk.
 */
#include "presets/PresetIndex.h"

#include <algorithm>

namespace PresetLibrary
{
int compareNames (const juce::String& a, const juce::String& b)
{
    // Runs of digits compare by value, so "Pad 2" comes before "Pad 10".
    return a.compareNatural (b, false);
}

namespace
{
juce::String relativePath (const juce::File& file, const juce::File& root)
{
    // Runs for every preset of a library of thousands: take the plain prefix
    // when the file lies below the root, as every listed preset does, and
    // leave the general case to JUCE.
    const auto& full = file.getFullPathName();
    const auto& rootPath = root.getFullPathName();

    // The "/" after the prefix must be checked too: with the root "/lib", the file
    // "/library/a.orv" also starts with the root's text but does not lie in it.
    if (rootPath.isNotEmpty() && full.length() > rootPath.length() + 1 && full.startsWith (rootPath)
        && full[rootPath.length()] == '/')
        return full.substring (rootPath.length() + 1);

    return file.getRelativePathFrom (root);
}
}

juce::String relativePathOf (const Preset& preset, const juce::File& root)
{
    return relativePath (preset.file, root);
}

juce::String bankNameOf (const juce::File& presetFile, const juce::File& root)
{
    const auto relative = relativePath (presetFile, root);
    // "Factory/Bass/Deep.orv" gives "Factory"; "Deep.orv" gives an empty name.
    return relative.containsChar ('/') ? relative.upToFirstOccurrenceOf ("/", false, false) : juce::String();
}

namespace
{
/** Ranks the keys that keyOf picks: equal-comparing keys share a rank, empty keys get -1. */
template <typename KeyOf> void rankKeys (std::vector<PresetKeys>& entries, KeyOf keyOf, int PresetKeys::*rank)
{
    std::vector<juce::String> texts;
    texts.reserve (entries.size());

    for (const auto& e : entries)
        if (keyOf (e).isNotEmpty())
            texts.push_back (keyOf (e));

    // Exact duplicates go first, which needs them side by side, so that the costlier natural
    // comparison sorts each distinct text once.
    std::sort (texts.begin(), texts.end());
    texts.erase (std::unique (texts.begin(), texts.end()), texts.end());
    std::sort (texts.begin(), texts.end(), [] (const juce::String& a, const juce::String& b) { return compareNames (a, b) < 0; });

    std::unordered_map<juce::String, int> ranks;
    int next = -1;

    for (size_t i = 0; i < texts.size(); ++i)
    {
        // The rank rises only where neighbours differ: "Bass", "bass", "Lead" get 0, 0, 1.
        if (i == 0 || compareNames (texts[i - 1], texts[i]) != 0)
            ++next;

        ranks.emplace (texts[i], next);
    }

    // at() finds every non-empty key, because all of them were collected above.
    for (auto& e : entries)
        e.*rank = keyOf (e).isEmpty() ? -1 : ranks.at (keyOf (e));
}

juce::String joinedSearchText (const Preset& preset, const juce::String& name, const juce::String& relativePath)
{
    // The bank's place searches the first path component, which for a preset
    // in the root is its file name.
    juce::String text;
    // The separator after each part keeps a phrase from matching across the end of one text and
    // the start of the next.
    const auto add = [&text] (const juce::String& part) {
        text << PresetIndex::foldForSearch (part);
        text += PresetIndex::searchSeparator;
    };

    add (name);
    add (preset.category);
    add (preset.subcategory);
    add (preset.author);
    add (relativePath.upToFirstOccurrenceOf ("/", false, false));
    add (preset.description);

    for (const auto& tag : preset.tags)
        add (tag);

    return text;
}
}

juce::String PresetIndex::foldForSearch (const juce::String& text)
{
    return text.toUpperCase();
}

PresetIndex::PresetIndex (const PresetList& presets, const juce::File& root)
{
    // Names and paths are needed only to rank; the index keeps the ranks.
    std::vector<juce::String> names, relativePaths;
    juce::StringPool shared;
    entries.reserve (presets.size());
    names.reserve (presets.size());
    relativePaths.reserve (presets.size());

    for (const auto& preset : presets)
    {
        PresetKeys keys;
        keys.preset = preset;
        auto name = preset->getName();
        auto relativePath = relativePathOf (*preset, root);
        const bool inFolder = relativePath.containsChar ('/');

        if (inFolder)
        {
            keys.bank = shared.getPooledString (relativePath.upToFirstOccurrenceOf ("/", false, false));
            // The closing "/" stays, as in "Factory/Bass/", so that a prefix test on "Factory/"
            // does not accept "Factory 2/".
            keys.folder = shared.getPooledString (relativePath.upToLastOccurrenceOf ("/", true, false));
            keys.bankLower = shared.getPooledString (keys.bank.toLowerCase());
        }

        keys.categoryLower = shared.getPooledString (preset->category.toLowerCase());
        keys.authorLower = shared.getPooledString (preset->author.toLowerCase());

        // Keeps the order and size of preset->tags; filterPresets reads both arrays with one
        // index.
        for (const auto& tag : preset->tags)
            keys.tagsLower.add (shared.getPooledString (tag.toLowerCase()));

        keys.searchText = joinedSearchText (*preset, name, relativePath);
        entries.push_back (std::move (keys));
        names.push_back (std::move (name));
        relativePaths.push_back (std::move (relativePath));
    }

    // The name is found by the entry's offset in the vector, so rankKeys must pass references to
    // the elements themselves, never copies.
    rankKeys (
        entries, [&names, this] (const PresetKeys& k) -> const juce::String& { return names[(size_t) (&k - entries.data())]; },
        &PresetKeys::nameRank);
    rankKeys (
        entries, [] (const PresetKeys& k) -> const juce::String& { return k.preset->category; }, &PresetKeys::categoryRank);
    rankKeys (
        entries, [] (const PresetKeys& k) -> const juce::String& { return k.preset->author; }, &PresetKeys::authorRank);
    rankKeys (
        entries, [] (const PresetKeys& k) -> const juce::String& { return k.bank; }, &PresetKeys::bankRank);

    std::vector<size_t> order (entries.size());

    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;

    // Sorts positions and leaves the entries in list order, since names and relativePaths are
    // matched to them by position.
    std::sort (order.begin(), order.end(), [this, &relativePaths] (size_t a, size_t b) {
        if (entries[a].nameRank != entries[b].nameRank)
            return entries[a].nameRank < entries[b].nameRank;

        return relativePaths[a].compare (relativePaths[b]) < 0;
    });

    // Inverts the sorted positions: order { 2, 0, 1 } gives entry 2 place 0, entry 0 place 1 and
    // entry 1 place 2.
    for (size_t i = 0; i < order.size(); ++i)
        entries[order[i]].nameOrder = (int) i;

    positions.reserve (entries.size());

    for (size_t i = 0; i < entries.size(); ++i)
        positions.emplace (entries[i].preset.get(), i);
}

const PresetKeys* PresetIndex::find (const Preset* preset) const
{
    const auto it = positions.find (preset);
    // The pointer leads into entries and lasts only as long as this index does.
    return it != positions.end() ? &entries[it->second] : nullptr;
}
}
