// The preset manager's operations on the live preset state and on the library
// view: current preset, A/B slots, navigation, default preset, favourites,
// banks, filters, facets, menu lists and ordering.
#include "presets/OrvanePresetManager.h"

#include "presets/PresetHost.h"
#include "presets/PresetLibraryAlgorithms.h"
#include "presets/VarHelpers.h"

//==============================================================================
bool OrvanePresetManager::setCurrentPreset (std::shared_ptr<Preset> preset, bool storeAuthor, bool skipExcluded)
{
    // Callers such as loadAdjacentPreset() already hold this lock; it is re-entrant, so taking it
    // again on the same thread does not block.
    const juce::ScopedLock lock (host.getStateLock());

    // The file is read again before anything changes: one that was rewritten as
    // something invalid or as another product's preset leaves everything as it was.
    if (preset != nullptr && preset->file.exists() && ! preset->applyTo (host, skipExcluded, presetValidator.get()))
        return false;

    // Reached with null, with a preset that was just applied, or with one whose file does not
    // exist. The last becomes current while the host's state stays as it was.
    currentPreset = preset;

    // Walking with previous and next asks for the author to be stored; loadPresetById() does not.
    if (preset != nullptr && storeAuthor)
        host.getInstanceProperties().setValue ("last_loaded_preset_author", preset->author);

    notify (&Listener::currentPresetChanged);

    // Cleared after the preset has been applied, so a mark set while its values went in is removed
    // as well. The exchange tells listeners only when the mark was really set.
    if (presetModified.exchange (false))
        notify (&Listener::presetModifiedChanged);

    // Captured after the preset was applied, so the active slot holds the new state. The other
    // slot keeps its own, which is why the two no longer count as identical.
    slotStates[activeSlot] = host.getStateAsVar();
    slotsIdentical = false;
    notify (&Listener::slotsChanged);
    randomised = false;
    return true;
}

void OrvanePresetManager::resetSlots()
{
    const juce::ScopedLock lock (host.getStateLock());
    // Read once and stored twice, so both slots start from exactly the same state. activeSlot is
    // left alone.
    const auto state = host.getStateAsVar();
    slotStates[0] = state;
    slotStates[1] = state;
    slotsIdentical = true;
    notify (&Listener::slotsChanged);
}

void OrvanePresetManager::selectSlot (int slot)
{
    const juce::ScopedLock lock (host.getStateLock());

    // The number is only compared with the active slot, not used as an index: with slot 0 active,
    // any other value switches to slot 1.
    if (slot == activeSlot)
        return;

    // The live state has to be stored before activeSlot changes, otherwise edits made in the slot
    // being left would be lost.
    slotStates[activeSlot] = host.getStateAsVar();
    activeSlot = activeSlot == 0 ? 1 : 0;

    // A void slot has no state to load, and while slotsIdentical is set the host keeps what it
    // has. In both cases the switch changes only activeSlot.
    if (! slotStates[activeSlot].isVoid() && ! slotsIdentical.load())
        host.setStateFromVar (slotStates[activeSlot], true, false);

    notify (&Listener::slotsChanged);
}

void OrvanePresetManager::copySlot()
{
    const juce::ScopedLock lock (host.getStateLock());
    // Takes the host's live state, not the stored slot, so edits made since the slot was last
    // captured are copied too.
    const auto state = host.getStateAsVar();
    slotStates[activeSlot] = state;
    slotStates[activeSlot == 0 ? 1 : 0] = state;
    slotsIdentical = true;
    notify (&Listener::slotsChanged);
}

