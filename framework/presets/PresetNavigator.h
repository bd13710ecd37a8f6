#pragma once

#include "presets/MenuListRef.h"
#include "presets/PresetChange.h"
#include "presets/PresetLibraryTypes.h"

#include <atomic>

class PresetHost;
class PresetLibraryView;

/** The live preset state of one instance: the current preset and its modified
    mark, the list previous/next walk, and the A/B comparison slots.

    Guarded by the host's state lock, which every operation takes; the modified
    and slots-identical marks are also read lock-free. */
class PresetNavigator
{
public:
    PresetNavigator (PresetHost& host, const Preset::Validator& validator, const PresetLibraryView& library,
                     PresetChangeSink changed);

    /** Makes preset current (or none) and applies its file to the host. When
        the file no longer reads as this product's preset nothing changes and
        false is returned. */
    bool setCurrentPreset (std::shared_ptr<Preset> preset, bool storeAuthor, bool skipExcluded);

    std::shared_ptr<Preset> getCurrentPreset() const;

    /** After the preset list was replaced: the preset at the current preset's
        path becomes current, without its file being applied again (that would
        overwrite unsaved edits). */
    void followCurrentPresetInto (const PresetList& presets);

    /** The name a host restore brought back, shown while no preset is current. */
    juce::String getRestoredPresetName() const;
    void setRestoredPresetName (const juce::String& name);

    /** Whether the restored settings differed from the restored preset when they were saved. */
    void setRestoredPresetModified (bool modified);

    /** After a host restore has left no preset current: marks the settings modified
        when they were modified when saved. */
    void markModifiedIfRestoredSo();

    /** The restored preset name, else "no preset selected". */
    juce::String getCurrentPresetName() const;

    /** Marks the current preset's settings as randomised; nothing when no preset is current. */
    void markRandomisedIfCurrent();
    bool isRandomised() const;

    /** Records an edit of a parameter the modified mark watches. True when the
        mark or the slots changed and the user interface should hear of it. Any
        thread but the audio thread. */
    bool noteParameterEdited();
    bool isPresetModified() const noexcept { return presetModified.load(); }

    //==============================================================================
    void resetSlots();
    void selectSlot (int slot);
    void copySlot();
    int getActiveSlot() const;
    bool areSlotsIdentical() const noexcept { return slotsIdentical.load(); }

    //==============================================================================
    /** Chooses the list that previous/next walk; it must be one of the library's
        own menu lists (a flat list or a group's list). */
    void setNavigationList (const PresetList* list);

    /** The list previous/next walk now, or null. A group list that a rebuild
        removed falls back to the full list. */
    const PresetList* getNavigationList() const;

    void loadPreviousPreset (const PresetList& list, bool wrap);
    void loadNextPreset (const PresetList& list, bool wrap);
    /** Previous or next in the navigation list (the full list when none), wrapping. */
    void loadAdjacentPreset (bool previous);

private:
    void loadNeighbourPreset (const PresetList& list, bool previous, bool wrap);

    PresetHost& host;
    const Preset::Validator& validator;
    const PresetLibraryView& library;
    PresetChangeSink changed;

    std::shared_ptr<Preset> currentPreset;
    juce::String restoredPresetName;
    bool restoredPresetModified = false;
    std::atomic<bool> presetModified { false };
    bool randomised = false;

    int activeSlot = 0;
    juce::var slotStates[2];
    std::atomic<bool> slotsIdentical { true };

    /** Which list previous/next walk, by name, so a rebuild never leaves it dangling. */
    PresetLibrary::MenuListRef navigationTarget;
};
