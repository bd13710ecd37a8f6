#pragma once

#include "presets/PresetRootFiles.h"

#include <juce_graphics/juce_graphics.h>

/** What the preset browser shows about the library: banks, browse filters,
    facets and the grouped menu lists. Plain values; the manager guards them
    with the processor's state lock. */
namespace PresetLibrary
{
/** A top-level folder of the preset root ("no bank" for presets lying in the root). */
struct Bank
{
    juce::String name;
    juce::Image artwork;
    int numPresets = 0;
};

/** The browse filters of one plug-in instance. */
struct PresetFilters
{
    juce::String prefix;
    bool includeSubfolders = true;
    juce::String phrase;
    juce::String category;
    juce::String author;
    juce::StringArray tags;
    bool favoritesOnly = false;

    /** The one-line JSON text stored as "preset_filters". */
    juce::String toJson() const;

    /** Filters read from "preset_filters": each present key replaces its
        initial value; text that is no JSON object gives the initial values. */
    static PresetFilters fromJson (const juce::String& text);

    bool operator== (const PresetFilters& other) const;
};

/** One category, author or tag with its total and matching counts. */
struct FacetEntry
{
    juce::String name;
    int numPresets = 0;
    int numMatching = 0;
};

struct PresetGroup
{
    juce::String name;
    PresetList presets;
};

struct NestedPresetGroup
{
    juce::String name;
    std::vector<PresetGroup> categories;
};

enum class SortField
{
    name,
    category,
    author,
    bank
};

/** The result order chosen in the library's results header. */
struct SortOrder
{
    SortField field = SortField::name;
    bool favoritesFirst = true;
    bool descending = false;
};

/** What applyFilters computes from the preset list. */
struct FilterOutcome
{
    PresetList results;
    std::vector<FacetEntry> categoryFacet, authorFacet, tagFacet;
};

/** The seven lists of the preset drop-down menu. */
struct MenuLists
{
    PresetList all, favorites, filtered, user;
    std::vector<PresetGroup> byCategory;
    std::vector<NestedPresetGroup> byBank, byAuthor;
};
}
