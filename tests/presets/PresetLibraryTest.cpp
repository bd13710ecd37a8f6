/*
 * Checks how a preset list is filtered, counted, sorted and grouped for menus, and how filters
 * turn into JSON and back. The presets are built in memory with paths under a fixed root, and no
 * preset file is read. A test passes its list to one of the library functions, and small helpers
 * reduce the outcome to names or paths, so that comparisons cover both content and order.
 * Favourites are sets of hashes, which is why some presets are given a hash by hand.
 */
#include "PresetTestSupport.h"

#include "presets/PresetLibraryAlgorithms.h"

using namespace PresetTests;
using namespace PresetLibrary;

namespace
{
// Serves only as the base for relative paths, so the folder need not exist.
const juce::File root ("/library/Presets");

// Without a given hash the relative path stands in for it, so presets at different paths have
// different hashes and making one a favourite doesn't touch the others.
std::shared_ptr<Preset> preset (const juce::String& relativePath, const juce::String& category = {},
                                const juce::String& author = {}, juce::StringArray tags = {}, const juce::String& hash = {},
                                const juce::String& description = {})
{
    return std::make_shared<Preset> (root.getChildFile (relativePath), "atv8", author, juce::URL(), category, juce::String(),
                                     tags, description, hash.isNotEmpty() ? hash : relativePath, false, false);
}

juce::StringArray names (const PresetList& list)
{
    juce::StringArray result;

    for (const auto& p : list)
        result.add (p->getName());

    return result;
}

// Used where the folder matters, as names alone would not show it.
juce::StringArray pathsOf (const PresetList& list)
{
    juce::StringArray result;

    for (const auto& p : list)
        result.add (relativePathOf (*p, root));

    return result;
}

// A template because category, bank and author groups need not share a type; a name member is all
// it asks for.
template <typename Group> juce::StringArray groupNames (const std::vector<Group>& groups)
{
    juce::StringArray result;

    for (const auto& g : groups)
        result.add (g.name);

    return result;
}

// Compares names exactly, case included. The pointer leads into the given vector, so it holds only
// while that vector lives unchanged. Callers use it without a null check, so the name they ask for
// must be in the facet.
const FacetEntry* find (const std::vector<FacetEntry>& facet, const juce::String& name)
{
    for (const auto& e : facet)
        if (e.name == name)
            return &e;

    return nullptr;
}
}

TEST (PresetLibrary, FolderFilterFollowsPrefixAndSubfolderChoice)
{
    const PresetList presets { preset ("Factory/Drums/a.orv"), preset ("Factory/Drums/Kicks/b.orv"),
                               preset ("Factory/Drums2/c.orv"), preset ("Factory/d.orv"), preset ("root.orv") };

    struct Case
    {
        const char* prefix;
        bool includeSubfolders;
        juce::StringArray expected;
    };

    const Case cases[] = {
        { "Factory/Drums", true, { "Factory/Drums/a.orv", "Factory/Drums/Kicks/b.orv" } },
        { "Factory/Drums", false, { "Factory/Drums/a.orv" } },
        { "Factory", false, { "Factory/d.orv" } },
        { "Factory/", false, { "Factory/d.orv" } },
        { "Factory//", false, { "Factory/d.orv" } },
        { "factory", true, {} },
        { "", false, { "root.orv" } },
        { "", true, { "Factory/Drums/a.orv", "Factory/Drums/Kicks/b.orv", "Factory/Drums2/c.orv", "Factory/d.orv", "root.orv" } },
    };

    // A prefix matches whole path components: "Factory/Drums" does not take in "Factory/Drums2".
    // Trailing slashes make no difference, but case does. An empty prefix without subfolders
    // leaves just the presets lying directly in the root.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.prefix) + (c.includeSubfolders ? " with subfolders" : ""));
        PresetFilters filters;
        filters.prefix = c.prefix;
        filters.includeSubfolders = c.includeSubfolders;
        EXPECT_EQ (pathsOf (filterPresets (presets, filters, {}, root).results), c.expected);
    }
}

TEST (PresetLibrary, PhraseSearchesNamesMetadataAndTheFirstPathComponent)
{
    const PresetList presets { preset ("Factory/Bright Lead.orv", "lead", "anna", { "shiny" }),
                               preset ("User/Pad.orv", "pad", "bob", {}, {}, "dark and moody"), preset ("Loose.orv"),
                               preset ("Bank/Other.orv", "", "", { "Analog" }) };

    const std::pair<const char*, juce::StringArray> cases[] = {
        { "bright", { "Factory/Bright Lead.orv" } },
        { "LEAD", { "Factory/Bright Lead.orv" } },
        { "ANNA", { "Factory/Bright Lead.orv" } },
        { "moody", { "User/Pad.orv" } },
        { "user", { "User/Pad.orv" } },
        { "shin", { "Factory/Bright Lead.orv" } },
        { "analog", { "Bank/Other.orv" } },
        // Only presets lying in the root show their extension through the first component.
        { ".orv", { "Loose.orv" } },
        { "nothing like it", {} },
    };

    // Case is ignored and part of a word is enough: "shin" finds the tag "shiny". The rows reach a
    // preset through its name, author, description, tag or top folder.
    for (const auto& [phrase, expected] : cases)
    {
        SCOPED_TRACE (phrase);
        PresetFilters filters;
        filters.phrase = phrase;
        EXPECT_EQ (pathsOf (filterPresets (presets, filters, {}, root).results), expected);
    }
}

