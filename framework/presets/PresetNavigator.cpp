/*
 * Tracks which preset is current, whether it was modified or randomised, and the two state slots
 * that can be switched between. Every load, whether direct or through the previous and next walk,
 * ends in setCurrentPreset, which applies the preset first and only then updates the flags and the
 * active slot. Walking compares preset objects by pointer, so followCurrentPresetInto has to swap
 * in the matching object after the list is replaced. Nearly all state is guarded by the host's
 * state lock; noteParameterEdited works without it on two flags.
 */
#include "presets/PresetNavigator.h"

#include "presets/PresetHost.h"
#include "presets/PresetLibraryView.h"

// Host, validator and library are held by reference and must outlive the navigator.
PresetNavigator::PresetNavigator (PresetHost& owner, const Preset::Validator& presetValidator,
                                  const PresetLibraryView& presetLibrary, PresetChangeSink sink)
    : host (owner), validator (presetValidator), library (presetLibrary), changed (std::move (sink))
{
}

bool PresetNavigator::setCurrentPreset (std::shared_ptr<Preset> preset, bool storeAuthor, bool skipExcluded)
{
    const juce::ScopedLock lock (host.getStateLock());

    // The file is read again before anything changes: one that was rewritten as
    // something invalid or as another product's preset leaves everything as it was.
    if (preset != nullptr && preset->file.exists() && ! preset->applyTo (host, skipExcluded, &validator))
        return false;

    // Also reached for a null preset, which clears the current one, and for a preset whose file
    // does not exist, which becomes current without any state being applied.
    currentPreset = preset;

    if (preset != nullptr && storeAuthor)
        host.getInstanceProperties().setValue ("last_loaded_preset_author", preset->author);

    changed (PresetChange::currentPreset);

    // The flag is cleared after applying, so edits noted while the preset was being applied do not
    // count as modifications. The exchange reports a change only if the flag was set.
    if (presetModified.exchange (false))
        changed (PresetChange::presetModified);

    // The active slot takes the state as it is after loading, while the other slot keeps its old
    // one, so the two can no longer be treated as identical.
    slotStates[activeSlot] = host.getStateAsVar();
    slotsIdentical = false;
    changed (PresetChange::slots);
    randomised = false;
    return true;
}

std::shared_ptr<Preset> PresetNavigator::getCurrentPreset() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return currentPreset;
}

void PresetNavigator::followCurrentPresetInto (const PresetList& presets)
{
    const juce::ScopedLock lock (host.getStateLock());

    if (currentPreset == nullptr)
        return;

    const auto currentPath = currentPreset->file.getFullPathName();

    for (const auto& preset : presets)
    {
        // A rebuilt list may hold a new object for the same file. Without this swap, the search by
        // pointer in adjacentPreset would miss the current preset and jump to the front of the
        // list. Finding the same object again needs no change and no notification.
        if (preset != currentPreset && preset->file.getFullPathName().equalsIgnoreCase (currentPath))
        {
            currentPreset = preset;
            changed (PresetChange::currentPreset);
            break;
        }
    }
}

juce::String PresetNavigator::getRestoredPresetName() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return restoredPresetName;
}

void PresetNavigator::setRestoredPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (host.getStateLock());
    restoredPresetName = name;
}

void PresetNavigator::setRestoredPresetModified (bool modified)
{
    const juce::ScopedLock lock (host.getStateLock());
    restoredPresetModified = modified;
}

void PresetNavigator::markModifiedIfRestoredSo()
{
    const juce::ScopedLock lock (host.getStateLock());

    // Applies only while no preset is current. The exchange sets the flag and lets the
    // notification through only if it was not set already.
    if (currentPreset == nullptr && restoredPresetModified && ! presetModified.exchange (true))
        changed (PresetChange::presetModified);
}

juce::String PresetNavigator::getCurrentPresetName() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return restoredPresetName.isNotEmpty() ? restoredPresetName : juce::String ("no preset selected");
}

void PresetNavigator::markRandomisedIfCurrent()
{
    const juce::ScopedLock lock (host.getStateLock());

    if (currentPreset != nullptr)
        randomised = true;
}

bool PresetNavigator::isRandomised() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return randomised;
}

bool PresetNavigator::noteParameterEdited()
{
    // True only when an edit changes one of the flags, so a caller can react once instead of on
    // every edit. With an unmodified preset, the first edit returns true and the second false,
    // until a load clears the modified flag or the slots are made identical again.
    if (! presetModified.load() || slotsIdentical.load())
    {
        presetModified = true;
        slotsIdentical = false;
        return true;
    }

    return false;
}