// Turns the address of a list into a kind and names, because adoptMenuLists() replaces the group
// lists and a stored pointer into them would dangle. The "Bass" list of bank "Factory", for
// example, is kept as bank, "Factory", "Bass".
void OrvanePresetManager::setNavigationList (const PresetList* list)
{
    using Kind = NavigationTarget::Kind;
    const juce::ScopedLock lock (host.getStateLock());
    // Stays default-constructed when list is null or is none of the manager's own lists, such as a
    // copy of one.
    NavigationTarget target;

    if (list == &menuAll)            target.kind = Kind::all;
    else if (list == &menuFavorites) target.kind = Kind::favorites;
    else if (list == &menuFiltered)  target.kind = Kind::filtered;
    else if (list == &menuUser)      target.kind = Kind::user;
    else if (list != nullptr)
    {
        for (const auto& group : menuByCategory)
            if (&group.presets == list)
                target = { Kind::category, group.name, {} };

        for (auto [kind, nested] : { std::pair { Kind::bank, &menuByBank }, std::pair { Kind::author, &menuByAuthor } })
            for (const auto& group : *nested)
                for (const auto& category : group.categories)
                    if (&category.presets == list)
                        target = { kind, group.name, category.name };
    }

    navigationTarget = target;
    notify (&Listener::navigationListChanged);
}

// Looks the stored names up in the present menus. A returned group list is valid only until the
// next adoptMenuLists(), so a caller that keeps using it must hold the state lock or copy the
// list.
const PresetList* OrvanePresetManager::getNavigationList() const
{
    using Kind = NavigationTarget::Kind;
    const juce::ScopedLock lock (host.getStateLock());
    const auto& target = navigationTarget;

    const auto findNested = [&target, this] (const std::vector<NestedPresetGroup>& groups) -> const PresetList*
    {
        for (const auto& group : groups)
            if (group.name.equalsIgnoreCase (target.group))
                for (const auto& category : group.categories)
                    if (category.name.equalsIgnoreCase (target.category))
                        return &category.presets;

        // Also reached when the group still exists but no longer has the category.
        return &menuAll;
    };

    switch (target.kind)
    {
        case Kind::none:      return nullptr;
        case Kind::all:       return &menuAll;
        case Kind::favorites: return &menuFavorites;
        case Kind::filtered:  return &menuFiltered;
        case Kind::user:      return &menuUser;
        case Kind::bank:      return findNested (menuByBank);
        case Kind::author:    return findNested (menuByAuthor);
        case Kind::category:
            for (const auto& group : menuByCategory)
                if (group.name.equalsIgnoreCase (target.group))
                    return &group.presets;

            return &menuAll;
    }

    return nullptr;
}