TEST (PresetLibrary, TagAndFavouriteFiltersDropPresetsFromEveryFacetMatch)
{
    const PresetList presets { preset ("A.orv", "Bass", "anna", { "bass", "warm", "wide" }, "h1"),
                               preset ("B.orv", "bass", "bob", { "warm" }, "h2"), preset ("C.orv", "Lead", "anna", {}, "h3") };

    PresetFilters filters;
    // A preset needs both tags. B has only "warm" and drops out, while A passes although its tags
    // are written in lower case.
    filters.tags = { "Warm", "Bass" };
    auto outcome = filterPresets (presets, filters, {}, root);
    EXPECT_EQ (names (outcome.results), juce::StringArray ({ "A" }));

    // Seeds first, in filter order; totals over every preset, matches over the results.
    ASSERT_GE (outcome.tagFacet.size(), 3u);
    EXPECT_EQ (outcome.tagFacet[0].name, "Warm");
    EXPECT_EQ (outcome.tagFacet[1].name, "Bass");
    EXPECT_EQ (outcome.tagFacet[0].numPresets, 2);
    EXPECT_EQ (outcome.tagFacet[0].numMatching, 1);
    // The tag was given as "wide" but is listed as "Wide", the form that find needs.
    EXPECT_EQ (find (outcome.tagFacet, "Wide")->numMatching, 1);
    EXPECT_EQ (find (outcome.categoryFacet, "Lead")->numPresets, 1);
    EXPECT_EQ (find (outcome.categoryFacet, "Lead")->numMatching, 0);

    filters = {};
    // The favourites passed below are empty, so nothing can match, yet the totals in the facet
    // still count the whole list.
    filters.favoritesOnly = true;
    outcome = filterPresets (presets, filters, {}, root);
    EXPECT_TRUE (outcome.results.empty());
    EXPECT_EQ (find (outcome.categoryFacet, "Bass")->numPresets, 2);
    EXPECT_EQ (find (outcome.categoryFacet, "Bass")->numMatching, 0);

    // Hash "h2" belongs to B.
    outcome = filterPresets (presets, filters, { "h2" }, root);
    EXPECT_EQ (names (outcome.results), juce::StringArray ({ "B" }));
}

TEST (PresetLibrary, CategoryFacetShowsWhatEachChoiceWouldGive)
{
    const PresetList presets { preset ("A.orv", "Bass", "anna"), preset ("B.orv", "bass", "bob"),
                               preset ("C.orv", "Lead", "anna"), preset ("D.orv", "Pad", "bob") };

    PresetFilters filters;
    // Both filters are written in another case than the presets they should match.
    filters.category = "BASS";
    filters.author = "Anna";
    const auto outcome = filterPresets (presets, filters, {}, root);

    EXPECT_EQ (names (outcome.results), juce::StringArray ({ "A" }));
    // The seed keeps the filter's own text and counts every case of it.
    EXPECT_EQ (outcome.categoryFacet[0].name, "BASS");
    EXPECT_EQ (outcome.categoryFacet[0].numPresets, 2);
    EXPECT_EQ (outcome.categoryFacet[0].numMatching, 1); // only anna's passes the author filter
    // Counting matches for a category sets the chosen category aside but keeps the author filter.
    // C is a Lead by anna, so choosing Lead would give 1; D is a Pad by bob, so Pad would give 0.
    EXPECT_EQ (find (outcome.categoryFacet, "Lead")->numMatching, 1);
    EXPECT_EQ (find (outcome.categoryFacet, "Pad")->numMatching, 0);
    EXPECT_EQ (outcome.authorFacet[0].name, "Anna");
    // The same rule the other way round: the author is set aside and the category stays, which
    // leaves A for anna.
    EXPECT_EQ (outcome.authorFacet[0].numMatching, 1);
    EXPECT_EQ (find (outcome.authorFacet, "bob")->numMatching, 1); // B is bass by bob
}

