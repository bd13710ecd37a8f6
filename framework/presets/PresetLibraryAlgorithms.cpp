/*
 * Filters, counts, sorts and groups presets by the keys a PresetIndex holds. filterPresets yields
 * the matching presets together with the facet counts; sortResults and sortForMenu reorder a list
 * through small records of integers; buildMenuLists puts the whole library in menu order once and
 * derives its groups from that. Nothing is kept between calls, so the index and the favourites
 * passed in must stay unchanged while a call runs. The overloads that take a root folder build an
 * index for that one call and pass it on.
 */
#include "presets/PresetLibraryAlgorithms.h"

#include "presets/VarHelpers.h"

#include <limits>

#include <map>
#include <unordered_map>

namespace PresetLibrary
{
//==============================================================================
juce::String PresetFilters::toJson() const
{
    juce::var object (new juce::DynamicObject());
    juce::Array<juce::var> tagArray;

    for (const auto& tag : tags)
        tagArray.add (tag);

    setVarProperty (object, "prefix", prefix);
    setVarProperty (object, "include_subfolders", includeSubfolders);
    setVarProperty (object, "phrase", phrase);
    setVarProperty (object, "category", category);
    setVarProperty (object, "author", author);
    setVarProperty (object, "tags", tagArray);
    setVarProperty (object, "favorites_only", favoritesOnly);
    return juce::JSON::toString (object, true, 15);
}

PresetFilters PresetFilters::fromJson (const juce::String& text)
{
    // The defaults double as fallbacks: a property missing from the text keeps its default, and
    // text that is no JSON object gives default filters altogether.
    PresetFilters filters;
    const auto object = SafeText::parseJson (text);

    if (object.getDynamicObject() == nullptr)
        return filters;

    filters.prefix = getVarProperty (object, "prefix", filters.prefix).toString();
    filters.includeSubfolders = (bool) getVarProperty (object, "include_subfolders", filters.includeSubfolders);
    filters.phrase = getVarProperty (object, "phrase", filters.phrase).toString();
    filters.category = getVarProperty (object, "category", filters.category).toString();
    filters.author = getVarProperty (object, "author", filters.author).toString();
    filters.favoritesOnly = (bool) getVarProperty (object, "favorites_only", filters.favoritesOnly);

    // Anything but an array under "tags" leaves the tag list empty.
    if (auto* tagArray = getVarProperty (object, "tags", {}).getArray())
        for (const auto& tag : *tagArray)
            filters.tags.add (tag.toString());

    return filters;
}

bool PresetFilters::operator== (const PresetFilters& other) const
{
    // Tags compare in order and with their case, so the same tags chosen in another order count as
    // different filters, although they select the same presets.
    return prefix == other.prefix && includeSubfolders == other.includeSubfolders && phrase == other.phrase
           && category == other.category && author == other.author && tags == other.tags && favoritesOnly == other.favoritesOnly;
}

namespace
{
template <typename BankNames> std::vector<std::pair<juce::String, int>> countBankNames (BankNames&& forEachBankName)
{
    // Both names start at 0 so that they are listed even when no preset lies in them. The map also
    // puts the result in name order, and its keys keep their case: "Pads" and "pads" are counted
    // apart.
    std::map<juce::String, int> counts { { "Factory", 0 }, { "User", 0 } };
    forEachBankName ([&counts] (const juce::String& name) { ++counts[name.isEmpty() ? juce::String ("no bank") : name]; });
    return { counts.begin(), counts.end() };
}
} // namespace

std::vector<std::pair<juce::String, int>> countBanks (const PresetList& presets, const juce::File& root)
{
    return countBankNames ([&] (auto&& count) {
        for (const auto& preset : presets)
            count (bankNameOf (preset->file, root));
    });
}

std::vector<std::pair<juce::String, int>> countBanks (const PresetIndex& index)
{
    // Takes the bank names the index already worked out, instead of cutting them from each path
    // again.
    return countBankNames ([&] (auto&& count) {
        for (const auto& keys : index.getEntries())
            count (keys.bank);
    });
}

namespace
{
/** A facet list with a case-insensitive index. */
struct Facet
{
    // Refers to a list inside the FilterOutcome, so filling the facet fills the outcome directly.
    // The index stores positions, not pointers, because push_back may move the entries.
    std::vector<FacetEntry>& entries;
    std::unordered_map<juce::String, size_t> index {};

