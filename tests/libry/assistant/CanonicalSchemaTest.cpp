/*
 * Pins the canonical text of a JSON schema and the hash taken over it. A schema is parsed, reduced
 * and sorted by getCanonicalSchema, then written by toCanonicalJson; schemaHashOf covers the whole
 * way from the parsed schema to the digest. Fixed digests and the external xxhsum program serve as
 * references for the hash, and literal texts as references for the canonical form. The last two
 * tests check the number and string rules of the writer alone, since one differing character
 * changes the digest.
 */
#include <CanonicalJsonWriter.h>
#include <CanonicalSchema.h>
#include "support/PrivateTemporary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace
{
// Text that is not JSON gives a void var here, not an error; the malformed-schema test relies on
// that.
juce::var parse (const char* text)
{
    return juce::JSON::parse (juce::String (text));
}

juce::String canonicalText (const char* schema)
{
    return ry::toCanonicalJson (getCanonicalSchema (parse (schema), false));
}

/** Debian's xxhsum -H2 over the text: an oracle independent of our hashing code. Its
    digest is the 128-bit value in full; ours drops each half's leading zeros. */
juce::String xxhsumOf (const juce::String& text)
{
    const PrivateTemporaryFile file ("xxhsum-input");
    // Written as UTF-8 with no byte order mark and with line ends untouched, so xxhsum reads the
    // very bytes of the text. An added mark would change the digest.
    file.getFile().replaceWithText (text, false, false, nullptr);
    juce::ChildProcess process;

    // An empty result tells the caller that there is no oracle; its assertion then names the
    // package to install.
    if (! process.start (juce::StringArray { "xxhsum", "-H2", file.getFile().getFullPathName() }))
        return {};

    const auto output = process.readAllProcessOutput();
    // Its progress line on the error stream may come first: take the 32-digit word.
    juce::StringArray words;
    words.addTokens (output, " \t\r\n", {});
    juce::String digest;

    for (auto& word : words)
        if (word.length() == 32 && word.containsOnly ("0123456789abcdef"))
            digest = word;

    if (digest.length() != 32)
    {
        ADD_FAILURE() << "xxhsum said: " << output;
        return {};
    }

    // Zeros go from each half separately, before joining: 00000000000000a1 becomes a1. A half of
    // nothing but zeros keeps one digit, so it never vanishes from the result.
    auto half = [] (const juce::String& hex) {
        auto trimmed = hex.trimCharactersAtStart ("0");
        return trimmed.isEmpty() ? juce::String ("0") : trimmed;
    };

    return half (digest.substring (0, 16)) + half (digest.substring (16));
}

const char* const workedExample =
    R"({"type": "object", "title": "Settings", "properties": {"truepeak": {"type": "number", "minimum": -12, "maximum": 0, "default": -1, "units": "dB", "description": "Ceiling"}, "active": {"type": "boolean", "title": "Active"}, "mode": {"anyOf": [{"const": "soft", "title": "Soft"}, {"const": "hard"}]}}, "required": ["truepeak", "active"]})";
} // namespace

TEST (SchemaHash, PinnedOraclesHold)
{
    // Keys come out sorted at each level, so active precedes truepeak and maximum precedes
    // minimum. Arrays keep their order: "required" still starts with truepeak. The title, default,
    // units and description members are gone.
    EXPECT_EQ (
        canonicalText (workedExample),
        R"({"properties": {"active": {"type": "boolean"}, "mode": {"anyOf": [{"const": "soft"}, {"const": "hard"}]}, "truepeak": {"maximum": 0, "minimum": -12, "type": "number"}}, "required": ["truepeak", "active"], "type": "object"})");
    EXPECT_EQ (ry::schemaHashOf (parse (workedExample)), "bda8a0abcc9de8a1ef2a66961d62dbad");

    // Both have a half with a leading zero digit, which the text drops.
    EXPECT_EQ (ry::schemaHashOf (parse (R"({"type": "integer", "enum": [40]})")), "b8bf19ba211cdf6ecc3a1da2233ad4");
    // This digest has 31 digits and the one above 30, so a hash cannot be recognised by a length
    // of 32.
    EXPECT_EQ (ry::schemaHashOf (parse (R"({"type": "integer", "enum": [6]})")), "869d7f1a2e697623d9c52d3e6319d29");
}