TEST (PresetLibrary, ResultOrderKeepsFavouritesOnTopInBothDirections)
{
    PresetList results { preset ("Preset 10.orv", "", "", {}, "a"), preset ("preset 2.orv", "", "", {}, "b"),
                         preset ("Preset 1.orv", "", "", {}, "c"), preset ("Zed.orv", "", "", {}, "fav1"),
                         preset ("Alpha.orv", "", "", {}, "fav2") };
    const FavoriteSet favorites { "fav1", "fav2" };

    // The flags after the field are favourites on top, then descending. With the first one off,
    // Alpha and Zed sort like the rest. Numbers compare by value, so 2 comes before 10, and case
    // is ignored.
    sortResults (results, { SortField::name, false, false }, favorites, root);
    EXPECT_EQ (names (results), juce::StringArray ({ "Alpha", "Preset 1", "preset 2", "Preset 10", "Zed" }));

    sortResults (results, { SortField::name, true, false }, favorites, root);
    EXPECT_EQ (names (results), juce::StringArray ({ "Alpha", "Zed", "Preset 1", "preset 2", "Preset 10" }));

    // Descending turns the order round within the favourites and within the rest, but the
    // favourites stay in front.
    sortResults (results, { SortField::name, true, true }, favorites, root);
    EXPECT_EQ (names (results), juce::StringArray ({ "Zed", "Alpha", "Preset 10", "preset 2", "Preset 1" }));
}

TEST (PresetLibrary, EmptyKeysEndAscendingListsAndOpenDescendingOnes)
{
    PresetList results { preset ("Bank/x.orv", "", "Bob"), preset ("y.orv", "", ""), preset ("Other/z.orv", "", "anna") };

    // anna sorts before Bob because case is ignored, and y, which has no author, comes last.
    sortResults (results, { SortField::author, false, false }, {}, root);
    EXPECT_EQ (names (results), juce::StringArray ({ "z", "x", "y" }));
    sortResults (results, { SortField::author, false, true }, {}, root);
    EXPECT_EQ (names (results), juce::StringArray ({ "y", "x", "z" }));

    // The bank is the top folder of the path. y lies in the root and so has an empty key.
    sortResults (results, { SortField::bank, false, false }, {}, root);
    EXPECT_EQ (names (results), juce::StringArray ({ "x", "z", "y" }));
    sortResults (results, { SortField::bank, false, true }, {}, root);
    EXPECT_EQ (names (results), juce::StringArray ({ "y", "z", "x" }));

    sortResults (results, { SortField::category, false, false }, {}, root); // all empty: any order, no crash
    EXPECT_EQ (results.size(), 3u);

    PresetList none;
    // Default options on an empty list must work as well.
    sortResults (none, {}, {}, root);
    EXPECT_TRUE (none.empty());
}

TEST (PresetLibrary, PresetsOfOneKeySortByNameInEitherDirection)
{
    // Given in reverse name order, so an order that leaves ties alone shows it.
    const PresetList given { preset ("Bank B/Zulu.orv", "Bass", "Bob"), preset ("Bank A/preset 10.orv", "Bass", "Bob"),
                             preset ("Bank B/Preset 2.orv", "Lead", "Amy"), preset ("Bank A/Echo.orv", "Bass", "Bob"),
                             preset ("Bank B/alpha.orv", "Bass", "Bob") };
    struct Case
    {
        SortField field;
        bool descending;
        juce::StringArray expected;
    };
    const Case cases[] = {
        { SortField::category, false, { "alpha", "Echo", "preset 10", "Zulu", "Preset 2" } },
        { SortField::category, true, { "Preset 2", "alpha", "Echo", "preset 10", "Zulu" } },
        { SortField::author, false, { "Preset 2", "alpha", "Echo", "preset 10", "Zulu" } },
        { SortField::author, true, { "alpha", "Echo", "preset 10", "Zulu", "Preset 2" } },
        { SortField::bank, false, { "Echo", "preset 10", "alpha", "Preset 2", "Zulu" } },
        { SortField::bank, true, { "alpha", "Preset 2", "Zulu", "Echo", "preset 10" } },
    };

    // Descending reverses the keys but not the names within one key. By category, Lead with
    // "Preset 2" moves to the front, while the Bass presets still run alpha, Echo, preset 10,
    // Zulu.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.field) + (c.descending ? " descending" : " ascending"));
        // Each row sorts a fresh copy; otherwise the order left by the row before would hide how
        // ties are handled.
        auto results = given;
        sortResults (results, { c.field, false, c.descending }, {}, root);
        EXPECT_EQ (names (results), c.expected);
    }
}