namespace
{
    /** The preset previous/next should make current, or null for none. */
    std::shared_ptr<Preset> adjacentPreset (const PresetList& list, const std::shared_ptr<Preset>& current, bool previous, bool wrap)
    {
        // Compares pointers, not paths, so the current preset must be the very object in the list;
        // setPresets() re-points currentPreset to keep that true. The list must not be empty,
        // which loadNeighbourPreset() checks first.
        const auto it = std::find (list.begin(), list.end(), current);

        // A current preset outside this list, for instance after switching to another menu, leads
        // to the first entry in both directions.
        if (it == list.end())
            return list.front();

        // With the list A, B, C and A current, previous gives C when wrapping and null when not. A
        // list of one entry with wrapping gives the current preset itself, which is then set
        // again.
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

void OrvanePresetManager::loadPreviousPreset (const PresetList& list, bool wrap)
{
    loadNeighbourPreset (list, true, wrap);
}

void OrvanePresetManager::loadNextPreset (const PresetList& list, bool wrap)
{
    loadNeighbourPreset (list, false, wrap);
}

void OrvanePresetManager::loadNeighbourPreset (const PresetList& list, bool previous, bool wrap)
{
    const juce::ScopedLock lock (host.getStateLock());

    // With nothing current there is no neighbour: start the walk at the first preset.
    if (currentPreset == nullptr || list.empty())
    {
        // The start comes from menuAll, not from the list passed in, which may be empty, as the
        // favourites can be. With no presets at all nothing happens.
        if (menuAll.empty())
            return;

        setCurrentPreset (menuAll.front(), true, true);
        // Moves the navigation to the full list as well, so that the next step continues from the
        // preset just loaded.
        setNavigationList (&menuAll);
        return;
    }

    // Null means the end of the list was reached without wrapping; the current preset then stays.
    if (auto target = adjacentPreset (list, currentPreset, previous, wrap))
        setCurrentPreset (std::move (target), true, true);
}

void OrvanePresetManager::loadAdjacentPreset (bool previous)
{
    const juce::ScopedLock lock (host.getStateLock());

    // Makes sure the dereference below has a list: an unset target becomes the full menu, and a
    // group that has gone falls back to it.
    if (getNavigationList() == nullptr)
        setNavigationList (&menuAll);

    // A copy: making a preset current never rebuilds the lists, but the walk
    // should not depend on that.
    const auto list = *getNavigationList();

    if (previous)
        loadPreviousPreset (list, true);
    else
        loadNextPreset (list, true);
}

juce::String OrvanePresetManager::getCurrentPresetName() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return restoredPresetName.isNotEmpty() ? restoredPresetName : juce::String ("no preset selected");
}

bool OrvanePresetManager::saveAsDefaultPreset (const juce::var& state, const juce::var& midiMappings)
{
    const auto folder = presetRoot.getChildFile (".default");
    const auto target = folder.getChildFile ("default.orv");
    const auto id = getVarProperty (state, "plugin_id", {});

    if (state.getDynamicObject() == nullptr || id.isVoid())
        return false;

    // Built in memory under its final path, so the validator can judge it before a folder or file
    // is created.
    auto preset = Preset::create (target, id.toString(), {}, {}, {}, {}, {}, {}, state, *hasher, true);

    if (! presetValidator->isValid (*preset))
        return false;

    // createDirectory() succeeds when the folder already exists; a plain file of that name is
    // refused explicitly and left in place.
    if (folder.existsAsFile() || ! folder.createDirectory().wasOk())
        return false;

    if (! preset->save (state, midiMappings))
        return false;

    const juce::ScopedLock lock (host.getStateLock());

    // Only now that the new default is safely on disk do the others go.
    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false, "*"))
        if (entry != target)
            entry.deleteRecursively (false);

    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, ".*"))
        if (entry != target)
            entry.deleteRecursively (false);

    defaultPreset = std::move (preset);
    return true;
}

juce::String OrvanePresetManager::getPresetListJson() const
{
    // Held for the whole loop, so that all the ids refer to one and the same list.
    const juce::ScopedLock lock (host.getStateLock());
    juce::Array<juce::var> list;

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& preset = *presets[i];
        juce::var object (new juce::DynamicObject());
        juce::Array<juce::var> tagArray;

        for (const auto& tag : preset.tags)
            tagArray.add (tag);

        setVarProperty (object, "id", juce::String ((juce::int64) i));
        setVarProperty (object, "name", preset.getName());
        setVarProperty (object, "author", preset.author);
        setVarProperty (object, "category", preset.category);
        setVarProperty (object, "tags", tagArray);
        list.add (object);
    }

    return juce::JSON::toString (list, false);
}

bool OrvanePresetManager::loadPresetById (const juce::String& id)
{
    // Only a whole decimal index names a preset: "1x", " 1" or "" name none, so a
    // malformed request never loads the first preset by accident.
    if (id.isEmpty() || id.length() > 18 || ! id.containsOnly ("0123456789"))
        return false;

    // Leading zeros are accepted, so "007" means index 7.
    const auto index = id.getLargeIntValue();
    const juce::ScopedLock lock (host.getStateLock());

    if (index < 0 || index >= (juce::int64) presets.size())
        return false;

    return setCurrentPreset (presets[(size_t) index], false, true);
}

