#pragma once

#include "presets/FactorySync.h"
#include "presets/Preset.h"
#include "presets/PresetChange.h"
#include "presets/PresetFavorites.h"
#include "presets/PresetLibraryTypes.h"
#include "presets/PresetLibraryView.h"
#include "presets/PresetNavigator.h"
#include "presets/PresetScanner.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class PresetHost;

/** The preset library of one plug-in instance.

    Owned by the processor, which creates it in its constructor, calls
    initialise() before adding any parameter and deletes it in its destructor.
    The manager puts together four parts, each with one job, and wires them to
    the host and the message thread:
    - the scanner: factory sync, library scan, the cache and the background thread;
    - the library view: preset list, banks, filters, facets, result order, menu lists;
    - the navigator: current preset, modified mark, previous/next, A/B slots;
    - the favourites and their side file.
    The operations below forward to the part that does the work; the browser may
    use the parts directly.

    The scan's results reach the message thread as action messages the manager
    sends to itself ("scan_progress", "scan_completed", "scan_skipped"). It also
    receives "parameter_changed" (from its parameter listener: sent at once on the
    message thread, else flagged and sent by a timer there, since the audio thread
    must not post) and
    "refresh_preset" / "reset_slots" (from the processor after a host restore).

    Unless stated otherwise, operations are called on the message thread. The
    library view and the navigator are guarded by the processor's state lock,
    which the operations that change them take themselves. Listener calls always
    arrive on the message thread: a change made on another thread (a host
    restoring its state) is announced asynchronously. */
