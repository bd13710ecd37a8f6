#pragma once

#include "presets/PresetRootFiles.h"

#include <unordered_map>

namespace PresetLibrary
{
/** compareNatural ignoring case; only the sign matters. */
int compareNames (const juce::String& a, const juce::String& b);

/** The preset's path relative to root, "/" separators. */
juce::String relativePathOf (const Preset& preset, const juce::File& root);

/** The first folder of the preset's relative path; empty for a preset lying in root. */
juce::String bankNameOf (const juce::File& presetFile, const juce::File& root);

/** What filtering and ordering look at for one preset, computed once per preset
    list so that a keystroke or a sort click does no text work per preset. */
struct PresetKeys
{
    std::shared_ptr<Preset> preset;
    /** The first folder below the root, empty for a preset in the root. */
    juce::String bank;
    /** The folder of the relative path with its "/", empty for a preset in the root. */
    juce::String folder;
    /** Lower-case texts that group and count presets ignoring case. */
    juce::String categoryLower, authorLower, bankLower;
    juce::StringArray tagsLower;
    /** Every searched text in upper case (as containsIgnoreCase compares),
        joined by searchSeparator. */
    juce::String searchText;
    /** Place in name order (names by compareNames, then paths): unique per preset. */
    int nameOrder = 0;
    /** Ranks of the sort keys: presets whose keys compare equal share a rank;
        -1 for an empty key. */
    int nameRank = -1, categoryRank = -1, authorRank = -1, bankRank = -1;
};

/** The keys of every preset of a list, in list order, with a lookup by preset.
    Texts that repeat across presets (banks, folders, categories, authors,
    tags) share one copy. Built on whichever thread owns the list; read-only
    afterwards. */
class PresetIndex
{
public:
    static constexpr juce::juce_wchar searchSeparator = 0x1f;

    PresetIndex() = default;
    PresetIndex (const PresetList& presets, const juce::File& root);

    const std::vector<PresetKeys>& getEntries() const noexcept { return entries; }
    /** The keys of a preset of the list, or null for any other preset. */
    const PresetKeys* find (const Preset* preset) const;

    /** The upper-case form of a text as the search texts hold it. */
    static juce::String foldForSearch (const juce::String& text);

private:
    std::vector<PresetKeys> entries;
    std::unordered_map<const Preset*, size_t> positions;
};
}