//==============================================================================
void PresetNavigator::resetSlots()
{
    const juce::ScopedLock lock (host.getStateLock());
    const auto state = host.getStateAsVar();
    slotStates[0] = state;
    slotStates[1] = state;
    slotsIdentical = true;
    changed (PresetChange::slots);
}

void PresetNavigator::selectSlot (int slot)
{
    const juce::ScopedLock lock (host.getStateLock());

    if (slot == activeSlot)
        return;

    // The outgoing state must be stored before the index moves, or edits made in this slot would
    // be lost.
    slotStates[activeSlot] = host.getStateAsVar();
    activeSlot = activeSlot == 0 ? 1 : 0;

    // A slot that was never filled has nothing to restore, and identical slots already match the
    // live state. After copySlot and then an edit in slot 0, the flag is false, so choosing slot 1
    // brings back the copied state.
    if (! slotStates[activeSlot].isVoid() && ! slotsIdentical.load())
        host.setStateFromVar (slotStates[activeSlot], true, false);

    changed (PresetChange::slots);
}

void PresetNavigator::copySlot()
{
    const juce::ScopedLock lock (host.getStateLock());
    const auto state = host.getStateAsVar();
    slotStates[activeSlot] = state;
    slotStates[activeSlot == 0 ? 1 : 0] = state;
    slotsIdentical = true;
    changed (PresetChange::slots);
}

int PresetNavigator::getActiveSlot() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return activeSlot;
}

//==============================================================================
void PresetNavigator::setNavigationList (const PresetList* list)
{
    const juce::ScopedLock lock (host.getStateLock());
    // What is kept is a reference resolved against the menu lists on each read, not the raw
    // pointer passed in.
    navigationTarget = PresetLibrary::MenuListRef::to (library.getMenuLists(), list);
    changed (PresetChange::navigationList);
}

const PresetList* PresetNavigator::getNavigationList() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return navigationTarget.in (library.getMenuLists());
}

namespace
{
/** The preset previous/next should make current, or null for none. */
std::shared_ptr<Preset> adjacentPreset (const PresetList& list, const std::shared_ptr<Preset>& current, bool previous, bool wrap)
{
    // The list must not be empty, which the caller checks. In a list A, B, C with C current, next
    // gives A when wrapping and null otherwise. A current preset that is not in the list leads to
    // the first entry in either direction.
    const auto it = std::find (list.begin(), list.end(), current);

    if (it == list.end())
        return list.front();

    if (previous)
    {
        if (it == list.begin())
            return wrap ? list.back() : nullptr;

        return *std::prev (it);
    }

    if (std::next (it) == list.end())
        return wrap ? list.front() : nullptr;

    return *std::next (it);
}
}

void PresetNavigator::loadPreviousPreset (const PresetList& list, bool wrap)
{
    loadNeighbourPreset (list, true, wrap);
}

void PresetNavigator::loadNextPreset (const PresetList& list, bool wrap)
{
    loadNeighbourPreset (list, false, wrap);
}

void PresetNavigator::loadNeighbourPreset (const PresetList& list, bool previous, bool wrap)
{
    const juce::ScopedLock lock (host.getStateLock());
    const auto& all = library.getMenuLists().all;

    // With nothing current there is no neighbour: start the walk at the first preset.
    if (currentPreset == nullptr || list.empty())
    {
        if (all.empty())
            return;

        setCurrentPreset (all.front(), true, true);
        // The walk now starts in the full list, so later steps must follow that list too.
        setNavigationList (&all);
        return;
    }

    // A null target means the end was reached without wrapping, and the current preset stays
    // loaded.
    if (auto target = adjacentPreset (list, currentPreset, previous, wrap))
        setCurrentPreset (std::move (target), true, true);
}

void PresetNavigator::loadAdjacentPreset (bool previous)
{
    const juce::ScopedLock lock (host.getStateLock());

    // Without a chosen list the walk falls back to all presets. Setting it first ensures the
    // pointer read below refers to a list.
    if (getNavigationList() == nullptr)
        setNavigationList (&library.getMenuLists().all);

    // A copy: making a preset current never rebuilds the lists, but the walk
    // should not depend on that.
    const auto list = *getNavigationList();

    if (previous)
        loadPreviousPreset (list, true);
    else
        loadNextPreset (list, true);
}
