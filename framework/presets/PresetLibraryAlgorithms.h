#pragma once

#include "presets/PresetIndex.h"
#include "presets/PresetLibraryTypes.h"

/** The filtering, counting and ordering behind the preset browser. Pure
    functions of their inputs; the caller holds whatever lock guards them. */
namespace PresetLibrary
{
/** Bank names and their preset counts: "Factory" and "User" always, "no bank"
    for presets lying in root. Ordered by name (case-sensitive). */
std::vector<std::pair<juce::String, int>> countBanks (const PresetList& presets, const juce::File& root);
/** The same from the keys, whose bank names are made already: no path work per preset. */
std::vector<std::pair<juce::String, int>> countBanks (const PresetIndex& index);

/** The presets of the index passing every filter, in the index's order, and
    the three facet lists. The results are not sorted. */
FilterOutcome filterPresets (const PresetIndex& index, const PresetFilters& filters, const FavoriteSet& favorites);
/** The same for a list without an index (builds one). */
FilterOutcome filterPresets (const PresetList& presets, const PresetFilters& filters, const FavoriteSet& favorites,
                             const juce::File& root);

/** Sorts results into the chosen result order; presets of one key by name.
    Results the index does not hold end the list in their own order. */
void sortResults (PresetList& results, const PresetIndex& index, const SortOrder& order, const FavoriteSet& favorites);
/** The same for results without an index (builds one). */
void sortResults (PresetList& results, const SortOrder& order, const FavoriteSet& favorites, const juce::File& root);

/** Sorts a list into the menu preset order: favourites, then names. */
void sortForMenu (PresetList& list, const PresetIndex& index, const FavoriteSet& favorites);

/** Builds the seven menu lists in their fixed orders from the index of every preset. */
MenuLists buildMenuLists (const PresetIndex& index, const PresetList& results, const FavoriteSet& favorites,
                          const std::set<juce::String>& featuredAuthors);
/** The same for a list without an index (builds one). */
MenuLists buildMenuLists (const PresetList& presets, const PresetList& results, const FavoriteSet& favorites,
                          const std::set<juce::String>& featuredAuthors, const juce::File& root);
}
