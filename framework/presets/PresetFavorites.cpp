#include "presets/PresetFavorites.h"

#include "presets/PresetHost.h"

PresetFavorites::PresetFavorites (PresetHost& owner, juce::File root, std::function<void()> onMergedSetChanged)
    : host (owner), presetRoot (std::move (root)), whenMergedSetChanged (std::move (onMergedSetChanged))
{
}

void PresetFavorites::load()
{
    favorites = PresetRootFiles::readFavorites (presetRoot);
    added.clear();
    removed.clear();
}

void PresetFavorites::toggle (const juce::String& hash)
{
    const juce::ScopedLock lock (host.getStateLock());

    if (favorites.erase (hash) != 0)
    {
        removed.insert (hash);
        added.erase (hash);
    }
    else
    {
        favorites.insert (hash);
        added.insert (hash);
        removed.erase (hash);
    }
}

bool PresetFavorites::contains (const juce::String& hash) const
{
    const juce::ScopedLock lock (host.getStateLock());
    return favorites.count (hash) != 0;
}

void PresetFavorites::keepOnly (const PresetList& presets)
{
    const juce::ScopedLock lock (host.getStateLock());
    FavoriteSet kept;

    for (const auto& preset : presets)
        if (favorites.count (preset->hash) != 0)
            kept.insert (preset->hash);

    favorites = std::move (kept);
}

bool PresetFavorites::write (const PresetList* prunedTo)
{
    // Another instance may have written the file since this one read it: start
    // from the file and replay only this instance's own toggles, so that neither
    // instance's choices are lost.
    const std::lock_guard<std::mutex> fileLock (PresetRootFiles::getRootMutex (presetRoot));
    const juce::ScopedLock lock (host.getStateLock());

    auto merged = PresetRootFiles::readFavorites (presetRoot);

    for (const auto& hash : added)
        merged.insert (hash);

    for (const auto& hash : removed)
        merged.erase (hash);

    if (prunedTo != nullptr)
    {
        // Looked up in the few favourites, not the other way round: a set of every
        // preset's hash made the hand-over of a large scan stall the message thread.
        FavoriteSet kept;

        for (const auto& preset : *prunedTo)
            if (merged.count (preset->hash) != 0)
                kept.insert (preset->hash);

        merged = std::move (kept);
    }

    const bool written =
        SafeFileAccess::writeAtomically (presetRoot.getChildFile (".favorites"), PresetRootFiles::makeFavoritesText (merged));

    if (written)
    {
        added.clear();
        removed.clear();
    }

    if (merged != favorites)
    {
        favorites = std::move (merged);
        whenMergedSetChanged();
    }

    return written;
}