// Both sides hash text from the same canonical writer, so this catches an error in the hashing but
// not one in the text. The literal texts in the other tests cover that.
TEST (SchemaHash, AgreesWithXxhsumOverTheCanonicalText)
{
    const char* schemas[] = {
        workedExample,
        "{}",
        R"({"type": "array", "items": {"type": "number", "minimum": 0.25, "maximum": 1e-6}})",
        R"({"type": "object", "properties": {"name": {"type": "string", "enum": ["Ünïcödé \"q\" \\ \t", "😀"]}}})",
    };

    for (auto* schema : schemas)
    {
        SCOPED_TRACE (schema);
        const auto text = canonicalText (schema);
        const auto oracle = xxhsumOf (text);
        // An assertion, not an expectation: without the program each remaining schema would fail
        // in the same way.
        ASSERT_TRUE (oracle.isNotEmpty()) << "xxhsum (Debian package xxhash) is needed";
        EXPECT_EQ (ry::schemaHashOf (parse (schema)), oracle);
    }
}

TEST (SchemaHash, OnlyTheWalkedStructureCounts)
{
    struct Case
    {
        const char* name;
        const char* a;
        const char* b;
        bool same;
    };

    // The walk goes by position and type. Names inside "properties" are filtered like other keys,
    // so a property called title disappears, while enum entries are data and stay. "properties" is
    // sorted and reduced under type object, "items" reduced under type array; elsewhere they are
    // copied, and then even key order changes the hash. The numbers 1 and 1.0 differ because their
    // texts do.
    const Case cases[] = {
        { "root key order", R"({"type": "object", "required": ["a"]})", R"({"required": ["a"], "type": "object"})", true },
        { "property order", R"({"type": "object", "properties": {"a": {"type": "number"}, "b": {"type": "boolean"}}})",
          R"({"type": "object", "properties": {"b": {"type": "boolean"}, "a": {"type": "number"}}})", true },
        { "descriptive keys",
          R"({"type": "object", "properties": {"a": {"type": "number", "title": "A", "default": 1, "units": "dB"}}})",
          R"({"type": "object", "description": "x", "properties": {"a": {"type": "number"}}})", true },
        { "a property named title is dropped", R"({"type": "object", "properties": {"title": {"type": "string"}}})",
          R"({"type": "object", "properties": {}})", true },
        { "descriptive words inside enum stay", R"({"enum": ["title"]})", R"({"enum": ["units"]})", false },
        { "capitalised key stays", R"({"Title": "x"})", R"({})", false },
        { "properties under another type are copied as they are", R"({"type": "array", "properties": {"b": 1, "a": 2}})",
          R"({"type": "array", "properties": {"a": 2, "b": 1}})", false },
        { "items under another type are copied as they are", R"({"type": "object", "items": {"title": "x"}})",
          R"({"type": "object", "items": {}})", false },
        { "anyOf order matters", R"({"anyOf": [{"const": 1}, {"const": 2}]})", R"({"anyOf": [{"const": 2}, {"const": 1}]})",
          false },
        { "a changed range", R"({"type": "number", "maximum": 1})", R"({"type": "number", "maximum": 2})", false },
        { "integer and float differ", R"({"maximum": 1})", R"({"maximum": 1.0})", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (ry::schemaHashOf (parse (c.a)) == ry::schemaHashOf (parse (c.b)), c.same);
    }

    // Upper-case keys sort before lower-case ones; a prefix before its extensions.
    EXPECT_EQ (canonicalText (R"({"b": 1, "ab": 2, "a": 3, "Z": 4})"), R"({"Z": 4, "a": 3, "ab": 2, "b": 1})");
}

TEST (SchemaHash, MalformedSchemasCountAsEmptyObjects)
{
    const auto emptyHash = ry::schemaHashOf (parse ("{}"));

    for (auto* text : { "[1, 2]", "5", "null", "\"text\"", "not json at all", "" })
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (ry::schemaHashOf (parse (text)), emptyHash);
    }

    // Non-objects where the walk recurses: nothing crashes, each counts as {}.
    EXPECT_EQ (canonicalText (R"({"anyOf": [1, null, [2], {"title": "t"}]})"), R"({"anyOf": [{}, {}, {}, {}]})");
    // A malformed value is replaced by an empty one of the expected kind, and its key stays: an
    // array for anyOf, an object for "properties", for a single property and for "items".
    EXPECT_EQ (canonicalText (R"({"anyOf": {"const": 1}})"), R"({"anyOf": []})");
    EXPECT_EQ (canonicalText (R"({"type": "object", "properties": [1, 2]})"), R"({"properties": {}, "type": "object"})");
    EXPECT_EQ (canonicalText (R"({"type": "object", "properties": {"a": 7, "b": null}})"),
               R"({"properties": {"a": {}, "b": {}}, "type": "object"})");
    EXPECT_EQ (canonicalText (R"({"type": "array", "items": [{"type": "number"}]})"), R"({"items": {}, "type": "array"})");
}

