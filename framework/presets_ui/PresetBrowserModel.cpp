/*
 * Gives the preset pages short, self-contained steps on the preset manager and its library.
 * Readers copy what they need while holding the processor's state lock, so callers work on their
 * own lists and shared pointers afterwards. Changes to filters and sort order are read, edited and
 * written back under one lock, through a function the caller supplies.
 */
#include "PresetBrowserModel.h"

#include <core/processor/OrvaneAudioProcessor.h>

PresetBrowserModel::PresetBrowserModel (OrvaneAudioProcessor& p) : processor (p), manager (*p.presetManager) {}

std::shared_ptr<Preset> PresetBrowserModel::currentPreset() const
{
    const juce::ScopedLock lock (processor.stateLock);
    return manager.getCurrentPreset();
}

// Two separate calls could straddle a preset change; one lock makes the pair belong together.
std::pair<std::shared_ptr<Preset>, std::shared_ptr<Preset>> PresetBrowserModel::currentAndDefaultPreset() const
{
    const juce::ScopedLock lock (processor.stateLock);
    return { manager.getCurrentPreset(), manager.getDefaultPreset() };
}

// The author is copied into the result before the lock is released, so a later change to the
// preset does not reach the caller's string.
std::optional<juce::String> PresetBrowserModel::currentAuthor() const
{
    const juce::ScopedLock lock (processor.stateLock);
    if (const auto current = manager.getCurrentPreset())
        return current->author;
    return std::nullopt;
}

PresetList PresetBrowserModel::presets() const
{
    const juce::ScopedLock lock (processor.stateLock);
    return manager.getLibrary().getPresets();
}

PresetList PresetBrowserModel::results() const
{
    const juce::ScopedLock lock (processor.stateLock);
    return manager.getLibrary().getResults();
}

// Compares pointers, not names or contents. The loop runs to the end, so a preset listed at 2 and
// 5 gives 5.
int PresetBrowserModel::indexInResults (const std::shared_ptr<Preset>& preset) const
{
    const juce::ScopedLock lock (processor.stateLock);
    const auto& list = manager.getLibrary().getResults();
    int index = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == preset)
            index = static_cast<int> (i);
    return index;
}

std::vector<PresetBrowserModel::FacetEntry> PresetBrowserModel::authors() const
{
    const juce::ScopedLock lock (processor.stateLock);
    return manager.getLibrary().getAuthors();
}

std::vector<std::shared_ptr<PresetBrowserModel::Bank>> PresetBrowserModel::banks() const
{
    const juce::ScopedLock lock (processor.stateLock);
    return manager.getLibrary().getBanks();
}

int PresetBrowserModel::numPresets() const
{
    const juce::ScopedLock lock (processor.stateLock);
    return static_cast<int> (manager.getLibrary().getPresets().size());
}

// The bank is matched by pointer and its name read only on a match, so null or a bank dropped by a
// rebuild of the library gives an empty name.
juce::String PresetBrowserModel::nameOfKnownBank (const std::shared_ptr<Bank>& bank) const
{
    const juce::ScopedLock lock (processor.stateLock);
    juce::String name;
    for (const auto& known : manager.getLibrary().getBanks())
        if (bank != nullptr && known == bank)
            name = bank->name;
    return name;
}

bool PresetBrowserModel::changeFilters (const std::function<bool (PresetFilters&)>& change)
{
    const juce::ScopedLock lock (processor.stateLock);
    // A copy: when change returns false, its edits vanish with it and the library keeps its
    // filters.
    auto filters = manager.getFilters();
    if (! change (filters))
        return false;
    manager.getLibrary().setFilters (filters); // applies them
    return true;
}

// change runs with the lock held, so it should be brief. The lock is re-entrant, so change may
// call this model again from the same thread.
void PresetBrowserModel::changeSortOrder (const std::function<void (SortOrder&)>& change)
{
    const juce::ScopedLock lock (processor.stateLock);
    auto order = manager.getLibrary().getSortOrder();
    change (order);
    manager.getLibrary().setSortOrder (order);
}

void PresetBrowserModel::loadNeighbourInResults (bool previous)
{
    const juce::ScopedLock lock (processor.stateLock);
    // Copied so that the list being walked stays the same even if loading a preset alters the
    // library's results.
    const auto list = manager.getLibrary().getResults();
    if (previous)
        manager.loadPreviousPreset (list, false);
    else
        manager.loadNextPreset (list, false);
}

void PresetBrowserModel::withLibraryLocked (const std::function<void (OrvanePresetManager&)>& step) const
{
    const juce::ScopedLock lock (processor.stateLock);
    step (manager);
}

ProcessorStateSnapshot PresetBrowserModel::processorState() const
{
    return ProcessorStateSnapshot::take (processor);
}

// State and MIDI mappings come from one snapshot and so match each other. The snapshot is complete
// before saving starts, and no lock is taken here around the save.
void PresetBrowserModel::saveStateAsDefault()
{
    const auto snapshot = processorState();
    manager.saveAsDefaultPreset (snapshot.state, snapshot.midiMappings);
}
