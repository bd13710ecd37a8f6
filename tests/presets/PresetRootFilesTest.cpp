/*
 * Checks how a preset root on disk is reduced to a hash, walked, cached as text and read for
 * favourites. The tests build small folder trees inside a TempFolder, call the PresetRootFiles
 * functions on them and compare the results with hashes from hashText, path lists or literal text.
 * Steps within a hash test share one tree and build on what earlier steps left there, so adding,
 * removing or reordering a file changes the later expectations.
 */
#include "PresetTestSupport.h"

#include "presets/PresetRootFiles.h"

#include <xxhash.h>

using namespace PresetTests;

namespace
{
/** The library's hash print, computed here straight from xxHash. */
juce::String hashText (const juce::String& text)
{
    // The cast keeps the 64 bits and selects the 64-bit overload of toHexString. That function
    // does not pad, so a hash with leading zero digits prints with fewer than 16 characters.
    return juce::String::toHexString ((juce::int64) XXH3_64bits (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

// Creates missing parent folders first, so a path such as "Factory/A.orv" works on an empty root.
// The content is the same for each file, which leaves names as the only difference between trees.
void touch (const juce::File& root, const juce::String& relativePath)
{
    const auto file = root.getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("x");
}
}

TEST (PresetRootFiles, RootHashFollowsTheWorkedExamples)
{
    TempFolder temp;
    const auto& root = temp.folder;

    EXPECT_EQ (PresetRootFiles::computeRootHash (root), "2d06800538d394c2");

    touch (root, "Init.orv");
    // A single file in the root gives one group with one entry, and that entry comes back as it
    // is, without being hashed.
    EXPECT_EQ (PresetRootFiles::computeRootHash (root), "Init.orv");

    root.getChildFile ("Init.orv").deleteFile();
    touch (root, "Factory/Init.orv");
    // Inside a folder the group's text is the folder name followed directly by the file name, with
    // no separator, and this is hashed even when the folder holds a single file.
    EXPECT_EQ (PresetRootFiles::computeRootHash (root), hashText ("FactoryInit.orv"));

    root.getChildFile ("Factory/Init.orv").deleteFile();
    touch (root, "Factory/A.orv");
    touch (root, "Factory/B.orv");
    touch (root, "C.orv");

    // First pass: the root group "C.orv" and the folder group "FactoryA.orvB.orv";
    // second pass: the two hashes sorted and joined.
    auto first = hashText ("C.orv"), second = hashText ("FactoryA.orvB.orv");

    // Sorting works on the hash text, not on the group names, so which group comes first cannot be
    // read off the file names. Without the swap the expected value would depend on how the two
    // hashes happen to compare.
    if (second.compare (first) < 0)
        std::swap (first, second);

    EXPECT_EQ (PresetRootFiles::computeRootHash (root), hashText (first + second));
}

TEST (PresetRootFiles, RootHashChangesWithNamesNotContent)
{
    TempFolder temp;
    const auto& root = temp.folder;
    touch (root, "Factory/A.orv");
    touch (root, "User/B.halv");
    touch (root, "readme.txt");
    const auto initial = PresetRootFiles::computeRootHash (root);

    root.getChildFile ("Factory/A.orv").replaceWithText ("different content");
    // The file has new text but the same name, so the hash must stand still: it detects added,
    // removed or renamed presets, not edited ones.
    EXPECT_EQ (PresetRootFiles::computeRootHash (root), initial);

    // Skipped folders, the hidden default and other extensions do not count.
    touch (root, ".default/default.orv");
    touch (root, ".defaults/x.orv");
    touch (root, "Unused Presets/old.orv");
    // The names ".defaults" and "Unused Presets 2" show that folders are skipped by how their name
    // begins, not only on an exact match.
    touch (root, "Unused Presets 2/old.orv");
    touch (root, ".default.orv");
    touch (root, "notes.txt");
    EXPECT_EQ (PresetRootFiles::computeRootHash (root), initial);

    // The skip is case-sensitive, so this lower-case folder is an ordinary one and its preset
    // counts.
    touch (root, "unused presets/kept.orv");
    const auto withLowerCase = PresetRootFiles::computeRootHash (root);
    EXPECT_NE (withLowerCase, initial);

    // The extension is matched without regard to case, unlike the skipped folder names. The
    // comparison is with withLowerCase because the earlier file is still in the tree.
    touch (root, "User/C.ORV");
    const auto withUpperCaseExtension = PresetRootFiles::computeRootHash (root);
    EXPECT_NE (withUpperCaseExtension, withLowerCase);

    // Renaming the folder leaves the file names alone, so a new hash shows that folder names go
    // into it. The move is asserted because the check after it means nothing if the folder stayed
    // put.
    ASSERT_TRUE (root.getChildFile ("Factory").moveFileTo (root.getChildFile ("Factory2")));
    EXPECT_NE (PresetRootFiles::computeRootHash (root), withUpperCaseExtension);
}

TEST (PresetRootFiles, WalkNeverLeavesTheTreeNorLoops)
{
    TempFolder temp;
    // The root is a subfolder of the temporary folder, so that "outside" can be its sibling:
    // beyond the root, yet still removed with the rest.
    const auto root = temp.folder.getChildFile ("root");
    const auto outside = temp.folder.getChildFile ("outside");
    touch (root, "Bank/A.orv");
    touch (outside, "Secret.orv");

    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("LinkOut"), true));
    ASSERT_TRUE (outside.getChildFile ("Secret.orv").createSymbolicLink (root.getChildFile ("FileOut.orv"), true));
    // Bank/Loop leads back up to the root, so a walk that followed links without remembering
    // visited folders would not end.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Bank/Loop"), true));
    ASSERT_TRUE (root.getChildFile ("Bank").createSymbolicLink (root.getChildFile ("Alias"), true));
    // The link's target is also listed under Bank, yet both are expected: folders are entered
    // once, while a file link inside the tree counts as a preset of its own.
    ASSERT_TRUE (root.getChildFile ("Bank/A.orv").createSymbolicLink (root.getChildFile ("Inside.orv"), true));

    juce::StringArray paths;

    for (const auto& f : PresetRootFiles::listPresetFiles (root))
        paths.add (f.relativePath);

    // The walk promises no order, so the paths are sorted before being indexed. "Alias/..." and
    // "Bank/..." both sort before "Inside.orv".
    paths.sort (false);

    // The bank is entered once (by its own name or its alias), the link to a
    // file inside counts, nothing outside does.
    ASSERT_EQ (paths.size(), 2);
    EXPECT_TRUE (paths[0] == "Alias/A.orv" || paths[0] == "Bank/A.orv");
    EXPECT_EQ (paths[1], "Inside.orv");
}

TEST (PresetRootFiles, CacheRoundTripsOnOneLine)
{
    TempFolder temp;
    const auto& root = temp.folder;
    PresetList presets {
        std::make_shared<Preset> (root.getChildFile ("Factory/Warm \"Pad\".orv"), "atv8", "Anna",
                                  juce::URL ("https://anna.example"), "pad", "soft", juce::StringArray { "warm", "wide" },
                                  "line one\nline two", "abc123", false, true),
        std::make_shared<Preset> (root.getChildFile ("Old.halv"), "atv8", "", juce::URL(), "", "", juce::StringArray(), "", "ff",
                                  true, false),
    };

    const auto text = PresetRootFiles::makeCacheText (presets, "roothash", root);
    // The first preset's description contains a line break, so this holds only if the break is
    // escaped.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    // The quote after the bracket matters: array entries are strings that hold a preset's JSON,
    // not nested objects.
    EXPECT_TRUE (text.startsWith (R"({"root_hash": "roothash", "presets": [")"));

    const auto read = PresetRootFiles::parseCacheText (text, root);
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->rootHash, "roothash");
    ASSERT_EQ (read->presets.size(), 2u);

    for (size_t i = 0; i < 2; ++i)
    {
        const auto& a = *presets[i];
        const auto& b = *read->presets[i];
        EXPECT_EQ (a.file, b.file);
        EXPECT_EQ (a.pluginId, b.pluginId);
        EXPECT_EQ (a.author, b.author);
        EXPECT_EQ (a.category, b.category);
        EXPECT_EQ (a.tags, b.tags);
        EXPECT_EQ (a.description, b.description);
        EXPECT_EQ (a.hash, b.hash);
        EXPECT_EQ (a.legacy, b.legacy);
        // Compared with false rather than with a.quiet: a preset read from the cache has the flag
        // off, whatever the written one had.
        EXPECT_FALSE (b.quiet);
    }

    EXPECT_EQ (read->presets[0]->authorUrl.toString (false), "https://anna.example");
    EXPECT_EQ (read->presets[1]->authorUrl.toString (false), "http://");

    // An empty library is written as "presets": null, which reads as no cache,
    // while an empty array is an empty library.
    EXPECT_EQ (PresetRootFiles::makeCacheText ({}, "h", root), R"({"root_hash": "h", "presets": null})");
    EXPECT_FALSE (PresetRootFiles::parseCacheText (R"({"root_hash": "h", "presets": null})", root).has_value());
    EXPECT_TRUE (PresetRootFiles::parseCacheText (R"({"root_hash": "h", "presets": []})", root)->presets.empty());
    EXPECT_FALSE (PresetRootFiles::parseCacheText ("not json", root).has_value());
}

TEST (PresetRootFiles, CacheRecordsCannotPointOutsideTheRoot)
{
    TempFolder temp;
    // Bad records are dropped one by one and do not spoil the rest of the cache. Refused are
    // parent steps, absolute paths, a leading "~", an empty path, text that is not JSON, and even
    // "a/./b.orv", which would stay inside the root.
    const auto text = R"({"root_hash": "h", "presets": [
        "{\"path\": \"../../etc/passwd\"}", "{\"path\": \"/etc/passwd\"}", "{\"path\": \"~/x.orv\"}",
        "{\"path\": \"a/./b.orv\"}", "{\"path\": \"\"}", "not json", "{\"path\": \"Bank/Good.orv\"}"]})";

    const auto read = PresetRootFiles::parseCacheText (text, temp.folder);
    ASSERT_TRUE (read.has_value());
    ASSERT_EQ (read->presets.size(), 1u);
    EXPECT_EQ (read->presets[0]->file, temp.folder.getChildFile ("Bank/Good.orv"));
}

