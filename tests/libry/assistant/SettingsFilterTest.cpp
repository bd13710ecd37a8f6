/*
 * Checks that filterSettingsBySchema passes on a setting only if the schema declares it and admits
 * its value, and that it reports what it leaves out. Results are compared as canonical JSON text,
 * which makes member order and the difference between 28 and 28.0 part of each check. The list of
 * dropped members is checked beside the result, by count or by wording.
 */
#include <SettingsFilter.h>

#include <CanonicalJsonWriter.h>

#include <gtest/gtest.h>

namespace
{
// Each property stands for one kind of rule. "free" has an empty schema and admits any value,
// while "broken" has a schema that is not an object and admits none.
const char* const schemaText = R"({
  "type": "object",
  "properties": {
    "gain":    { "type": "number", "minimum": -12, "maximum": 12 },
    "bands":   { "type": "integer", "minimum": 4, "exclusiveMaximum": 29 },
    "active":  { "type": "boolean" },
    "mode":    { "type": "string", "enum": ["soft", "hard"] },
    "shape":   { "anyOf": [ { "const": "round" }, { "const": "square" } ] },
    "ratio":   { "type": ["number", "null"], "exclusiveMinimum": 0 },
    "band":    { "type": "object", "properties": { "freq": { "type": "number", "minimum": 20, "maximum": 20000 } } },
    "gains":   { "type": "array", "items": { "type": "number", "maximum": 0 } },
    "free":    {},
    "broken":  [1, 2]
  }
})";

juce::String filtered (const char* settings, juce::StringArray& dropped)
{
    return ry::toCanonicalJson (
        ry::filterSettingsBySchema (juce::JSON::parse (juce::String (settings)), juce::JSON::parse (schemaText), dropped));
}
} // namespace

TEST (SettingsFilter, PassesOnlyDeclaredKeysWithAdmissibleValues)
{
    struct Case
    {
        const char* settings;
        const char* expected;
        int numDropped;
    };

    // Plain limits are inclusive, so a gain of 12 passes; bands must stay below 29. Nothing is
    // converted: "3" and true are no numbers, and 1 is no boolean, yet 28.0 counts as an integer
    // and stays 28.0. An object loses just its bad members and may end up empty, but one bad item
    // costs the whole array and gives two reports.
    const Case cases[] = {
        { R"({"gain": 2.5, "bands": 8, "active": true, "mode": "soft"})",
          R"({"gain": 2.5, "bands": 8, "active": true, "mode": "soft"})", 0 },
        { R"({"gain": 12, "bands": 28.0, "ratio": null, "shape": "square", "free": [1, "x"]})",
          R"({"gain": 12, "bands": 28.0, "ratio": null, "shape": "square", "free": [1, "x"]})", 0 },
        { R"({"secret": "x", "gain": 1})", R"({"gain": 1})", 1 },
        { R"({"gain": 12.01})", "{}", 1 },
        { R"({"gain": "3"})", "{}", 1 },
        { R"({"gain": true})", "{}", 1 },
        { R"({"bands": 29})", "{}", 1 },
        { R"({"bands": 8.5})", "{}", 1 },
        { R"({"active": 1})", "{}", 1 },
        { R"({"mode": "SOFT"})", "{}", 1 },
        { R"({"mode": 1})", "{}", 1 },
        { R"({"shape": "triangle"})", "{}", 1 },
        { R"({"ratio": 0})", "{}", 1 },
        { R"({"band": {"freq": 1000, "q": 2}})", R"({"band": {"freq": 1000}})", 1 },
        { R"({"band": {"freq": 5}})", R"({"band": {}})", 1 },
        { R"({"band": [1]})", "{}", 1 },
        { R"({"gains": [0, -3.5]})", R"({"gains": [0, -3.5]})", 0 },
        { R"({"gains": [0, 1]})", "{}", 2 },
        { R"({"broken": 1})", "{}", 1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.settings);
        juce::StringArray dropped;
        EXPECT_EQ (filtered (c.settings, dropped), c.expected);
        EXPECT_EQ (dropped.size(), c.numDropped) << dropped.joinIntoString ("; ");
    }
}

TEST (SettingsFilter, ReportsDroppedMembersByPathNeverByValue)
{
    juce::StringArray dropped;
    filtered (R"({"password": "hunter2", "band": {"freq": 99999}})", dropped);
    // One member is undeclared, the other is above its maximum of 20000. Both reports start with
    // the dotted path, and neither may repeat the value, which could be a secret.
    ASSERT_EQ (dropped.size(), 2);
    EXPECT_TRUE (dropped[0].startsWith ("password: "));
    EXPECT_TRUE (dropped[1].startsWith ("band.freq: "));
    EXPECT_FALSE (dropped.joinIntoString ("\n").contains ("hunter2"));
    EXPECT_FALSE (dropped.joinIntoString ("\n").contains ("99999"));
}

TEST (SettingsFilter, NonObjectsAndSchemasThatDescribeNothingPassNothing)
{
    juce::StringArray dropped;
    // Settings that are not an object give void, whereas an object whose members are all dropped
    // gives {}.
    EXPECT_TRUE (ry::filterSettingsBySchema (juce::JSON::parse ("[1, 2]"), juce::JSON::parse (schemaText), dropped).isVoid());
    EXPECT_TRUE (ry::filterSettingsBySchema (juce::JSON::parse ("3"), juce::JSON::parse (schemaText), dropped).isVoid());

    // None of these has a usable "properties" object, so gain counts as undeclared and is dropped
    // rather than let through.
    for (auto* schema : { "null", "[1]", R"({"type": "object"})", R"({"properties": [1]})" })
    {
        SCOPED_TRACE (schema);
        // Cleared so that the count below belongs to this schema alone.
        dropped.clear();
        EXPECT_EQ (ry::toCanonicalJson (ry::filterSettingsBySchema (juce::JSON::parse (R"({"gain": 1})"),
                                                                    juce::JSON::parse (juce::String (schema)), dropped)),
                   "{}");
        EXPECT_EQ (dropped.size(), 1);
    }
}
