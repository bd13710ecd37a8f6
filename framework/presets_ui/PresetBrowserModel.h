#pragma once

#include <core/state/ProcessorStateSnapshot.h>
#include <presets/OrvanePresetManager.h>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

class OrvaneAudioProcessor;

/** What the preset pages read and change of the preset manager's library and of the
    processor state. The manager's current preset, library view and navigation list are
    guarded by the processor's state lock; every call here takes that lock itself for
    exactly its own step, so no page takes it (or forgets to).

    Message thread only, like the pages. */
class PresetBrowserModel
{
public:
    using Bank = OrvanePresetManager::Bank;
    using FacetEntry = OrvanePresetManager::FacetEntry;
    using PresetFilters = OrvanePresetManager::PresetFilters;
    using SortOrder = PresetLibraryView::SortOrder;

    /** processor must have a preset manager; both outlive the model. */
    explicit PresetBrowserModel (OrvaneAudioProcessor& processor);

    OrvanePresetManager& getManager() const noexcept { return manager; }

    std::shared_ptr<Preset> currentPreset() const;
    /** The current preset and the default preset, read together. */
    std::pair<std::shared_ptr<Preset>, std::shared_ptr<Preset>> currentAndDefaultPreset() const;
    /** The author of the current preset, or nothing without one. */
    std::optional<juce::String> currentAuthor() const;

    PresetList presets() const;
    PresetList results() const;
    /** Where preset lies in the results, or -1. */
    int indexInResults (const std::shared_ptr<Preset>& preset) const;
    std::vector<FacetEntry> authors() const;
    std::vector<std::shared_ptr<Bank>> banks() const;
    int numPresets() const;
    /** The bank's name when it is one of the library's banks, else empty. */
    juce::String nameOfKnownBank (const std::shared_ptr<Bank>& bank) const;

    /** Reads the filters, lets change edit them and, when it returns true, applies them;
        all in one step, so no other writer of the library view slips in between.
        Returns what change returned. */
    bool changeFilters (const std::function<bool (PresetFilters&)>& change);
    /** The same for the result order. */
    void changeSortOrder (const std::function<void (SortOrder&)>& change);

    /** Loads the preset before (or after) the current one in the results, without wrapping. */
    void loadNeighbourInResults (bool previous);

    /** Runs step with the manager while holding the lock, for a step that reads or sets
        several of its lists at once (a menu of them); step must not keep what it reads. */
    void withLibraryLocked (const std::function<void (OrvanePresetManager&)>& step) const;

    /** The processor state and MIDI mappings a preset stores, of one moment. */
    ProcessorStateSnapshot processorState() const;
    /** Stores the processor's current state as the default preset. */
    void saveStateAsDefault();

private:
    OrvaneAudioProcessor& processor;
    OrvanePresetManager& manager;
};