TEST (PresetRootFiles, FavoritesReadEveryLineEnding)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile (".favorites");

    // A blank line between entries yields an empty entry, so "aa\n\nbb\n" gives three, but a line
    // break at the very end adds none.
    const std::pair<const char*, FavoriteSet> cases[] = {
        { "aa\r\nbb\r\n", { "aa", "bb" } }, { "aa\nbb\n", { "aa", "bb" } },       { "aa\nbb", { "aa", "bb" } },
        { "aa\rbb\r", { "aa", "bb" } },     { "aa\n\nbb\n", { "aa", "", "bb" } }, { "", {} },
    };

    for (const auto& [content, expected] : cases)
    {
        SCOPED_TRACE (juce::String (content).replace ("\n", "\\n").replace ("\r", "\\r"));
        file.replaceWithText (content);
        EXPECT_EQ (PresetRootFiles::readFavorites (temp.folder), expected);
    }

    // Entries are written in sorted order, each followed by "\r\n". The empty one sorts first,
    // which is why the text opens with a bare line break.
    EXPECT_EQ (PresetRootFiles::makeFavoritesText ({ "aa", "", "bb" }), "\r\naa\r\nbb\r\n");
    EXPECT_EQ (PresetRootFiles::makeFavoritesText ({}), "");
}