void OrvanePresetManager::toggleFavorite (const juce::String& hash)
{
    {
        const juce::ScopedLock lock (host.getStateLock());

        // erase() returns how many entries it removed, so one call both tests and toggles.
        // favoritesAdded and favoritesRemoved never share a hash and record the last toggle: a new
        // hash toggled twice is first in favoritesAdded, then only in favoritesRemoved.
        if (favorites.erase (hash) != 0)
        {
            favoritesRemoved.insert (hash);
            favoritesAdded.erase (hash);
        }
        else
        {
            favorites.insert (hash);
            favoritesAdded.insert (hash);
            favoritesRemoved.erase (hash);
        }
    }

    // The lock taken above is already released, so listeners are not called under it.
    notify (&Listener::presetsChanged);
    // Only the menus follow the new set. results stays as last filtered, even with favoritesOnly
    // set, until applyFilters() runs.
    updateMenuLists();
}

bool OrvanePresetManager::isFavorite (const juce::String& hash) const
{
    const juce::ScopedLock lock (host.getStateLock());
    return favorites.count (hash) != 0;
}

//==============================================================================
juce::String OrvanePresetManager::getBankName (const juce::File& presetFile) const
{
    return PresetLibrary::bankNameOf (presetFile, presetRoot);
}

void OrvanePresetManager::setPresets (PresetList newPresets)
{
    const juce::ScopedLock lock (host.getStateLock());
    presets = std::move (newPresets);

    // The current preset is carried over to the new list by path, without
    // reading its file again: applying it would overwrite unsaved edits.
    if (currentPreset != nullptr)
    {
        // When no path in the new list matches, currentPreset keeps the old object. It is then
        // outside the list, and a walk restarts at the first entry.
        const auto currentPath = currentPreset->file.getFullPathName();

        for (const auto& preset : presets)
        {
            // Ignores case when comparing paths, and skips the object that is already current, so
            // listeners hear of a change only when the pointer really changes.
            if (preset != currentPreset && preset->file.getFullPathName().equalsIgnoreCase (currentPath))
            {
                currentPreset = preset;
                notify (&Listener::currentPresetChanged);
                break;
            }
        }
    }

    // Banks are made anew for each list; a shared_ptr obtained earlier from getSelectedBank()
    // stays valid but describes the old list.
    banks.clear();

    for (const auto& [name, count] : PresetLibrary::countBanks (presets, presetRoot))
    {
        auto bank = std::make_shared<Bank>();
        bank->name = name;
        bank->numPresets = count;

        if (! name.equalsIgnoreCase ("Factory") && ! name.equalsIgnoreCase ("User"))
        {
            // Tried in this order: an artwork.png that is missing or cannot be decoded leaves the
            // image invalid, and artwork.jpg gets its turn. With neither, the bank is still added,
            // without artwork.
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

    notify (&Listener::banksChanged);
    notify (&Listener::presetsChanged);

    // Read before applyFilters(), whose last step builds the menus from featuredAuthors.
    featuredAuthors = PresetRootFiles::readFeaturedAuthors (presetRoot);
    notify (&Listener::featuredPresetsChanged);

    applyFilters();
}

void OrvanePresetManager::applyFilters()
{
    const juce::ScopedLock lock (host.getStateLock());
    // The facets come from the same pass as the results, so both reflect the same filters and
    // favourites.
    auto outcome = PresetLibrary::filterPresets (presets, filters, favorites, presetRoot);

    results = std::move (outcome.results);
    categoryFacet = std::move (outcome.categoryFacet);
    authorFacet = std::move (outcome.authorFacet);
    tagFacet = std::move (outcome.tagFacet);

    // Sorting comes before the menus, so that buildMenuLists() is given the results in their final
    // order.
    sortResults();
    notify (&Listener::filteredPresetsChanged);
    updateMenuLists();
}

// Reorders results in place and rebuilds no menu; a caller that wants the menus to follow calls
// updateMenuLists() afterwards, as applyFilters() does.
void OrvanePresetManager::sortResults()
{
    const juce::ScopedLock lock (host.getStateLock());
    PresetLibrary::sortResults (results, { sortField, favoritesFirst, sortDescending }, favorites, presetRoot);
    notify (&Listener::filteredPresetsChanged);
}

void OrvanePresetManager::updateMenuLists()
{
    const juce::ScopedLock lock (host.getStateLock());
    adoptMenuLists (PresetLibrary::buildMenuLists (presets, results, favorites, featuredAuthors, presetRoot));
}

void OrvanePresetManager::adoptMenuLists (PresetLibrary::MenuLists menus)
{
    // The flat lists keep their identity (the browser may point at them); their
    // content is replaced.
    menuAll = std::move (menus.all);
    menuFavorites = std::move (menus.favorites);
    menuFiltered = std::move (menus.filtered);
    menuUser = std::move (menus.user);
    // Unlike the flat lists, the groups are replaced together with the lists inside them, so
    // pointers to those end here. navigationTarget survives because it holds names. The caller
    // must hold the state lock.
    menuByCategory = std::move (menus.byCategory);
    menuByBank = std::move (menus.byBank);
    menuByAuthor = std::move (menus.byAuthor);
}

std::shared_ptr<OrvanePresetManager::Bank> OrvanePresetManager::getSelectedBank() const
{
    const juce::ScopedLock lock (host.getStateLock());
    // Takes the first folder of the prefix: "Factory/Bass" and "Factory" both give "Factory". An
    // empty prefix selects no bank.
    const auto name = filters.prefix.upToFirstOccurrenceOf ("/", false, false);

    if (name.isEmpty())
        return nullptr;

    for (const auto& bank : banks)
        if (bank->name.equalsIgnoreCase (name))
            return bank;

    return nullptr;
}

OrvanePresetManager::PresetFilters OrvanePresetManager::getFilters() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return filters;
}

std::vector<OrvanePresetManager::FacetEntry> OrvanePresetManager::getCategories (bool addGeneric) const
{
    const juce::ScopedLock lock (host.getStateLock());
    // A copy, so the "Generic" entry with zero counts reaches the caller without entering the
    // stored facet. It is added only when no entry has that name in any letter case.
    auto entries = categoryFacet;

    if (addGeneric && std::none_of (entries.begin(), entries.end(), [] (const FacetEntry& e) { return e.name.equalsIgnoreCase ("Generic"); }))
        entries.push_back ({ "Generic", 0, 0 });

    return entries;
}

std::vector<OrvanePresetManager::FacetEntry> OrvanePresetManager::getTags() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return tagFacet;
}

void OrvanePresetManager::saveFilters()
{
    const juce::ScopedLock lock (host.getStateLock());
    host.getInstanceProperties().setValue ("preset_filters", filters.toJson());
}

void OrvanePresetManager::clearFilters()
{
    const juce::ScopedLock lock (host.getStateLock());
    filters.includeSubfolders = true;
    filters.category = {};
    filters.author = {};
    filters.tags.clear();
    filters.favoritesOnly = false;
    // Saved too, so that a later restoreFiltersFromProperties() does not bring the cleared filters
    // back.
    saveFilters();
    applyFilters();
}

void OrvanePresetManager::restoreFiltersFromProperties()
{
    const juce::ScopedLock lock (host.getStateLock());

    // Without the key the filters in force are kept, not reset to defaults.
    if (! host.getInstanceProperties().containsKey ("preset_filters"))
        return;

    filters = PresetFilters::fromJson (host.getInstanceProperties().getValue ("preset_filters"));

    // getSelectedBank() reads the prefix just restored, so this check has to follow the
    // assignment. A prefix "Old/Pads" with no bank "Old" becomes empty, and the other filters are
    // kept.
    if (getSelectedBank() == nullptr)
        filters.prefix = {};

    applyFilters();
}
