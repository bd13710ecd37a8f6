/*
 * Puts small JSON files into a temporary folder and checks what the preset reader, writer, hasher
 * and text guards make of them. Most tests store a text or a state, read it back with an XxHasher
 * and perhaps a validator, then compare fields, hash or failure text. Hashes are also checked
 * against the xxhsum command line tool, which must be installed where the tests run. Folders and
 * hashers are local to the tests, so no state passes between tests; within one, the order of
 * writes matters because file names are reused.
 */
#include "PresetTestSupport.h"

#include "presets/PresetFileAccess.h"

#include <sys/stat.h>

using namespace PresetTests;

namespace
{
// Reduces one read to a text: "ok" when the reader returns, otherwise the message of the
// ReadError, so that failures and successes fit in one table. Other exception types are not caught
// and fail the calling test.
juce::String readError (const juce::File& file, const Preset::Validator* validator)
{
    Preset::XxHasher hasher;

    try
    {
        Preset::readFromFile (file, hasher, validator, false);
        return "ok";
    }
    catch (const Preset::ReadError& e)
    {
        return e.what();
    }
}

/** xxhsum's XXH3-64 of a file, printed as the library prints hashes. */
juce::String xxhsumOf (const juce::File& file)
{
    juce::ChildProcess process;

    // The arguments go as a list, so a path with spaces needs no quoting. If the tool can't start,
    // the text returned can't equal a hash, and the comparing test fails instead of passing
    // unnoticed.
    if (! process.start (juce::StringArray { "xxhsum", "-H3", file.getFullPathName() }))
        return "xxhsum failed to start";

    // Blocks until the tool has finished, so the whole line is there before it is cut.
    const auto output = process.readAllProcessOutput();
    // "XXH3 (<path>) = <16 hex digits>"
    auto hex = output.fromLastOccurrenceOf ("= ", false, false).trim();

    // The tool pads to 16 digits while the library drops leading zeros, so "00ab" has to become
    // "ab". The length test spares the last digit: an all-zero hash ends as "0", not as an empty
    // text.
    while (hex.length() > 1 && hex.startsWithChar ('0'))
        hex = hex.substring (1);

    return hex;
}
}

TEST (PresetFile, ReaderFailuresCarryTheirFixedTexts)
{
    TempFolder temp;
    const Preset::IdValidator validator ("atv8");

    struct Case
    {
        const char* content;
        const char* expected;
    };

    // The rows go step by step deeper into the format. Without a version the file is no preset at
    // all, while a version that is present but wrong, such as "1.0" or the number 1, is called
    // unsupported. A state of 3 counts as present, so the complaint is about the id that can't be
    // found in it.
    const Case cases[] = {
        { "[1, 2]", "not a valid preset file" },
        { "this is not json", "not a valid preset file" },
        { "", "not a valid preset file" },
        { R"({"processor_state": {"plugin_id": "atv8"}})", "not a valid preset file" },
        { R"({"preset_version": "1.0", "processor_state": {"plugin_id": "atv8"}})", "unsupported preset version" },
        { R"({"preset_version": 1, "processor_state": {"plugin_id": "atv8"}})", "unsupported preset version" },
        { R"({"preset_version": "1.0.0"})", "missing processor state" },
        { R"({"preset_version": "1.0.0", "processor_state": 3})", "missing plug-in id field" },
        { R"({"preset_version": "1.0.0", "processor_state": {"gain": 1}})", "missing plug-in id field" },
        { R"({"preset_version": "1.0.0", "processor_state": {"plugin_id": "tnl8"}})", "preset validation failed" },
        { R"({"preset_version": "1.0.0", "processor_state": {"plugin_id": "atv8"}})", "ok" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.content);
        // One name serves every row, as replaceWithText overwrites the content of the row before.
        const auto file = temp.folder.getChildFile ("case.orv");
        file.replaceWithText (c.content);
        EXPECT_EQ (readError (file, &validator), juce::String (c.expected));
    }

    // Without a validator another product's preset reads fine.
    temp.folder.getChildFile ("case.orv")
        .replaceWithText (R"({"preset_version": "1.0.0", "processor_state": {"plugin_id": "tnl8"}})");
    // The same content gave "preset validation failed" in the table, so the null validator alone
    // makes the difference.
    EXPECT_EQ (readError (temp.folder.getChildFile ("case.orv"), nullptr), "ok");
}