TEST (PresetLibrary, MenuListsGroupAndOrderWithFallbacksLast)
{
    const PresetList presets { preset ("Factory/b.orv", "Zeta", "Amy"), preset ("Factory/a.orv", "zeta", "Zed"),
                               preset ("User/c.orv", "", ""), preset ("user/d.orv", "Alpha", "Amy", {}, "fav"),
                               preset ("loose.orv", "No Category", "Zed") };
    const FavoriteSet favorites { "fav" };

    // The second argument is the current filter result, given here as b, a. The fourth names the
    // featured authors, whose groups come first whatever the alphabet says.
    const auto menus = buildMenuLists (presets, { presets[0], presets[1] }, favorites, { "zed" }, root);

    // Favourites lead every menu list.
    EXPECT_EQ (names (menus.all), juce::StringArray ({ "d", "a", "b", "c", "loose" }));
    EXPECT_EQ (names (menus.favorites), juce::StringArray ({ "d" }));
    EXPECT_EQ (names (menus.filtered), juce::StringArray ({ "a", "b" }));
    // The banks "User" and "user" count as one here, so c and d both appear.
    EXPECT_EQ (names (menus.user), juce::StringArray ({ "d", "c" }));

    // A group keeps the first preset's text; fallback names go last in any case.
    EXPECT_EQ (groupNames (menus.byCategory), juce::StringArray ({ "Alpha", "Zeta", "no category" }));
    // c comes before d in the given list, so its "User" names the group, even though d, as a
    // favourite, leads the sorted menu.
    EXPECT_EQ (groupNames (menus.byBank), juce::StringArray ({ "Factory", "User", "no bank" }));
    EXPECT_EQ (groupNames (menus.byAuthor), juce::StringArray ({ "Zed", "Amy", "unknown" }));
    // Index 1 is the User bank. d brings Alpha, and c, with no category, brings the fallback.
    EXPECT_EQ (groupNames (menus.byBank[1].categories), juce::StringArray ({ "Alpha", "no category" }));

    // Featuring "unknown" does not lift the fallback group from the end.
    const auto withUnknownFeatured = buildMenuLists (presets, {}, favorites, { "zed", "unknown" }, root);
    EXPECT_EQ (groupNames (withUnknownFeatured.byAuthor).joinIntoString (","), "Zed,Amy,unknown");
}

TEST (PresetLibrary, BanksCountExactNamesAndAlwaysOfferFactoryAndUser)
{
    // The library counts from the list's keys; the count from the paths must agree.
    const auto summaryOf = [] (const std::vector<std::pair<juce::String, int>>& banks) {
        juce::StringArray summary;
        // Written as name=count pairs in the order returned, so one text comparison covers names,
        // counts and order.
        for (const auto& [name, count] : banks)
            summary.add (name + "=" + juce::String (count));
        return summary.joinIntoString (",");
    };
    // Bank names are told apart by case here, unlike in the menus: "Factory" and "factory" count 1
    // each. A preset in the root goes under "no bank", and Factory and User are listed even with a
    // count of 0.
    const struct
    {
        PresetList presets;
        const char* expected;
    } cases[] = {
        { {}, "Factory=0,User=0" },
        { { preset ("Factory/a.orv"), preset ("factory/b.orv"), preset ("c.orv") }, "Factory=1,User=0,factory=1,no bank=1" },
        { { preset ("User/Deep/a.orv"), preset ("User/b.orv"), preset ("Bank 2/c.orv") }, "Bank 2=1,Factory=0,User=2" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (summaryOf (countBanks (c.presets, root)), c.expected);
        EXPECT_EQ (summaryOf (countBanks (PresetIndex (c.presets, root))), c.expected);
    }
}

TEST (PresetLibrary, FiltersTravelAsOneLineJson)
{
    PresetFilters filters;
    filters.prefix = "Factory/Drums";
    filters.includeSubfolders = false;
    filters.phrase = "kick \"hard\"";
    filters.tags = { "Warm", "Bass" };
    filters.favoritesOnly = true;

    const auto text = filters.toJson();
    // Keys that were never set, such as the category, are written too, and the quotes in the
    // phrase are escaped.
    EXPECT_EQ (text, R"({"prefix": "Factory/Drums", "include_subfolders": false, "phrase": "kick \"hard\"", "category": "", )"
                     R"("author": "", "tags": ["Warm", "Bass"], "favorites_only": true})");
    // Reading the text back must restore every field that the comparison looks at.
    EXPECT_TRUE (PresetFilters::fromJson (text) == filters);

    // Missing keys take their initial values; text that is no object gives all of them.
    const auto partial = PresetFilters::fromJson (R"({"phrase": "x"})");
    EXPECT_EQ (partial.phrase, "x");
    // True is the initial value, so the missing key did not turn into false.
    EXPECT_TRUE (partial.includeSubfolders);
    // An array is valid JSON but no object, and it gives default filters instead of an error.
    EXPECT_TRUE (PresetFilters::fromJson ("[1]") == PresetFilters());
}
