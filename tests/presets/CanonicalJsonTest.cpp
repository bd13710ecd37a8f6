/*
 * Checks CanonicalJson::sortedObjectText against a slower reference that sorts an object's
 * properties into a copy and lets JUCE's JSON writer print it. One test feeds both with
 * hand-picked numbers, names and nested values, the other with 50 objects of 400 random doubles.
 * The two texts must agree to the character, since content hashes are taken from such text.
 */
#include "presets/CanonicalJson.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
/** The canonical text the slow way, as content hashes have always been taken: a
    copy of the object with its properties sorted, written by JUCE's JSON writer. */
juce::String sortedCopyWrittenByJuce (const juce::var& object)
{
    auto sorted = std::make_unique<juce::DynamicObject>();

    if (auto* source = object.getDynamicObject())
    {
        std::vector<const juce::NamedValueSet::NamedValue*> properties;
        for (const auto& property : source->getProperties())
            properties.push_back (&property);
        // Names compare by character code, so "Upper" comes before "d0", and "d10" before "d2".
        std::sort (properties.begin(), properties.end(),
                   [] (const auto* a, const auto* b) { return a->name.getCharPointer().compare (b->name.getCharPointer()) < 0; });
        // setProperty puts a new name at the end, so adding in sorted order fixes the printed
        // order. Values are passed on as they are: a nested object keeps its own order.
        for (const auto* property : properties)
            sorted->setProperty (property->name, property->value);
    }

    // release hands the object to the var, which counts references to it. The text is on one line
    // with at most 15 decimal places.
    return juce::JSON::toString (juce::var (sorted.release()), true, 15);
}
}

TEST (CanonicalJson, WritesWhatJuceWritesForEdgeValuesNamesAndNesting)
{
    // The values cluster where a number's printed form may change: both zeros, close around
    // 1.0e-5, just under powers of ten, half past the 32-bit integer range, the smallest double,
    // infinity and NaN.
    const double doubles[] = { 0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0.5,
                               0.1,
                               1.0 / 3.0,
                               -2.0 / 3.0,
                               1.0e-5,
                               -1.0e-5,
                               1.0000001e-5,
                               9.99999e-6,
                               0.0001,
                               0.001,
                               0.01,
                               0.09999999999999999,
                               0.1,
                               0.99999999999999999,
                               9.999999999999998,
                               10.0,
                               99.99999999999999,
                               999.9999999999999,
                               9999.999999999998,
                               99999.99999999999,
                               999999.9999999999,
                               999999.0,
                               1.0e6,
                               -1.0e6,
                               1.0e7,
                               123456.789,
                               3.14159265358979,
                               2147483647.5,
                               -2147483648.5,
                               1.0e300,
                               5.0e-324,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN() };

    juce::var object (new juce::DynamicObject());
    int n = 0;
    for (const auto d : doubles)
        object.getDynamicObject()->setProperty ("d" + juce::String (n++), d);

    auto* nested = new juce::DynamicObject();
    // z goes in before a and stays there in the reference, so sorting nested objects as well would
    // break the match.
    nested->setProperty ("z", 0.25);
    nested->setProperty ("a", "text");
    object.getDynamicObject()->setProperty ("nested", juce::var (nested));
    object.getDynamicObject()->setProperty ("list", juce::Array<juce::var> { 1, 0.5, "x", juce::var() });
    object.getDynamicObject()->setProperty ("int", 42);
    // The cast binds before the shift, so the 1 is 64 bits wide and the result, 2^40, fits.
    object.getDynamicObject()->setProperty ("int64", (juce::int64) 1 << 40);
    object.getDynamicObject()->setProperty ("flag", true);
    object.getDynamicObject()->setProperty ("none", juce::var());
    object.getDynamicObject()->setProperty ("quote\"and\\slash", "a\nb\t\"c\"");
    object.getDynamicObject()->setProperty (juce::String (juce::CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f")), "\xe2\x82\xac");
    object.getDynamicObject()->setProperty ("Upper", 1);

    EXPECT_EQ (CanonicalJson::sortedObjectText (object), sortedCopyWrittenByJuce (object));
    EXPECT_EQ (CanonicalJson::sortedObjectText (juce::var (new juce::DynamicObject())), "{}");
    // A value that is no object has no properties to write and reads as the empty object.
    EXPECT_EQ (CanonicalJson::sortedObjectText (juce::var (3)), "{}");
    EXPECT_EQ (CanonicalJson::sortedObjectText (juce::var()), "{}");
}

TEST (CanonicalJson, WritesWhatJuceWritesForRandomDoublesOfEveryMagnitude)
{
    // The fixed seed gives the same generator sequence in each run, so a mismatch can be repeated.
    std::mt19937_64 random (32);
    std::uniform_real_distribution<double> mantissa (-1.0, 1.0);
    std::uniform_int_distribution<int> exponent (-9, 9);

    for (int round = 0; round < 50; ++round)
    {
        juce::var object (new juce::DynamicObject());
        for (int i = 0; i < 400; ++i)
        {
            const auto value = mantissa (random) * std::pow (10.0, exponent (random));
            // Parameter values are often short decimals, rounded to a few places.
            const auto rounded = std::round (value * 1000.0) / 1000.0;
            // Even names keep the full value and odd ones the rounded one: 12.3456789 becomes
            // 12.346, and a tiny negative value becomes -0.
            object.getDynamicObject()->setProperty ("p" + juce::String (i), i % 2 == 0 ? value : rounded);
        }
        SCOPED_TRACE (round);
        ASSERT_EQ (CanonicalJson::sortedObjectText (object), sortedCopyWrittenByJuce (object));
    }
}
