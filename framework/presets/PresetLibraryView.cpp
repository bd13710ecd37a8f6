/*
 * Keeps one list of presets together with its index and derives the rest from them: banks,
 * filtered and sorted results, facets and menu lists. A new list arrives through replacePresets
 * and becomes visible in the derived data only once rebuild runs, either with data that derive
 * prepared beforehand or from scratch. Changes to the filters pass through refilter, while a
 * change of order alone only sorts again. Methods nest their locking freely, which relies on the
 * state lock being re-entrant, and they report changes through the sink while still holding it.
 */
#include "presets/PresetLibraryView.h"

#include "presets/PresetFavorites.h"
#include "presets/PresetHost.h"
#include "presets/PresetLibraryAlgorithms.h"

// The host and the favourites are kept by reference, so both must outlive this object.
PresetLibraryView::PresetLibraryView (PresetHost& owner, juce::File root, const PresetFavorites& favoriteSet,
                                      PresetChangeSink sink)
    : host (owner), presetRoot (std::move (root)), favorites (favoriteSet), changed (std::move (sink))
{
}

void PresetLibraryView::replacePresets (PresetList newPresets)
{
    // The keys are made before the lock is taken, so the work per preset does not hold up other
    // users of the state. They must also be made before the list is moved away on the next line.
    auto keys = PresetLibrary::PresetIndex (newPresets, presetRoot);
    replacePresets (std::move (newPresets), std::move (keys));
}

void PresetLibraryView::replacePresets (PresetList newPresets, PresetLibrary::PresetIndex keys)
{
    // List and index change under one lock, so no reader that holds it can pair new presets with
    // old keys. Banks, results and menus still describe the former list until rebuild runs.
    const juce::ScopedLock lock (host.getStateLock());
    presets = std::move (newPresets);
    index = std::move (keys);
}

PresetLibraryView::Settings PresetLibraryView::getSettings() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return { filters, sortOrder, favorites.getAll(), {} };
}

PresetLibraryView::Derived PresetLibraryView::derive (const PresetList& presets, const PresetLibrary::PresetIndex& keys,
                                                      Settings settings, const juce::File& root)
{
    Derived derived;
    derived.presets = presets;
    settings.featuredAuthors = PresetRootFiles::readFeaturedAuthors (root);
    // The steps depend on each other: filtering gives results in index order, sorting puts them
    // into the chosen order, and the menu lists are then built from those sorted results. The
    // settings are read by each step, so they are moved into the result last.
    derived.outcome = PresetLibrary::filterPresets (keys, settings.filters, settings.favorites);
    PresetLibrary::sortResults (derived.outcome.results, keys, settings.sortOrder, settings.favorites);
    derived.menus = PresetLibrary::buildMenuLists (keys, derived.outcome.results, settings.favorites, settings.featuredAuthors);
    derived.settings = std::move (settings);
    return derived;
}

bool PresetLibraryView::fitsNow (const Derived& prepared) const
{
    // The featured authors are not compared, since the view takes them over from the prepared
    // data. If the user reverses the sort order while a list is being prepared, descending differs
    // and the prepared data is rejected.
    const auto& order = prepared.settings.sortOrder;
    return prepared.presets == presets && prepared.settings.filters == filters && order.field == sortOrder.field
           && order.favoritesFirst == sortOrder.favoritesFirst && order.descending == sortOrder.descending
           && prepared.settings.favorites == favorites.getAll();
}

void PresetLibraryView::rebuild (Derived prepared)
{
    // Held from the check to the last assignment, so filters, order and list cannot change between
    // being compared and being replaced.
    const juce::ScopedLock lock (host.getStateLock());

    if (! fitsNow (prepared))
    {
        rebuild();
        return;
    }

    rebuildBanks();
    changed (PresetChange::banks);
    changed (PresetChange::presets);

    featuredAuthors = std::move (prepared.settings.featuredAuthors);
    changed (PresetChange::featuredPresets);

    results = std::move (prepared.outcome.results);
    categoryFacet = std::move (prepared.outcome.categoryFacet);
    authorFacet = std::move (prepared.outcome.authorFacet);
    tagFacet = std::move (prepared.outcome.tagFacet);
    // Member-wise, as in updateMenuLists: the lists keep their identity.
    menus = std::move (prepared.menus);
    changed (PresetChange::filteredPresets);
}

void PresetLibraryView::rebuild()
{
    const juce::ScopedLock lock (host.getStateLock());
    rebuildBanks();
    changed (PresetChange::banks);
    changed (PresetChange::presets);

    featuredAuthors = PresetRootFiles::readFeaturedAuthors (presetRoot);
    changed (PresetChange::featuredPresets);

    refilter (true);
}

void PresetLibraryView::rebuildBanks()
{
    // Each rebuild makes new Bank objects. One handed out earlier by getSelectedBank stays alive
    // through its shared pointer but no longer follows the library.
    banks.clear();

    // From the keys: a new list's keys are made on the scanning thread.
    for (const auto& [name, count] : PresetLibrary::countBanks (index))
    {
        auto bank = std::make_shared<Bank>();
        bank->name = name;
        bank->numPresets = count;

        if (! name.equalsIgnoreCase ("Factory") && ! name.equalsIgnoreCase ("User"))
        {
            // The PNG is tried first; the JPEG is read only when the PNG gave no valid image. With
            // neither, the bank keeps its default, invalid image.
            for (const auto* artworkName : { "artwork.png", "artwork.jpg" })
            {
                const auto artworkFile = presetRoot.getChildFile (name).getChildFile (artworkName);
                const auto bytes = SafeFileAccess::readRegularFileBytes (artworkFile, PresetFileAccess::maxSideFileBytes);

                if (bytes)
                    bank->artwork = juce::ImageFileFormat::loadFrom (bytes->getData(), bytes->getSize());

                if (bank->artwork.isValid())
                    break;
            }
        }

        banks.push_back (std::move (bank));
    }
}