    // The returned pointer is valid only until the next entry is added.
    FacetEntry* find (const juce::String& lowerName)
    {
        const auto it = index.find (lowerName);
        return it != index.end() ? &entries[it->second] : nullptr;
    }

    // Lists a chosen filter value with zero counts, so that it stays visible even when no preset
    // carries it. Must run before count(), which then finds this entry and raises it.
    void seed (const juce::String& name)
    {
        const auto lowerName = name.toLowerCase();

        if (find (lowerName) == nullptr)
            index.emplace (lowerName, entries.size());

        entries.push_back ({ name, 0, 0 });
    }

    // The first spelling met is the one shown: "Bass" followed by "bass" gives one entry "Bass"
    // with a count of 2.
    void count (const juce::String& name, const juce::String& lowerName)
    {
        if (auto* entry = find (lowerName))
        {
            ++entry->numPresets;
            return;
        }

        // The size is read before the push, which makes it the position of the entry about to be
        // added.
        index.emplace (lowerName, entries.size());
        entries.push_back ({ name, 1, 0 });
    }

    // Adds no entry for an unknown name; filterPresets counts the whole library first, so each
    // name passed here is already listed.
    void match (const juce::String& lowerName)
    {
        if (auto* entry = find (lowerName))
            ++entry->numMatching;
    }
};

/** The phrase as the index's search texts hold it, or nothing when the phrase
    holds the separator (then each text is searched on its own). */
bool matchesPhrase (const PresetKeys& keys, const juce::String& phrase, const juce::String& foldedPhrase)
{
    // Such a phrase could match across two joined texts, so it must not be looked up in
    // searchText.
    if (! phrase.containsChar (PresetIndex::searchSeparator))
        return keys.searchText.contains (foldedPhrase);

    const auto& preset = *keys.preset;
    // The same first path component that the joined text holds: the bank, or the file name for a
    // preset in the root.
    const auto firstComponent = keys.bank.isNotEmpty() ? keys.bank : preset.file.getFileName();

    if (preset.getName().containsIgnoreCase (phrase) || preset.category.containsIgnoreCase (phrase)
        || preset.subcategory.containsIgnoreCase (phrase) || preset.author.containsIgnoreCase (phrase)
        || firstComponent.containsIgnoreCase (phrase) || preset.description.containsIgnoreCase (phrase))
        return true;

    for (const auto& tag : preset.tags)
        if (tag.containsIgnoreCase (phrase))
            return true;

    return false;
}

bool matchesFolder (const PresetKeys& keys, const PresetFilters& filters, const juce::String& target)
{
    // Without a prefix, the root itself is the chosen folder: either everything below it passes,
    // or only the presets lying directly in it.
    if (filters.prefix.isEmpty())
        return filters.includeSubfolders || keys.folder.isEmpty();

    // A preset in the root lies in no folder a prefix names (the target ends in "/").
    if (keys.folder.isEmpty())
        return false;

    // With the target "Factory/", the folder "Factory/Bass/" passes only when subfolders are
    // included, and "Factory 2/" never does. Case counts here.
    return filters.includeSubfolders ? keys.folder.startsWith (target) : keys.folder == target;
}

// Each required tag must be present, whatever its case; an empty requirement is met by every
// preset.
bool hasAllTags (const Preset& preset, const juce::StringArray& required)
{
    for (const auto& tag : required)
    {
        bool found = false;

        for (const auto& own : preset.tags)
            if (own.equalsIgnoreCase (tag))
            {
                found = true;
                break;
            }

        if (! found)
            return false;
    }

    return true;
}
}

FilterOutcome filterPresets (const PresetIndex& index, const PresetFilters& filters, const FavoriteSet& favorites)
{
    FilterOutcome outcome;
    // A facet must show what choosing another of its values would give, so its own filter is left
    // out of its candidates. With category "Bass" and author "Ann" chosen, a "Lead" preset by Ann
    // is no result, yet it counts as matching under "Lead". Tags need no such list: required tags
    // add up, so the tag facet counts within the results.
    std::vector<const PresetKeys*> categoryCandidates, authorCandidates, matching;

    auto target = filters.prefix;

    // "Factory", "Factory/" and "Factory//" all become "Factory/", the form in which the index
    // holds folders.
    while (target.endsWithChar ('/'))
        target = target.dropLastCharacters (1);

    target << "/";
    const auto foldedPhrase = PresetIndex::foldForSearch (filters.phrase);
    const auto categoryLower = filters.category.toLowerCase();
    const auto authorLower = filters.author.toLowerCase();

    for (const auto& keys : index.getEntries())
    {
        const auto& preset = keys.preset;

        if (filters.tags.size() > 0 && ! hasAllTags (*preset, filters.tags))
            continue;

        // Favourites are known by hash, so every preset with the same hash passes together.
        if (filters.favoritesOnly && favorites.count (preset->hash) == 0)
            continue;

        // The part of the test that all facets share; category and author are judged separately
        // below.
        const bool base = (filters.phrase.isEmpty() || matchesPhrase (keys, filters.phrase, foldedPhrase))
                          && matchesFolder (keys, filters, target);

        if (! base)
            continue;

        const bool categoryPasses = filters.category.isEmpty() || filters.category.equalsIgnoreCase (preset->category);
        const bool authorPasses = filters.author.isEmpty() || filters.author.equalsIgnoreCase (preset->author);

        if (categoryPasses && authorPasses)
        {
            outcome.results.push_back (preset);
            matching.push_back (&keys);
        }

        // Deliberately ignores categoryPasses, as the next test ignores authorPasses.
        if (authorPasses)
            categoryCandidates.push_back (&keys);

        if (categoryPasses)
            authorCandidates.push_back (&keys);
    }

    // These three write straight into outcome, which must therefore be declared before them and
    // stay in place.
    Facet categories { outcome.categoryFacet }, authors { outcome.authorFacet }, tags { outcome.tagFacet };

    // Seeding comes before counting, which puts the chosen values at the head of their lists.
    if (filters.category.isNotEmpty())
        categories.seed (filters.category);

    if (filters.author.isNotEmpty())
        authors.seed (filters.author);

    for (const auto& tag : filters.tags)
        tags.seed (tag);

    // Counts over the whole library, whatever the filters say, so a value that matches nothing now
    // still appears, with its total and a matching count of 0.
    for (const auto& keys : index.getEntries())
    {
        const auto& preset = *keys.preset;

        if (preset.category.isNotEmpty())
            categories.count (preset.category, keys.categoryLower);

        if (preset.author.isNotEmpty())
            authors.count (preset.author, keys.authorLower);

        for (int t = 0; t < preset.tags.size(); ++t)
            tags.count (preset.tags[t], keys.tagsLower[t]);
    }

    // Candidates with an empty category are skipped, because the counting above made no entry for
    // an empty name.
    for (const auto* keys : categoryCandidates)
        if (keys->preset->category.isNotEmpty())
            categories.match (keys->categoryLower);

    for (const auto* keys : authorCandidates)
        if (keys->preset->author.isNotEmpty())
            authors.match (keys->authorLower);

    // A preset adds one to each of its tags, so the tag counts may sum to more than the number of
    // results.
    for (const auto* keys : matching)
        for (const auto& tag : keys->tagsLower)
            tags.match (tag);

    return outcome;
}

FilterOutcome filterPresets (const PresetList& presets, const PresetFilters& filters, const FavoriteSet& favorites,
                             const juce::File& root)
{
    // The index lives until this call returns; the results share ownership of the presets and do
    // not depend on it.
    return filterPresets (PresetIndex (presets, root), filters, favorites);
}

namespace
{
int rankOf (const PresetKeys& keys, SortField field)
{
    switch (field)
    {
    // Each field maps to a rank computed with the index; name is handled after the switch, which
    // also gives the function a return value on every path.
    case SortField::category:
        return keys.categoryRank;
    case SortField::author:
        return keys.authorRank;
    case SortField::bank:
        return keys.bankRank;
    case SortField::name:
        break;
    }

    return keys.nameRank;
}

/** A preset with the integers its orders compare. A preset the index does not
    hold orders after every other (it has no name rank). */
struct Ranked
{
    std::shared_ptr<Preset> preset;
    bool favorite = false;
    // Same value as an empty key, so a preset unknown to the index sorts among the presets without
    // a key.
    int rank = -1;
    // The largest int places such a preset behind all others that tie with it on the earlier
    // criteria.
    int nameOrder = std::numeric_limits<int>::max();
};

template <typename Less>
void sortRanked (PresetList& list, const PresetIndex& index, const FavoriteSet& favorites, SortField field, Less less)
{
    std::vector<Ranked> ranked;
    ranked.reserve (list.size());

    // Each preset is moved out of the list, which holds null pointers until the last loop refills
    // it. The hash and the index lookup must therefore be read before the move.
    for (auto& preset : list)
    {
        Ranked r;
        r.favorite = favorites.count (preset->hash) != 0;

        if (const auto* keys = index.find (preset.get()))
        {
            r.rank = rankOf (*keys, field);
            r.nameOrder = keys->nameOrder;
        }

        r.preset = std::move (preset);
        ranked.push_back (std::move (r));
    }

    // Stable, because presets the index does not hold all share one name order; they keep the
    // order they came in.
    std::stable_sort (ranked.begin(), ranked.end(), less);

    for (size_t i = 0; i < ranked.size(); ++i)
        list[i] = std::move (ranked[i].preset);
}

bool menuLess (const Ranked& a, const Ranked& b)
{
    // Favourites lead the menus, and both parts follow the unique name order.
    if (a.favorite != b.favorite)
        return a.favorite;

    return a.nameOrder < b.nameOrder;
}

template <typename Group>
void sortGroups (std::vector<Group>& groups, const juce::String& fallbackName, const std::set<juce::String>* featured = nullptr)
{
    // The fallback group goes last, featured groups go first when a set is given, and the rest
    // follow by name.
    std::sort (groups.begin(), groups.end(), [&] (const Group& a, const Group& b) {
        const bool aFallback = a.name.equalsIgnoreCase (fallbackName);
        const bool bFallback = b.name.equalsIgnoreCase (fallbackName);

        // True when only b is the fallback, which puts a in front of it.
        if (aFallback != bFallback)
            return bFallback;

        if (featured != nullptr)
        {
            // Names are looked up in lower case, so the set has to hold lower-case names to match.
            const bool aFeatured = featured->count (a.name.toLowerCase()) != 0;
            const bool bFeatured = featured->count (b.name.toLowerCase()) != 0;

            if (aFeatured != bFeatured)
                return aFeatured;
        }

        return compareNames (a.name, b.name) < 0;
    });
}

/** One grouping key of a preset: the text shown and its lower-case form that groups. */
struct GroupKey
{
    // References avoid copying texts for each preset. They point into the index, its presets or
    // the static fallbacks, all of which outlive the grouping.
    const juce::String& name;
    const juce::String& lower;
};

GroupKey categoryKey (const PresetKeys& k)
{
    static const juce::String fallback ("no category");
    // The fallback serves as both the shown and the grouping text, so a preset whose category
    // really reads "No Category" joins the same group as those with none.
    return k.categoryLower.isEmpty() ? GroupKey { fallback, fallback } : GroupKey { k.preset->category, k.categoryLower };
}

GroupKey bankKey (const PresetKeys& k)
{
    static const juce::String fallback ("no bank");
    return k.bankLower.isEmpty() ? GroupKey { fallback, fallback } : GroupKey { k.bank, k.bankLower };
}

GroupKey authorKey (const PresetKeys& k)
{
    static const juce::String fallback ("unknown");
    // This text must stay equal to the fallback name buildMenuLists passes to sortGroups, or the
    // group would be sorted among the named authors.
    return k.authorLower.isEmpty() ? GroupKey { fallback, fallback } : GroupKey { k.preset->author, k.authorLower };
}

/** Groups ignoring case. Each group is named by the exact text of the first
    preset of the library's own list that made it; its presets follow the
    menu order, the order of inMenuOrder. */
template <typename Group, typename KeyOf, typename Fill>
std::vector<Group> groupEntries (const std::vector<const PresetKeys*>& inListOrder,
                                 const std::vector<const PresetKeys*>& inMenuOrder, KeyOf keyOf, Fill fill)
{
    // Two passes are needed: the first walks the list order to create and name the groups, the
    // second hands out members in menu order. With "bass" listed before "Bass", the group is
    // called "bass" even if the other preset comes first in the menu.
    std::vector<Group> groups;
    std::unordered_map<juce::String, size_t> positions;
    std::vector<std::vector<const PresetKeys*>> listMembers, menuMembers;

    for (const auto* keys : inListOrder)
    {
        const auto key = keyOf (*keys);
        // emplace leaves an existing key alone; for a new one, the current number of groups is the
        // position its group is about to take.
        const auto [it, isNew] = positions.emplace (key.lower, groups.size());

        if (isNew)
        {
            groups.push_back ({ key.name, {} });
            listMembers.emplace_back();
            menuMembers.emplace_back();
        }

        // Kept beside the menu order so that a nested grouping can name its categories by list
        // order too.
        listMembers[it->second].push_back (keys);
    }

    // Both inputs must hold the same presets: at() throws for a key that the first pass did not
    // see.
    for (const auto* keys : inMenuOrder)
        menuMembers[positions.at (keyOf (*keys).lower)].push_back (keys);

    for (size_t i = 0; i < groups.size(); ++i)
        fill (groups[i], listMembers[i], menuMembers[i]);

    return groups;
}

std::vector<PresetGroup> categoryGroups (const std::vector<const PresetKeys*>& inListOrder,
                                         const std::vector<const PresetKeys*>& inMenuOrder)
{
    auto groups = groupEntries<PresetGroup> (inListOrder, inMenuOrder, categoryKey,
                                             [] (PresetGroup& group, const auto&, const auto& members) {
                                                 group.presets.reserve (members.size());

                                                 for (const auto* keys : members)
                                                     group.presets.push_back (keys->preset);
                                             });
    // Only the fallback and the names decide here; featured authors do not affect categories.
    sortGroups (groups, "no category");
    return groups;
}

template <typename KeyOf>
std::vector<NestedPresetGroup> nestedGroups (const std::vector<const PresetKeys*>& inListOrder,
                                             const std::vector<const PresetKeys*>& inMenuOrder, KeyOf keyOf)
{
    return groupEntries<NestedPresetGroup> (inListOrder, inMenuOrder, keyOf,
                                            [] (NestedPresetGroup& group, const auto& listMembers, const auto& menuMembers) {
                                                // Groups the members of this one bank or author
                                                // again by category. The outer groups stay in order
                                                // of first appearance until the caller sorts them.
                                                group.categories = categoryGroups (listMembers, menuMembers);
                                            });
}
}

void sortResults (PresetList& results, const PresetIndex& index, const SortOrder& order, const FavoriteSet& favorites)
{
    sortRanked (results, index, favorites, order.field, [&order] (const Ranked& a, const Ranked& b) {
        if (order.favoritesFirst && a.favorite != b.favorite)
            return a.favorite;

        // A negative rank marks an empty key.
        const bool aEmpty = a.rank < 0;
        const bool bEmpty = b.rank < 0;

        // Empty keys end an ascending list and open a descending one.
        if (aEmpty != bEmpty)
            return order.descending ? aEmpty : bEmpty;

        // Ranks follow compareNames, so keys that differ only in case are equal here and fall
        // through to the name order.
        if (a.rank != b.rank)
            return order.descending ? a.rank > b.rank : a.rank < b.rank;

        // Within one key, by name: a list sorted by bank reads alphabetically
        // inside each bank, in either direction.
        return a.nameOrder < b.nameOrder;
    });
}

void sortResults (PresetList& results, const SortOrder& order, const FavoriteSet& favorites, const juce::File& root)
{
    // Indexes just the results. The ranks then differ from those of the whole library, but their
    // relative order is the same.
    sortResults (results, PresetIndex (results, root), order, favorites);
}

void sortForMenu (PresetList& list, const PresetIndex& index, const FavoriteSet& favorites)
{
    // The field only fills a rank that menuLess does not look at.
    sortRanked (list, index, favorites, SortField::name, menuLess);
}

MenuLists buildMenuLists (const PresetIndex& index, const PresetList& results, const FavoriteSet& favorites,
                          const std::set<juce::String>& featuredAuthors)
{
    MenuLists menus;
    // These pointers lead into the index's entries, which must not change until the groups are
    // built.
    std::vector<const PresetKeys*> inListOrder, inMenuOrder;
    std::vector<Ranked> ranked;
    inListOrder.reserve (index.getEntries().size());

    for (const auto& keys : index.getEntries())
    {
        // Both vectors grow together, so one position names the same preset in inListOrder and
        // ranked.
        inListOrder.push_back (&keys);
        ranked.push_back ({ keys.preset, favorites.count (keys.preset->hash) != 0, -1, keys.nameOrder });
    }

    std::vector<size_t> order (ranked.size());

    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;

    // Sorts positions so that both vectors can be read in menu order. A plain sort is enough,
    // since no two entries share a name order.
    std::sort (order.begin(), order.end(), [&ranked] (size_t a, size_t b) { return menuLess (ranked[a], ranked[b]); });
    inMenuOrder.reserve (order.size());
    menus.all.reserve (order.size());

    // The favourites and user lists are picked while walking in menu order and so need no sorting
    // of their own.
    for (const auto i : order)
    {
        inMenuOrder.push_back (inListOrder[i]);
        menus.all.push_back (ranked[i].preset);

        if (ranked[i].favorite)
            menus.favorites.push_back (ranked[i].preset);

        // Compares the lower-case form, so a folder named "User" or "USER" counts as well.
        if (inListOrder[i]->bankLower == "user")
            menus.user.push_back (ranked[i].preset);
    }

    // Works on a copy, which leaves the caller's results in the order the user chose.
    menus.filtered = results;
    sortForMenu (menus.filtered, index, favorites);

    menus.byCategory = categoryGroups (inListOrder, inMenuOrder);
    menus.byBank = nestedGroups (inListOrder, inMenuOrder, bankKey);
    sortGroups (menus.byBank, "no bank");
    menus.byAuthor = nestedGroups (inListOrder, inMenuOrder, authorKey);
    // Only the author groups take the featured set; inside each author, the categories keep their
    // usual order.
    sortGroups (menus.byAuthor, "unknown", &featuredAuthors);
    return menus;
}

MenuLists buildMenuLists (const PresetList& presets, const PresetList& results, const FavoriteSet& favorites,
                          const std::set<juce::String>& featuredAuthors, const juce::File& root)
{
    // Ranks and search texts are computed anew here; a caller that already holds an index of the
    // same list saves that work with the other overload.
    return buildMenuLists (PresetIndex (presets, root), results, favorites, featuredAuthors);
}
}
