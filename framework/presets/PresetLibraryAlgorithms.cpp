#include "presets/PresetLibraryAlgorithms.h"

#include "presets/VarHelpers.h"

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

    if (auto* tagArray = getVarProperty (object, "tags", {}).getArray())
        for (const auto& tag : *tagArray)
            filters.tags.add (tag.toString());

    return filters;
}

bool PresetFilters::operator== (const PresetFilters& other) const
{
    return prefix == other.prefix && includeSubfolders == other.includeSubfolders && phrase == other.phrase
           && category == other.category && author == other.author && tags == other.tags && favoritesOnly == other.favoritesOnly;
}

//==============================================================================
int compareNames (const juce::String& a, const juce::String& b)
{
    return a.compareNatural (b, false);
}

namespace
{
juce::String relativePath (const juce::File& file, const juce::File& root)
{
    // Filtering runs on every keystroke over the whole library: take the
    // plain prefix when the file lies below the root, as every listed preset
    // does, and leave the general case to JUCE.
    const auto& full = file.getFullPathName();
    const auto& rootPath = root.getFullPathName();

    if (rootPath.isNotEmpty() && full.length() > rootPath.length() + 1 && full.startsWith (rootPath)
        && full[rootPath.length()] == '/')
        return full.substring (rootPath.length() + 1);

    return file.getRelativePathFrom (root);
}
}

juce::String relativePathOf (const Preset& preset, const juce::File& root)
{
    return relativePath (preset.file, root);
}

juce::String bankNameOf (const juce::File& presetFile, const juce::File& root)
{
    const auto relative = relativePath (presetFile, root);
    return relative.containsChar ('/') ? relative.upToFirstOccurrenceOf ("/", false, false) : juce::String();
}

std::vector<std::pair<juce::String, int>> countBanks (const PresetList& presets, const juce::File& root)
{
    std::map<juce::String, int> counts { { "Factory", 0 }, { "User", 0 } };

    for (const auto& preset : presets)
    {
        auto name = bankNameOf (preset->file, root);
        ++counts[name.isEmpty() ? juce::String ("no bank") : name];
    }

    return { counts.begin(), counts.end() };
}

namespace
{
/** Texts of one preset that filtering and ordering look at, computed once per pass. */
struct PresetKeys
{
    std::shared_ptr<Preset> preset;
    juce::String name, relativePath, bank;
    bool favorite = false;
};

PresetKeys makeKeys (const std::shared_ptr<Preset>& preset, const FavoriteSet& favorites, const juce::File& root)
{
    PresetKeys keys;
    keys.preset = preset;
    keys.name = preset->getName();
    keys.relativePath = relativePathOf (*preset, root);
    keys.bank =
        keys.relativePath.containsChar ('/') ? keys.relativePath.upToFirstOccurrenceOf ("/", false, false) : juce::String();
    keys.favorite = favorites.count (preset->hash) != 0;
    return keys;
}

/** A facet list with a case-insensitive index. */
struct Facet
{
    std::vector<FacetEntry>& entries;
    std::unordered_map<juce::String, size_t> index {};

    FacetEntry* find (const juce::String& name)
    {
        const auto it = index.find (name.toLowerCase());
        return it != index.end() ? &entries[it->second] : nullptr;
    }

    void seed (const juce::String& name)
    {
        if (find (name) == nullptr)
            index.emplace (name.toLowerCase(), entries.size());

        entries.push_back ({ name, 0, 0 });
    }

    void count (const juce::String& name)
    {
        if (auto* entry = find (name))
        {
            ++entry->numPresets;
            return;
        }

        index.emplace (name.toLowerCase(), entries.size());
        entries.push_back ({ name, 1, 0 });
    }