// Part of the check is that the test ends at all: a hang on the FIFO or a stack overflow on the
// deep file would stop the whole run, not just fail one expectation.
TEST (PresetFile, FilesThatAreNoPresetsFailWithoutHangingOrCrashing)
{
    TempFolder temp;

    // A FIFO would block a plain open until a writer appears.
    const auto fifo = temp.folder.getChildFile ("pipe.orv");
    // This has to be an ASSERT. Without the FIFO the read below would meet a missing file, which
    // gives the same text, and would pass without testing anything.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (readError (fifo, nullptr), "not a valid preset file");

    // A folder, a missing file, a huge file and very deep nesting.
    EXPECT_EQ (readError (temp.folder, nullptr), "not a valid preset file");
    EXPECT_EQ (readError (temp.folder.getChildFile ("missing.orv"), nullptr), "not a valid preset file");

    const auto huge = temp.folder.getChildFile ("huge.orv");
    {
        // The inner scope destroys the stream, which flushes and closes it before the file is
        // read.
        juce::FileOutputStream out (huge);
        out << R"({"preset_version": "1.0.0", "processor_state": {"plugin_id": "atv8", "pad": ")";
        // The padding alone is as long as the limit, so the text around it takes the file over.
        // The JSON is otherwise a well-formed preset, which leaves its size as the reason for the
        // refusal.
        out.writeRepeatedByte ('x', (size_t) PresetFileAccess::maxPresetFileBytes);
        out << "\"}}";
    }
    EXPECT_EQ (readError (huge, nullptr), "not a valid preset file");

    const auto deep = temp.folder.getChildFile ("deep.orv");
    // A recursive parser would go 200000 calls deep here. The brackets are never closed, so the
    // text is invalid JSON anyway; what counts is that the call returns.
    deep.replaceWithText (juce::String::repeatedString ("[", 200000));
    EXPECT_EQ (readError (deep, nullptr), "not a valid preset file");

    // Whole numbers and exponents JUCE's reader would overflow on are refused;
    // long fractions and digits inside strings are fine.
    const std::pair<const char*, bool> numbers[] = {
        { "[123456789012345678]", true },
        { "[1234567890123456789]", false },
        { "[-99999999999999999999]", false },
        { "[0.1234567890123456789012]", true },
        { "[1e-123456789]", true },
        { "[2E+999999999]", true },
        { "[1e-2147483648]", false },
        { "[1.5e1234567890]", false },
        { R"(["12345678901234567890123"])", true },
        { R"({"a": "x\"", "b": 12345678901234567890})", false },
    };

    // The rows lie on both sides of the limits: 18 digits pass and 19 fail for whole numbers,
    // while for exponents the nine digits of 123456789 pass and the ten of 2147483648 fail. In the
    // last row a scan that took the escaped quote for the end of the string would mistake the long
    // number for quoted text and miss it.
    for (const auto& [text, safe] : numbers)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (SafeText::hasOnlyShortIntegers (text), safe);
    }

    // Broken UTF-8 decodes to replacement characters instead of running past the end.
    const unsigned char broken[] = { 'a', 0xff, 'b', 0xe2, 0x82 };
    // Five bytes become five characters: 0xff is replaced, and so are 0xe2 and 0x82 one by one, as
    // they begin a three-byte sequence that is cut off. The array has no terminator, so the
    // decoder must go by the size. The expected literal is split before the b because a hex escape
    // swallows all hex digits that follow, and b is one.
    EXPECT_EQ (SafeText::decodeUtf8 (broken, sizeof (broken)),
               juce::String (juce::CharPointer_UTF8 ("a\xef\xbf\xbd"
                                                     "b\xef\xbf\xbd\xef\xbf\xbd")));

    // Well-formed sequences that are not the shortest form of a scalar value (an
    // over-long NUL, a surrogate, a value past U+10FFFF) are broken too, byte by byte.
    const unsigned char notScalar[] = { 0xc0, 0x80, 0xed, 0xa0, 0x80, 0xf4, 0x90, 0x80, 0x80, 'z' };
    juce::String expected;
    // One replacement for each byte before the z: two for the NUL, three for the surrogate and
    // four for the value past the end make nine.
    for (int i = 0; i < 9; ++i)
        expected += juce::String (juce::CharPointer_UTF8 ("\xef\xbf\xbd"));
    EXPECT_EQ (SafeText::decodeUtf8 (notScalar, sizeof (notScalar)), expected + "z");

    // A minus sign must start a number: JUCE's reader takes the next character,
    // even the terminator, as a digit and reads on past the end of the text.
    const std::pair<const char*, bool> minusSigns[] = {
        { "[-1, -0.5, 2e-3]", true }, { R"({"a": "-", "b": "x\"-"})", true }, { R"({"a": -)", false }, { "[- 1]", false },
        { R"({"a": -"b"})", false },
    };

    // A minus inside quotes, or in an exponent with a digit behind it, passes. One followed by a
    // brace, a space or a quote is refused.
    for (const auto& [text, safe] : minusSigns)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (SafeText::hasOnlyNumbersAfterMinus (text), safe);
    }

    // The shape a fuzzer found, with no spare bytes after the terminator: a
    // trailing minus is refused before the parser can step past the text.
    EXPECT_TRUE (SafeText::parseJson (juce::String (R"({"a": -)")).isVoid());
    // A minus with digits behind it still passes the guard and arrives as a number.
    EXPECT_EQ (SafeText::parseJson (R"({"a": -12})").getProperty ("a", {}), juce::var (-12));

    // Brackets inside strings do not count as nesting.
    EXPECT_TRUE (SafeText::isNestingWithin (R"({"a": "[[[[[[[[[[\"[[[["})", 2));
    // Three brackets exceed a depth of 2 although none is closed, so opening ones count at once.
    EXPECT_FALSE (SafeText::isNestingWithin ("[[[", 2));
}

TEST (PresetFile, ReaderTakesMetadataAndNormalisesIt)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("Deep Bass.orv");
    file.replaceWithText (R"({"preset_version": "1.0.0",
        "processor_state": {"plugin_id": "atv8", "gain": 0.5},
        "creator": {"author": "Anna", "author_url": "  https://example.com/a?x=1 ", "category": "deep  bass",
                    "subcategory": "eDM", "tags": ["ROCK", 7, " soft"], "description": "Low end"}})");

    Preset::XxHasher hasher;
    const auto preset = Preset::readFromFile (file, hasher, nullptr, true);

    // The JSON holds no name; it comes from the file name without its extension.
    EXPECT_EQ (preset->getName(), "Deep Bass");
    EXPECT_EQ (preset->pluginId, "atv8");
    EXPECT_EQ (preset->author, "Anna");
    // toString (false) leaves out the query, hence no "?x=1" in the expected text. The spaces
    // around the address are gone.
    EXPECT_EQ (preset->authorUrl.toString (false), "https://example.com/a");
    EXPECT_EQ (preset->category, "Deep  Bass");
    EXPECT_EQ (preset->subcategory, "Edm");
    // The number 7 is kept as text, and " soft" keeps its leading space while its first letter is
    // raised.
    EXPECT_EQ (preset->tags, juce::StringArray ({ "Rock", "7", " Soft" }));
    EXPECT_EQ (preset->description, "Low end");
    EXPECT_FALSE (preset->legacy);
    EXPECT_TRUE (preset->quiet);

    // Tags given as text are no tags; no "creator" leaves the address empty.
    file.replaceWithText (
        R"({"preset_version": "1.0.0", "processor_state": {"plugin_id": "atv8"}, "creator": {"tags": "rock"}})");
    EXPECT_TRUE (Preset::readFromFile (file, hasher, nullptr, false)->tags.isEmpty());
    file.replaceWithText (R"({"preset_version": "1.0.0", "processor_state": {"plugin_id": "atv8"}})");
    EXPECT_EQ (Preset::readFromFile (file, hasher, nullptr, false)->authorUrl.toString (false), "");
}

TEST (PresetFile, AuthorAddressesGetAScheme)
{
    const std::pair<const char*, const char*> cases[] = {
        { "example.com", "http://example.com" },
        { "  https://example.com  ", "https://example.com" },
        { "HTTPS://example.com", "http://HTTPS://example.com" },
        { "", "http://" },
    };

    for (const auto& [given, expected] : cases)
    {
        SCOPED_TRACE (given);
        EXPECT_EQ (Preset::normaliseAuthorUrl (given).toString (false), juce::String (expected));
    }
}

// The first letter of a word is raised and the rest lowered, so "eDM" gives "Edm". Within double
// quotes everything is lowered and nothing raised.
TEST (PresetFile, CapitaliseWordsKeepsSpacingAndQuotedRuns)
{
    const std::pair<const char*, const char*> cases[] = {
        { "deep  bass", "Deep  Bass" },
        { "ROCK", "Rock" },
        { "eDM", "Edm" },
        { " lead", " Lead" },
        { "\"Big ROOM\" house", "\"big room\" House" },
        { "", "" },
    };

    for (const auto& [given, expected] : cases)
    {
        SCOPED_TRACE (given);
        EXPECT_EQ (capitaliseWords (given), juce::String (expected));
    }
}

TEST (PresetFile, ContentHashEqualsXxhsumOverTheCanonicalText)
{
    TempFolder temp;
    Preset::XxHasher hasher;

    // Top-level names sorted code point by code point ("A" < "_" < "b" < "z");
    // the nested object keeps its own order.
    const auto state =
        object ({ { "zeta", 1 }, { "beta", object ({ { "y", 2 }, { "x", 1 } }) }, { "_u", true }, { "Alpha", "x" } });
    // The hash covers bytes, so this text must match the canonical form exactly: one line, a space
    // after each colon and comma, no newline at the end, and "y" still before "x" inside "beta".
    const auto canonical = temp.folder.getChildFile ("canonical.json");
    canonical.replaceWithText (R"({"Alpha": "x", "_u": true, "beta": {"y": 2, "x": 1}, "zeta": 1})");

    EXPECT_EQ (hasher.hashObject (state), xxhsumOf (canonical));

    const auto empty = temp.folder.getChildFile ("empty");
    empty.create();
    EXPECT_EQ (hasher.hashFile (empty), "2d06800538d394c2");
    EXPECT_EQ (xxhsumOf (empty), "2d06800538d394c2");
    // A missing file hashes like an empty one, so the hash alone can't tell whether the file
    // exists.
    EXPECT_EQ (hasher.hashFile (temp.folder.getChildFile ("missing")), "2d06800538d394c2");

    // A hash with leading zero digits prints shorter, exactly as xxhsum's without its zeros.
    for (int i = 0;; ++i)
    {
        // Tries "0", "1", "2" and so on until a hash comes out short. About one hash in 16 starts
        // with a zero digit, so the loop ends soon though it has no bound.
        const auto text = juce::String (i);
        const auto hash = Preset::XxHasher::hashBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

        if (hash.length() < 16)
        {
            const auto file = temp.folder.getChildFile ("short");
            file.replaceWithText (text);
            EXPECT_EQ (hash, xxhsumOf (file));
            EXPECT_EQ (hasher.hashFile (file), hash);
            break;
        }
    }
}

TEST (PresetFile, HashIgnoresTopLevelOrderButNotNestedOrder)
{
    Preset::XxHasher hasher;
    const auto a = object ({ { "plugin_id", "atv8" }, { "gain", 1 }, { "g", object ({ { "x", 1 }, { "y", 2 } }) } });
    const auto b = object ({ { "g", object ({ { "x", 1 }, { "y", 2 } }) }, { "gain", 1 }, { "plugin_id", "atv8" } });
    const auto c = object ({ { "plugin_id", "atv8" }, { "gain", 1 }, { "g", object ({ { "y", 2 }, { "x", 1 } }) } });

    EXPECT_EQ (hasher.hashObject (a), hasher.hashObject (b));
    // The objects differ only in the order of "x" and "y" inside "g", which is enough to change
    // the hash.
    EXPECT_NE (hasher.hashObject (a), hasher.hashObject (c));
}

TEST (PresetFile, SavedPresetReadsBackWithTheSameHashAndMetadata)
{
    TempFolder temp;
    Preset::XxHasher hasher;
    const auto state = stateFor ("atv8", 0.75);

    struct Case
    {
        const char* given;
        const char* written;
    };

    // A foreign extension is replaced, one that differs only in case is kept, and a missing one is
    // added. Whatever follows the last dot counts as an extension, so "Bass.Heavy" loses its
    // second word.
    const Case cases[] = {
        { "Pad.txt", "Pad.orv" }, { "Pad.ORV", "Pad.ORV" }, { "Bass.Heavy", "Bass.orv" }, { "Lead", "Lead.orv" }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.given);
        auto preset = Preset::create (temp.folder.getChildFile (c.given), "atv8", "Bob", juce::URL ("http://bob.example"), "bass",
                                      "sub", { "warm", "wide" }, "A description", state, hasher, false);
        ASSERT_TRUE (preset->save (state, {}));
        EXPECT_EQ (preset->file, temp.folder.getChildFile (c.written));

        const auto read = Preset::readFromFile (preset->file, hasher, nullptr, false);
        // Together with the next line this ties three hashes: the one held since creation, the one
        // read from disk and a fresh one of the state. Writing and parsing must therefore not
        // alter the state.
        EXPECT_EQ (read->hash, preset->hash);
        EXPECT_EQ (read->hash, hasher.hashObject (state));
        EXPECT_EQ (read->author, "Bob");
        EXPECT_EQ (read->authorUrl.toString (false), "http://bob.example");
        EXPECT_EQ (read->category, "Bass");
        EXPECT_EQ (read->tags, juce::StringArray ({ "Warm", "Wide" }));
        EXPECT_EQ (read->description, "A description");
    }

    // No temporary file is left beside the presets.
    EXPECT_EQ (temp.folder.findChildFiles (juce::File::findFiles, false, ".*").size(), 0);

    // Renaming or re-describing keeps the hash: it covers only the state.
    auto renamed = Preset::create (temp.folder.getChildFile ("Other Name"), "atv8", "Someone else", {}, "pad", {}, {}, {}, state,
                                   hasher, false);
    // This preset is never saved, so create itself must have computed the hash.
    EXPECT_EQ (renamed->hash, hasher.hashObject (state));
}

TEST (PresetFile, FailedSaveIsReportedAndLeavesTheEarlierFileWhole)
{
    TempFolder temp;
    Preset::XxHasher hasher;
    const auto file = temp.folder.getChildFile ("Keep.orv");
    auto preset = Preset::create (file, "atv8", {}, {}, {}, {}, {}, {}, stateFor ("atv8", 0.1), hasher, false);
    ASSERT_TRUE (preset->save (stateFor ("atv8", 0.1), {}));
    const auto before = file.loadFileAsString();

    // A read-only folder cannot take the temporary file.
    ASSERT_EQ (::chmod (temp.folder.getFullPathName().toRawUTF8(), 0500), 0);
    // The result is only stored here, so that the folder is writable again before anything is
    // checked. The saves further down need that too.
    const bool saved = preset->save (stateFor ("atv8", 0.9), {});
    ::chmod (temp.folder.getFullPathName().toRawUTF8(), 0700);

    // Root ignores folder permissions; anyone else is refused.
    if (::geteuid() != 0)
    {
        EXPECT_FALSE (saved);
        // The refused save carried 0.9 where the file holds 0.1, so even a partial write would
        // show.
        EXPECT_EQ (file.loadFileAsString(), before);
    }

    // A missing folder is created; a path through a file cannot be.
    auto created = Preset::create (temp.folder.getChildFile ("New Folder/Sub/X.orv"), "atv8", {}, {}, {}, {}, {}, {},
                                   stateFor ("atv8"), hasher, false);
    EXPECT_TRUE (created->save (stateFor ("atv8"), {}));
    EXPECT_TRUE (created->file.existsAsFile());

    // Keep.orv is a regular file, so no folder can be made at its path. Creating the preset still
    // works; only save reports the failure, by returning false.
    auto nowhere = Preset::create (file.getChildFile ("X.orv"), "atv8", {}, {}, {}, {}, {}, {}, stateFor ("atv8"), hasher, false);
    EXPECT_FALSE (nowhere->save (stateFor ("atv8"), {}));
}

TEST (PresetFile, LegacyFileReadsAsALegacyPresetOfTheWholeObject)
{
    TempFolder temp;
    Preset::XxHasher hasher;
    const Preset::IdValidator validator ("atv8");
    const auto file = temp.folder.getChildFile ("Old.halv");
    // The old format has the id at the top level under "pluginID", with no version, state or
    // creator around it.
    const auto content = object ({ { "pluginID", "atv8" }, { "gain", 0.5 } });
    file.replaceWithText (juce::JSON::toString (content));

    const auto preset = Preset::readFromLegacyFile (file, hasher, &validator, false);
    EXPECT_TRUE (preset->legacy);
    EXPECT_EQ (preset->pluginId, "atv8");
    EXPECT_TRUE (preset->author.isEmpty() && preset->category.isEmpty() && preset->tags.isEmpty());
    EXPECT_EQ (preset->hash, hasher.hashObject (content));

    file.replaceWithText (R"({"gain": 1})");
    // No validator is given, so the missing id alone makes the reader throw.
    EXPECT_THROW (Preset::readFromLegacyFile (file, hasher, nullptr, false), Preset::ReadError);
}

TEST (PresetFile, PresetRewrittenSinceTheScanIsNotApplied)
{
    TempFolder temp;
    Preset::XxHasher hasher;
    const Preset::IdValidator validator ("atv8");
    const auto file = temp.folder.getChildFile ("P.orv");
    writePreset (file, stateFor ("atv8"));
    const auto preset = Preset::readFromFile (file, hasher, &validator, false);

    EXPECT_TRUE (preset->readVerifiedContent (&validator).has_value());

    writePreset (file, stateFor ("tnl8"));
    EXPECT_FALSE (preset->readVerifiedContent (&validator).has_value());
    // Above, the validator would refuse the foreign id by itself. With none given, the refusal
    // must come from the content no longer being what was read.
    EXPECT_FALSE (preset->readVerifiedContent (nullptr).has_value());

    file.replaceWithText ("{ broken");
    EXPECT_FALSE (preset->readVerifiedContent (&validator).has_value());

    file.deleteFile();
    EXPECT_FALSE (preset->readVerifiedContent (&validator).has_value());
}

TEST (PresetFile, VarHelpers)
{
    const auto nested = object ({ { "a", 1 }, { "g", object ({ { "x", 2 }, { "h", object ({ { "y", 3 } }) } }) } });
    // A nested key gets only the name of its direct parent in front: "y" inside "h" inside "g"
    // becomes "hy", not "ghy".
    EXPECT_EQ (juce::JSON::toString (flattenObject (nested), true), R"({"a": 1, "gx": 2, "hy": 3})");
    EXPECT_EQ (juce::JSON::toString (flattenObject (juce::var (5)), true), "{}");

    const auto repeated = object ({ { "ax", 1 }, { "a", object ({ { "x", 2 } }) } });
    // "a" with "x" inside also flattens to "ax", and the later value replaces the earlier one.
    EXPECT_EQ (juce::JSON::toString (flattenObject (repeated), true), R"({"ax": 2})");

    EXPECT_EQ (getVarProperty (juce::var ("text"), "a", 7), juce::var (7));
    EXPECT_EQ (getVarProperty (nested, "a", 7), juce::var (1));
    EXPECT_EQ (getVarProperty (nested, "missing", 7), juce::var (7));

    auto target = object ({ { "a", 1 }, { "b", 2 } });
    setVarProperty (target, "a", 3);
    EXPECT_EQ (juce::JSON::toString (target, true), R"({"a": 3, "b": 2})");
}

TEST (PresetFile, AProductReadsPresetsSavedUnderItsEarlierCodeAndRefusesOtherProducts)
{
    TempFolder temp;
    Preset::XxHasher hasher;
    const Preset::IdValidator validator ("fvd8", { "frv1" });
    struct Case
    {
        const char* storedId;
        bool accepted;
    };
    for (const auto& c : { Case { "fvd8", true }, Case { "frv1", true }, Case { "atv8", false }, Case { "FRV1", false } })
    {
        SCOPED_TRACE (c.storedId);
        const auto file = temp.folder.getChildFile (juce::String (c.storedId) + ".orv");
        writePreset (file, stateFor (c.storedId));
        // Read without a validator, so that presets of other products load too and the validator
        // can be asked directly.
        const auto preset = Preset::readFromFile (file, hasher, nullptr, false);
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (validator.isValid (*preset), c.accepted);
        // The file is unchanged since the read, so here a refusal can only come from the
        // validator.
        EXPECT_EQ (preset->readVerifiedContent (&validator).has_value(), c.accepted);
    }
}
