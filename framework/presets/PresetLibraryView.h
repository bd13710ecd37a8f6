#pragma once

#include "presets/PresetChange.h"
#include "presets/PresetIndex.h"
#include "presets/PresetLibraryTypes.h"

class PresetFavorites;
class PresetHost;

/** The preset list of one instance and everything the browser derives from it:
    banks, featured authors, the browse filters, their results and facets, the
    result order and the drop-down menu lists.

    Everything here is guarded by the host's state lock: the operations that
    change it take the lock themselves, and the references the getters return
    are read while holding it. */
class PresetLibraryView
{
public:
    using Bank = PresetLibrary::Bank;
    using PresetFilters = PresetLibrary::PresetFilters;
    using FacetEntry = PresetLibrary::FacetEntry;
    using SortOrder = PresetLibrary::SortOrder;
    using MenuLists = PresetLibrary::MenuLists;

    /** What the results and the menu lists depend on besides the list itself. */
    struct Settings
    {
        PresetFilters filters;
        SortOrder sortOrder;
        FavoriteSet favorites;
        std::set<juce::String> featuredAuthors;
    };

    /** The results, facets and menu lists of one list under given settings. */
    struct Derived
    {
        PresetList presets;
        Settings settings;
        PresetLibrary::FilterOutcome outcome; // results in the settings' order
        MenuLists menus;
    };

    PresetLibraryView (PresetHost& host, juce::File presetRoot, const PresetFavorites& favorites, PresetChangeSink changed);

    /** The settings as they are now; the featured authors are left for derive() to
        read. Takes the state lock. */
    Settings getSettings() const;

    /** Filters, sorts and builds the menu lists of presets under settings, reading
        the featured authors from root first. Uses no view state: a scanning thread
        runs it for the list it found, so the message thread need not. */
    static Derived derive (const PresetList& presets, const PresetLibrary::PresetIndex& keys, Settings settings,
                           const juce::File& root);

    /** Replaces the preset list only; rebuild() derives the rest. Takes the state lock. */
    void replacePresets (PresetList newPresets);
    /** The same with the list's keys already made (on another thread). */
    void replacePresets (PresetList newPresets, PresetLibrary::PresetIndex keys);

    /** Rebuilds the banks (with their artwork) and the featured authors from the
        preset list, then applies the filters. Takes the state lock. */
    void rebuild();
    /** The same, taking the results, facets and menu lists from prepared when it was
        derived from the current list under the current filters, order and
        favourites; otherwise they are made again here. */
    void rebuild (Derived prepared);

    /** Filters, sorts and updates the filtered menu list. Takes the state lock. */
    void applyFilters();
    /** Sorts the results into the chosen order. Takes the state lock. */
    void sortResults();
    /** Rebuilds the menu lists; the flat lists keep their identity. Takes the state lock. */
    void updateMenuLists();

    /** The first folder of a preset path relative to the root; empty in the root. */
    juce::String getBankName (const juce::File& presetFile) const;

    /** The bank the folder prefix names, or null. Takes the state lock. */
    std::shared_ptr<Bank> getSelectedBank() const;

    PresetFilters getFilters() const;
    /** Replaces the filters and applies them. Takes the state lock. */
    void setFilters (const PresetFilters& newFilters);
    /** Stores the filters as "preset_filters" in the host's instance properties. */
    void saveFilters();
    /** Resets every filter but the folder prefix and the search phrase, saves and applies them. */
    void clearFilters();
    /** Replaces the filters from "preset_filters" in the instance properties (a
        prefix naming no bank is dropped) and applies them; does nothing when the
        key is absent. Takes the state lock; any thread. */
    void restoreFiltersFromProperties();

    SortOrder getSortOrder() const;
    /** Replaces the result order and sorts. Takes the state lock. */
    void setSortOrder (const SortOrder& order);

    /** The category facet, with an empty "Generic" entry added when asked and absent. */
    std::vector<FacetEntry> getCategories (bool addGeneric) const;
    std::vector<FacetEntry> getAuthors() const;
    std::vector<FacetEntry> getTags() const;

    // Read while holding the state lock.
    const PresetList& getPresets() const noexcept { return presets; }
    const PresetList& getResults() const noexcept { return results; }
    const std::vector<std::shared_ptr<Bank>>& getBanks() const noexcept { return banks; }
    const std::set<juce::String>& getFeaturedAuthors() const noexcept { return featuredAuthors; }
    const MenuLists& getMenuLists() const noexcept { return menus; }

    const juce::File& getPresetRoot() const noexcept { return presetRoot; }

private:
    void rebuildBanks();
    /** Whether prepared was made from this list under these settings. */
    bool fitsNow (const Derived& prepared) const;
    /** Filters and sorts, updates the menu lists (all of them, or the filtered
        one), then tells of the new results once. */
    void refilter (bool rebuildAllMenus);

    PresetHost& host;
    const juce::File presetRoot;
    const PresetFavorites& favorites;
    PresetChangeSink changed;

    PresetList presets;
    PresetLibrary::PresetIndex index; // keys of presets, rebuilt with them
    std::vector<std::shared_ptr<Bank>> banks;
    PresetList results;
    std::set<juce::String> featuredAuthors;
    PresetFilters filters;
    SortOrder sortOrder;
    std::vector<FacetEntry> categoryFacet, authorFacet, tagFacet;
    MenuLists menus;
};