TEST (CanonicalJson, NumbersAreWrittenInTheirShortestExactForm)
{
    struct Case
    {
        double value;
        const char* text;
    };

    // The shorter of plain and exponent notation wins: 1e+05 beats 100000, but 12345 beats
    // 1.2345e+04. A plain whole number then gains ".0", which keeps it apart from an integer.
    // Exponents have at least two digits. The last two rows are the smallest and largest positive
    // doubles.
    const Case cases[] = {
        { 2.0, "2.0" },
        { 0.25, "0.25" },
        { -12.5, "-12.5" },
        { 0.1, "0.1" },
        { 1e-6, "1e-06" },
        { 1e21, "1e+21" },
        { 100000.0, "1e+05" },
        { 12345.0, "12345.0" },
        { 123456789012.0, "123456789012.0" },
        { -0.0, "-0.0" },
        { 1.0 / 3.0, "0.3333333333333333" },
        { 5e-324, "5e-324" },
        { 1.7976931348623157e308, "1.7976931348623157e+308" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (ry::canonicalNumberText (c.value), c.text);
        // Negative zero equals zero in this comparison, so its sign is checked by the text above
        // alone.
        EXPECT_EQ (std::strtod (c.text, nullptr), c.value) << "reads back";
    }

    // JSON has no notation for infinity or NaN, so both become null and cannot be told apart in
    // the text.
    EXPECT_EQ (ry::canonicalNumberText (std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ (ry::canonicalNumberText (std::numeric_limits<double>::quiet_NaN()), "null");
    // 4294967296 is 2^32, too large for a 32-bit int, and must still be written as an integer
    // without ".0".
    EXPECT_EQ (ry::toCanonicalJson (parse ("[1, -7, 4294967296, 1.5, true, null]")), "[1, -7, 4294967296, 1.5, true, null]");
}

TEST (CanonicalJson, StringsAreEscapedToPureAscii)
{
    juce::String text;
    text << "q\"b\\" << juce::String::charToString (7) << "\b\t\n\f\r" << juce::String::charToString (1)
         << juce::String::charToString (0x7f) << juce::String::charToString (0xe9) << juce::String::charToString (0x1f600);

    EXPECT_EQ (ry::toCanonicalJson (text), "\"q\\\"b\\\\\\a\\b\\t\\n\\f\\r\\u0001\\u007f\\u00e9\\ud83d\\ude00\"");
    // Keys are escaped like values. "k" stays ahead of "e": the writer keeps the order it is
    // given, and sorting is the work of getCanonicalSchema.
    EXPECT_EQ (ry::toCanonicalJson (parse (R"({"k\u00e9": {}, "e": []})")), "{\"k\\u00e9\": {}, \"e\": []}");
}