    void match (const juce::String& name)
    {
        if (auto* entry = find (name))
            ++entry->numMatching;
    }
};

bool matchesPhrase (const Preset& preset, const PresetKeys& keys, const juce::String& phrase)
{
    const auto firstComponent = keys.relativePath.upToFirstOccurrenceOf ("/", false, false);

    if (keys.name.containsIgnoreCase (phrase) || preset.category.containsIgnoreCase (phrase)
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
    if (filters.prefix.isEmpty())
        return filters.includeSubfolders || ! keys.relativePath.containsChar ('/');

    const auto folder =
        keys.relativePath.containsChar ('/') ? keys.relativePath.upToLastOccurrenceOf ("/", true, false) : keys.relativePath;

    return filters.includeSubfolders ? folder.startsWith (target) : folder == target;
}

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

FilterOutcome filterPresets (const PresetList& presets, const PresetFilters& filters, const FavoriteSet& favorites,
                             const juce::File& root)
{
    FilterOutcome outcome;
    std::vector<const Preset*> categoryCandidates, authorCandidates;

    auto target = filters.prefix;

    while (target.endsWithChar ('/'))
        target = target.dropLastCharacters (1);

    target << "/";

    for (const auto& preset : presets)
    {
        const auto keys = makeKeys (preset, favorites, root);

        if (filters.tags.size() > 0 && ! hasAllTags (*preset, filters.tags))
            continue;

        if (filters.favoritesOnly && ! keys.favorite)
            continue;

        const bool base =
            (filters.phrase.isEmpty() || matchesPhrase (*preset, keys, filters.phrase)) && matchesFolder (keys, filters, target);
        const bool categoryPasses = filters.category.isEmpty() || filters.category.equalsIgnoreCase (preset->category);
        const bool authorPasses = filters.author.isEmpty() || filters.author.equalsIgnoreCase (preset->author);

        if (base && categoryPasses && authorPasses)
            outcome.results.push_back (preset);

        if (base && authorPasses)
            categoryCandidates.push_back (preset.get());

        if (base && categoryPasses)
            authorCandidates.push_back (preset.get());
    }

    Facet categories { outcome.categoryFacet }, authors { outcome.authorFacet }, tags { outcome.tagFacet };

    if (filters.category.isNotEmpty())
        categories.seed (filters.category);

    if (filters.author.isNotEmpty())
        authors.seed (filters.author);

    for (const auto& tag : filters.tags)
        tags.seed (tag);

    for (const auto& preset : presets)
    {
        if (preset->category.isNotEmpty())
            categories.count (preset->category);

        if (preset->author.isNotEmpty())
            authors.count (preset->author);

        for (const auto& tag : preset->tags)
            tags.count (tag);
    }

    for (const auto* preset : categoryCandidates)
        if (preset->category.isNotEmpty())
            categories.match (preset->category);

    for (const auto* preset : authorCandidates)
        if (preset->author.isNotEmpty())
            authors.match (preset->author);

    for (const auto& preset : outcome.results)
        for (const auto& tag : preset->tags)
            tags.match (tag);

    return outcome;
}

namespace
{
juce::String sortKey (const PresetKeys& keys, SortField field)
{
    switch (field)
    {
    case SortField::category:
        return keys.preset->category;
    case SortField::author:
        return keys.preset->author;
    case SortField::bank:
        return keys.bank;
    case SortField::name:
        break;
    }

    return keys.name;
}

template <typename Less>
void sortByKeys (PresetList& list, const FavoriteSet& favorites, const juce::File& root,
                 const std::function<juce::String (const PresetKeys&)>& keyOf, Less less)
{
    std::vector<std::pair<PresetKeys, juce::String>> keyed;
    keyed.reserve (list.size());

    for (const auto& preset : list)
    {
        auto keys = makeKeys (preset, favorites, root);
        auto key = keyOf (keys);
        keyed.emplace_back (std::move (keys), std::move (key));
    }

    std::sort (keyed.begin(), keyed.end(), less);

    for (size_t i = 0; i < keyed.size(); ++i)
        list[i] = keyed[i].first.preset;
}

void sortMenuPresets (PresetList& list, const FavoriteSet& favorites, const juce::File& root)
{
    sortByKeys (
        list, favorites, root, [] (const PresetKeys& k) { return k.name; },
        [] (const auto& a, const auto& b) {
            if (a.first.favorite != b.first.favorite)
                return a.first.favorite;

            return compareNames (a.second, b.second) < 0;
        });
}

template <typename Group>
void sortGroups (std::vector<Group>& groups, const juce::String& fallbackName, const std::set<juce::String>* featured = nullptr)
{
    std::sort (groups.begin(), groups.end(), [&] (const Group& a, const Group& b) {
        const bool aFallback = a.name.equalsIgnoreCase (fallbackName);
        const bool bFallback = b.name.equalsIgnoreCase (fallbackName);

        if (aFallback != bFallback)
            return bFallback;

        if (featured != nullptr)
        {
            const bool aFeatured = featured->count (a.name.toLowerCase()) != 0;
            const bool bFeatured = featured->count (b.name.toLowerCase()) != 0;

            if (aFeatured != bFeatured)
                return aFeatured;
        }

        return compareNames (a.name, b.name) < 0;
    });
}

/** Groups presets by a key matched ignoring case; each group keeps the exact
    text of the first preset that made it. */
std::vector<PresetGroup> groupBy (const PresetList& presets, const std::function<juce::String (const Preset&)>& keyOf)
{
    std::vector<PresetGroup> groups;
    std::unordered_map<juce::String, size_t> index;

    for (const auto& preset : presets)
    {
        const auto key = keyOf (*preset);
        const auto [it, inserted] = index.emplace (key.toLowerCase(), groups.size());

        if (inserted)
            groups.push_back ({ key, {} });

        groups[it->second].presets.push_back (preset);
    }

    return groups;
}

juce::String categoryOrFallback (const Preset& preset)
{
    return preset.category.isNotEmpty() ? preset.category : juce::String ("no category");
}

/** Each preset's place in the menu preset order of the whole list. Every menu
    list is a subset of the presets, so ordering by this rank gives the menu
    preset order with one expensive sort for all of them. */
using MenuRank = std::unordered_map<const Preset*, size_t>;

void sortByRank (PresetList& list, const MenuRank& rank)
{
    std::sort (list.begin(), list.end(), [&rank] (const std::shared_ptr<Preset>& a, const std::shared_ptr<Preset>& b) {
        return rank.at (a.get()) < rank.at (b.get());
    });
}

std::vector<PresetGroup> groupByCategory (const PresetList& presets, const MenuRank& rank)
{
    auto groups = groupBy (presets, categoryOrFallback);

    for (auto& group : groups)
        sortByRank (group.presets, rank);

    sortGroups (groups, "no category");
    return groups;
}

std::vector<NestedPresetGroup> nestedGroups (const PresetList& presets, const MenuRank& rank,
                                             const std::function<juce::String (const Preset&)>& keyOf)
{
    std::vector<NestedPresetGroup> nested;

    for (auto& group : groupBy (presets, keyOf))
        nested.push_back ({ group.name, groupByCategory (group.presets, rank) });

    return nested;
}
}

void sortResults (PresetList& results, const SortOrder& order, const FavoriteSet& favorites, const juce::File& root)
{
    const int direction = order.descending ? -1 : 1;

    sortByKeys (
        results, favorites, root, [&] (const PresetKeys& k) { return sortKey (k, order.field); },
        [&] (const auto& a, const auto& b) {
            if (order.favoritesFirst && a.first.favorite != b.first.favorite)
                return a.first.favorite;

            const bool aEmpty = a.second.isEmpty();
            const bool bEmpty = b.second.isEmpty();

            if (aEmpty == bEmpty)
                return direction * compareNames (a.second, b.second) < 0;

            // Empty keys end an ascending list and open a descending one.
            return order.descending ? aEmpty : bEmpty;
        });
}

MenuLists buildMenuLists (const PresetList& presets, const PresetList& results, const FavoriteSet& favorites,
                          const std::set<juce::String>& featuredAuthors, const juce::File& root)
{
    MenuLists menus;
    menus.all = presets;
    sortMenuPresets (menus.all, favorites, root);

    MenuRank rank;
    rank.reserve (menus.all.size());

    for (size_t i = 0; i < menus.all.size(); ++i)
        rank.emplace (menus.all[i].get(), i);

    for (const auto& preset : menus.all)
    {
        if (favorites.count (preset->hash) != 0)
            menus.favorites.push_back (preset);

        if (bankNameOf (preset->file, root).equalsIgnoreCase ("User"))
            menus.user.push_back (preset);
    }

    // Results normally come from the same list; any that do not are ordered apart.
    PresetList strangers;

    for (const auto& preset : results)
        (rank.count (preset.get()) != 0 ? menus.filtered : strangers).push_back (preset);

    sortByRank (menus.filtered, rank);
    sortMenuPresets (strangers, favorites, root);
    menus.filtered.insert (menus.filtered.end(), strangers.begin(), strangers.end());

    menus.byCategory = groupByCategory (presets, rank);

    menus.byBank = nestedGroups (presets, rank, [&] (const Preset& p) {
        const auto bank = bankNameOf (p.file, root);
        return bank.isNotEmpty() ? bank : juce::String ("no bank");
    });
    sortGroups (menus.byBank, "no bank");

    menus.byAuthor = nestedGroups (presets, rank,
                                   [] (const Preset& p) { return p.author.isNotEmpty() ? p.author : juce::String ("unknown"); });
    sortGroups (menus.byAuthor, "unknown", &featuredAuthors);

    return menus;
}
}
