#pragma once

#include "presets/PresetRootFiles.h"

#include <functional>

class PresetHost;

/** The favourite presets of one plug-in instance and their side file ".favorites".

    The set is guarded by the host's state lock. Toggles are remembered until
    they are written, so that a write merges them into whatever other instances
    wrote to the file in the meantime. */
class PresetFavorites
{
public:
    /** whenMergedSetChanged is called, with the root's file lock and the state
        lock held, when a write found the file holding a different set than this
        instance had. */
    PresetFavorites (PresetHost& host, juce::File presetRoot, std::function<void()> whenMergedSetChanged);

    /** Reads ".favorites" and forgets any unwritten toggles. */
    void load();

    /** Adds or removes hash. Takes the state lock. */
    void toggle (const juce::String& hash);

    /** Takes the state lock. */
    bool contains (const juce::String& hash) const;

    /** The favourite hashes; read while holding the state lock. */
    const FavoriteSet& getAll() const noexcept { return favorites; }

    /** Drops the favourites that name none of presets. Takes the state lock. */
    void keepOnly (const PresetList& presets);

    /** Writes ".favorites": the file's current set with this instance's toggles
        replayed, pruned to prunedTo when given. The merged set becomes this
        instance's set. Returns false when the file could not be written. */
    bool write (const PresetList* prunedTo);

private:
    PresetHost& host;
    const juce::File presetRoot;
    std::function<void()> whenMergedSetChanged;

    FavoriteSet favorites;
    FavoriteSet added, removed; // toggles not yet written to ".favorites"
};