void PresetLibraryView::applyFilters()
{
    refilter (false);
}

void PresetLibraryView::refilter (bool rebuildAllMenus)
{
    const juce::ScopedLock lock (host.getStateLock());
    // Filtering runs over the index rather than the list, so the index must belong to the current
    // presets.
    auto outcome = PresetLibrary::filterPresets (index, filters, favorites.getAll());

    results = std::move (outcome.results);
    categoryFacet = std::move (outcome.categoryFacet);
    authorFacet = std::move (outcome.authorFacet);
    tagFacet = std::move (outcome.tagFacet);
    PresetLibrary::sortResults (results, index, sortOrder, favorites.getAll());

    // Only the filtered menu list follows the filters; the others change with
    // the presets or the favourites alone.
    if (rebuildAllMenus)
        updateMenuLists();
    else
    {
        // The menu has its own order, so it sorts a copy. Results ordered by author, for example,
        // still appear in the menu with favourites first and then by name.
        menus.filtered = results;
        PresetLibrary::sortForMenu (menus.filtered, index, favorites.getAll());
    }

    changed (PresetChange::filteredPresets);
}

void PresetLibraryView::sortResults()
{
    // The filtered menu list needs no update here, because its order does not depend on the chosen
    // result order.
    const juce::ScopedLock lock (host.getStateLock());
    PresetLibrary::sortResults (results, index, sortOrder, favorites.getAll());
    changed (PresetChange::filteredPresets);
}

void PresetLibraryView::updateMenuLists()
{
    const juce::ScopedLock lock (host.getStateLock());

    // Member-wise assignment: the browser may point at the lists, so each list
    // keeps its identity and only its content is replaced.
    menus = PresetLibrary::buildMenuLists (index, results, favorites.getAll(), featuredAuthors);
}

juce::String PresetLibraryView::getBankName (const juce::File& presetFile) const
{
    return PresetLibrary::bankNameOf (presetFile, presetRoot);
}

std::shared_ptr<PresetLibraryView::Bank> PresetLibraryView::getSelectedBank() const
{
    const juce::ScopedLock lock (host.getStateLock());
    // Only the part before the first slash counts: "Bass/Deep" gives "Bass", and a prefix without
    // a slash is used whole. An empty prefix selects no bank.
    const auto name = filters.prefix.upToFirstOccurrenceOf ("/", false, false);

    if (name.isEmpty())
        return nullptr;

    for (const auto& bank : banks)
        if (bank->name.equalsIgnoreCase (name))
            return bank;

    return nullptr;
}

PresetLibraryView::PresetFilters PresetLibraryView::getFilters() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return filters;
}

void PresetLibraryView::setFilters (const PresetFilters& newFilters)
{
    const juce::ScopedLock lock (host.getStateLock());
    // The new filters are applied but not stored; saveFilters has to be called for them to reach
    // the instance properties.
    filters = newFilters;
    applyFilters();
}

void PresetLibraryView::saveFilters()
{
    const juce::ScopedLock lock (host.getStateLock());
    host.getInstanceProperties().setValue ("preset_filters", filters.toJson());
}

void PresetLibraryView::clearFilters()
{
    const juce::ScopedLock lock (host.getStateLock());
    filters.includeSubfolders = true;
    filters.category = {};
    filters.author = {};
    filters.tags.clear();
    filters.favoritesOnly = false;
    // Saved before being applied, so the stored text already matches when listeners hear of the
    // new results.
    saveFilters();
    applyFilters();
}

void PresetLibraryView::restoreFiltersFromProperties()
{
    const juce::ScopedLock lock (host.getStateLock());

    if (! host.getInstanceProperties().containsKey ("preset_filters"))
        return;

    filters = PresetFilters::fromJson (host.getInstanceProperties().getValue ("preset_filters"));

    // The lookup reads the filters just assigned and the current banks, so the banks must be built
    // before this runs: with none, any restored prefix is dropped. The stored text itself is left
    // as it was.
    if (getSelectedBank() == nullptr)
        filters.prefix = {};

    applyFilters();
}

PresetLibraryView::SortOrder PresetLibraryView::getSortOrder() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return sortOrder;
}

void PresetLibraryView::setSortOrder (const SortOrder& order)
{
    const juce::ScopedLock lock (host.getStateLock());
    sortOrder = order;
    sortResults();
}

std::vector<PresetLibraryView::FacetEntry> PresetLibraryView::getCategories (bool addGeneric) const
{
    const juce::ScopedLock lock (host.getStateLock());
    // A copy, so the added entry stays out of the stored facet.
    auto entries = categoryFacet;

    // The comparison ignores case, so an existing "generic" prevents a second entry. An added one
    // goes to the end with both counts at zero.
    if (addGeneric && std::none_of (entries.begin(), entries.end(), [] (const FacetEntry& e) {
            return e.name.equalsIgnoreCase ("Generic");
        }))
        entries.push_back ({ "Generic", 0, 0 });

    return entries;
}

std::vector<PresetLibraryView::FacetEntry> PresetLibraryView::getAuthors() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return authorFacet;
}

std::vector<PresetLibraryView::FacetEntry> PresetLibraryView::getTags() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return tagFacet;
}