class OrvanePresetManager : public juce::AudioProcessorListener,
                            public juce::ActionBroadcaster,
                            private juce::ActionListener,
                            private juce::Timer
{
public:
    using Bank = PresetLibrary::Bank;
    using PresetFilters = PresetLibrary::PresetFilters;
    using FacetEntry = PresetLibrary::FacetEntry;
    using PresetGroup = PresetLibrary::PresetGroup;
    using NestedPresetGroup = PresetLibrary::NestedPresetGroup;
    using SortField = PresetLibrary::SortField;

    /** Told about changes of the library and the live preset state; every call
        arrives on the message thread, in registration order. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void filteredPresetsChanged (OrvanePresetManager&) {}
        virtual void presetsChanged (OrvanePresetManager&) {}
        virtual void featuredPresetsChanged (OrvanePresetManager&) {}
        virtual void currentPresetChanged (OrvanePresetManager&) {}
        virtual void navigationListChanged (OrvanePresetManager&) {}
        virtual void presetModifiedChanged (OrvanePresetManager&) {}
        virtual void slotsChanged (OrvanePresetManager&) {}
        virtual void banksChanged (OrvanePresetManager&) {}
        virtual void scanStateChanged (OrvanePresetManager&) {}
    };

    /** The product's manager: presets of productCode (or of one of the product's
        earlier codes) are accepted, content is hashed with XXH3. Nothing is read or
        started until initialise(). */
    OrvanePresetManager (PresetHost& owner, juce::File presetRoot, juce::String productCode,
                         const juce::StringArray& earlierCodes = {});

    OrvanePresetManager (PresetHost& owner, juce::File presetRoot, std::unique_ptr<Preset::Validator> presetValidator,
                         std::unique_ptr<Preset::Validator> legacyValidator, std::unique_ptr<Preset::Hasher> hasher);

    /** Stops and joins the background thread; no listener is called afterwards. */
    ~OrvanePresetManager() override;

    /** Loads the default preset, the favourites and the cache, starts the
        background thread (factory sync, then a scan unless the cache is current),
        resets the A/B slots and starts listening to the host. Called once, on
        the thread that constructs the host. */
    void initialise();

    /** Lets completed scans reach the library. Until the host calls it at the end
        of its construction, a scan that completes on the message thread keeps its
        results back (and isScanning() stays true), so that no message-thread
        callback reaches a host still being built; they are handed over now, and the
        parameter edits flagged since are delivered from now on. Any thread. */
    void hostConstructed();

    /** True while a completed scan keeps its results back for hostConstructed().
        Any thread. */
    bool isScanWaitingForHost() const;

    /** Empties the library and scans the preset root again (no factory sync);
        does nothing while the background thread runs. */
    void rescan();

    /** True from the start of a background thread until the message thread has
        joined it. Any thread. */
    bool isScanning() const;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    //==============================================================================
    // The parts.

    PresetScanner& getScanner() noexcept { return scanner; }
    PresetLibraryView& getLibrary() noexcept { return library; }
    const PresetLibraryView& getLibrary() const noexcept { return library; }
    PresetNavigator& getNavigator() noexcept { return navigator; }
    const PresetNavigator& getNavigator() const noexcept { return navigator; }
    PresetFavorites& getFavorites() noexcept { return favorites; }

    //==============================================================================
    // Current preset, A/B slots, navigation, default preset, favourites.

    /** Makes preset current (or none) and applies its file to the host. When
        the file no longer reads as this product's preset nothing changes and
        false is returned. Takes the state lock. */
    bool setCurrentPreset (std::shared_ptr<Preset> preset, bool storeAuthor, bool skipExcluded);
    std::shared_ptr<Preset> getCurrentPreset() const { return navigator.getCurrentPreset(); }

    void resetSlots() { navigator.resetSlots(); }
    void selectSlot (int slot) { navigator.selectSlot (slot); }
    void copySlot() { navigator.copySlot(); }

    /** Chooses the list that previous/next walk; it must be one of the manager's
        own lists (a flat menu list or a group's list). */
    void setNavigationList (const PresetList* list) { navigator.setNavigationList (list); }

    /** The list previous/next walk now, or null. A group list that a rebuild
        removed falls back to the full menu list. */
    const PresetList* getNavigationList() const { return navigator.getNavigationList(); }

    void loadPreviousPreset (const PresetList& list, bool wrap) { navigator.loadPreviousPreset (list, wrap); }
    void loadNextPreset (const PresetList& list, bool wrap) { navigator.loadNextPreset (list, wrap); }
    /** Previous or next in the navigation list (the full menu list when none), wrapping. Takes the state lock. */
    void loadAdjacentPreset (bool previous) { navigator.loadAdjacentPreset (previous); }

    /** The restored preset name, else "no preset selected". Takes the state lock. */
    juce::String getCurrentPresetName() const { return navigator.getCurrentPresetName(); }

    /** The default preset read at start-up or last saved, or null. Takes the state lock. */
    std::shared_ptr<Preset> getDefaultPreset() const;

    /** Writes the state as the default preset ".default/default.orv": checked
        first (an object holding this product's "plugin_id"), written atomically,
        and only then are other default files removed. Returns false, leaving the
        earlier default in place, when any step fails. */
    bool saveAsDefaultPreset (const juce::var& state, const juce::var& midiMappings);

    /** The preset list as a JSON array of "id", "name", "author", "category", "tags". */
    juce::String getPresetListJson() const;

    /** Makes the preset at a decimal index current; an id that is not a whole
        non-negative decimal number within the list does nothing. */
    bool loadPresetById (const juce::String& id);

    void toggleFavorite (const juce::String& hash);
    bool isFavorite (const juce::String& hash) const { return favorites.contains (hash); }

    //==============================================================================
    // Library view: banks, filters, facets, menus, ordering.

    /** Adopts a new preset list: rebuilds the banks and featured authors, keeps
        the current preset (by path) without re-applying it, then applies the
        filters. Takes the state lock. */
    void setPresets (PresetList newPresets);
    /** The same with the list's keys already made (on the scanning thread). */
    void setPresets (PresetList newPresets, PresetLibrary::PresetIndex keys);

    /** The first folder of a preset path relative to the root; empty in the root. */
    juce::String getBankName (const juce::File& presetFile) const { return library.getBankName (presetFile); }

    void applyFilters() { library.applyFilters(); }
    void updateMenuLists() { library.updateMenuLists(); }
    void sortResults() { library.sortResults(); }

    std::shared_ptr<Bank> getSelectedBank() const { return library.getSelectedBank(); }
    PresetFilters getFilters() const { return library.getFilters(); }
    std::vector<FacetEntry> getCategories (bool addGeneric) const { return library.getCategories (addGeneric); }
    std::vector<FacetEntry> getTags() const { return library.getTags(); }

    /** Stores the filters as "preset_filters" in the processor's instance properties. */
    void saveFilters() { library.saveFilters(); }
    /** Resets every filter but the folder prefix and the search phrase. */
    void clearFilters() { library.clearFilters(); }

    /** Replaces the filters from "preset_filters" in the instance properties after
        a host restore (a prefix naming no bank is dropped) and applies them; does
        nothing when the key is absent. Takes the state lock; any thread. */
    void restoreFiltersFromProperties() { library.restoreFiltersFromProperties(); }

    //==============================================================================
    // Side files and scanning.

    /** The path-set fingerprint of a preset folder; uses no manager state. Any thread. */
    static juce::String computeRootHash (const juce::File& folder);

    /** Writes ".cache" from the preset list and root hash. */
    bool writeCache();

    /** Writes ".favorites", merged with what other instances wrote since this one
        last read or wrote it: both instances' toggles survive. */
    bool writeFavorites() { return favorites.write (nullptr); }

    juce::String getRootHash() const { return scanner.getRootHash(); }
    void setRootHash (const juce::String& hash) { scanner.setRootHash (hash); }

    /** A copy of the last factory sync's outcome. Any thread. */
    FactorySyncResult getSyncResult() const { return scanner.getSyncResult(); }

    /** Clears the process-wide marks that let later instances skip the factory
        sync and the root-hash walk; for tests and tools that create many
        managers in one process. */
    static void resetProcessWideState() { PresetScanner::resetProcessWideState(); }

    const juce::File& getPresetRoot() const noexcept { return presetRoot; }
    const Preset::Hasher& getHasher() const noexcept { return *hasher; }
    const Preset::Validator& getPresetValidator() const noexcept { return *presetValidator; }
    const Preset::Validator* getLegacyValidator() const noexcept { return legacyValidator.get(); }

    /** How often the message thread looks for edits flagged on other threads. */
    static constexpr int editDeliveryIntervalMs = 10;

    //==============================================================================
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}

private:
    void actionListenerCallback (const juce::String& message) override;
    /** Sends the "parameter_changed" an edit off the message thread flagged. */
    void timerCallback() override;
    void handleScanCompleted();
    /** Has the scans started from now on derive the library's results and menu
        lists under the settings as they are now, on their own thread. */
    void prepareScansUnderCurrentSettings();
    /** setPresets, with what a scan derived from the list on its thread when given. */
    void adoptPresets (PresetList newPresets, PresetLibrary::PresetIndex keys,
                       std::optional<PresetLibraryView::Derived> prepared);
    bool mayHandOverScan();
    void notify (PresetChange change);

    PresetHost& host;
    const juce::File presetRoot;
    std::unique_ptr<Preset::Validator> presetValidator;
    std::unique_ptr<Preset::Validator> legacyValidator;
    std::unique_ptr<Preset::Hasher> hasher;

    std::shared_ptr<Preset> defaultPreset;

    juce::ListenerList<Listener> listeners;

    mutable std::mutex handOverMutex; // guards the two flags below
    bool hostIsConstructed = false;
    bool scanCompletionWaiting = false;

    /** Cleared by the destructor; asynchronous listener calls check it first. */
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    PresetFavorites favorites;
    PresetLibraryView library;
    PresetNavigator navigator;
    /** Set by an edit on another thread (host automation on the audio thread). */
    std::atomic<bool> parameterEditPending { false };
    /** What the last scan derived on its thread, until its hand-over takes it. */
    std::optional<PresetLibraryView::Derived> preparedView;
    std::mutex preparedMutex;
    PresetScanner scanner; // last: its thread, which posts to this manager, is joined first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanePresetManager)
};
