/*
 * Rebuilds a settings object from only those members that its schema admits.
 * filterSettingsBySchema starts at the root, filterObject pairs members with their property
 * schemas, and admit judges one value, going back to filterObject for nested objects and to itself
 * for array elements. An empty optional from admit means refused, which is different from an
 * admitted null. The caller's dropped list is passed down the whole walk and collects paths with
 * reasons, except during anyOf trials, which write to a scratch list.
 */
#include "SettingsFilter.h"

#include "CanonicalJsonWriter.h"

#include <cmath>
#include <optional>

namespace ry
{
namespace
{
bool isNumber (const juce::var& v)
{
    return v.isInt() || v.isInt64() || v.isDouble();
}

// juce::var's own comparison converts between types ("1" equals 1): values here
// must match in kind as well.
bool sameJson (const juce::var& a, const juce::var& b)
{
    // Numbers compare by value whatever their storage, so an int 1 equals a double 1.0.
    if (isNumber (a) && isNumber (b))
        return static_cast<double> (a) == static_cast<double> (b);

    if (a.isString() && b.isString())
        return a.toString() == b.toString();

    if (a.isBool() && b.isBool())
        return static_cast<bool> (a) == static_cast<bool> (b);

    // Past the pairs above, one scalar of these kinds means that the two kinds differ.
    if (isNumber (a) || isNumber (b) || a.isString() || b.isString() || a.isBool() || b.isBool())
        return false;

    // Objects, arrays and voids remain. juce::var itself compares objects by identity, so two
    // equal objects parsed separately would not match without the text form.
    return toCanonicalJson (a) == toCanonicalJson (b);
}

bool hasType (const juce::var& v, const juce::String& type)
{
    if (type == "number")
        return isNumber (v) && std::isfinite (static_cast<double> (v));
    // 3.0 counts as an integer and 3.5 does not. The finite test is needed because the floor of
    // infinity equals infinity.
    if (type == "integer")
        return v.isInt() || v.isInt64()
               || (v.isDouble() && std::isfinite (static_cast<double> (v))
                   && std::floor (static_cast<double> (v)) == static_cast<double> (v));
    if (type == "boolean")
        return v.isBool();
    if (type == "string")
        return v.isString();
    if (type == "object")
        return v.getDynamicObject() != nullptr;
    if (type == "array")
        return v.isArray();
    if (type == "null")
        return v.isVoid();
    // An unknown type word matches no value, so the value is refused.
    return false;
}

// Declared ahead because filterObject and admit call each other.
std::optional<juce::var> admit (const juce::var& value, const juce::var& schema, const juce::String& path,
                                juce::StringArray& dropped);

// Expects settings to hold an object, since it is dereferenced unchecked; both callers test that
// first. When properties is not an object, known is null and each member is dropped.
juce::var filterObject (const juce::var& settings, const juce::var& properties, const juce::String& path,
                        juce::StringArray& dropped)
{
    // The juce::var returned at the end takes the reference to this counted object.
    auto* result = new juce::DynamicObject();
    auto* known = properties.getDynamicObject();

    for (auto& member : settings.getDynamicObject()->getProperties())
    {
        const auto key = member.name.toString();
        // Member "gain" inside "osc" is reported as "osc.gain"; at the root the path is empty and
        // no dot is added.
        const auto memberPath = path.isEmpty() ? key : path + "." + key;

        if (known == nullptr || ! known->hasProperty (member.name))
        {
            dropped.add (memberPath + ": not in the schema");
            continue;
        }

        // A refused member is simply left out, and its siblings are still judged.
        if (auto admitted = admit (member.value, known->getProperty (member.name), memberPath, dropped))
            result->setProperty (member.name, *admitted);
    }

    return juce::var (result);
}

std::optional<juce::var> reject (const juce::String& path, const char* reason, juce::StringArray& dropped)
{
    dropped.add (path + ": " + reason);
    return std::nullopt;
}

// Each rule present must pass, in the order anyOf, const, enum, type, range, and only then are
// members or elements visited. A schema object without rules admits a value unchanged, apart from
// numbers that are not finite.
std::optional<juce::var> admit (const juce::var& value, const juce::var& schema, const juce::String& path,
                                juce::StringArray& dropped)
{
    auto* rules = schema.getDynamicObject();

    if (rules == nullptr)
        return reject (path, "its schema is not an object", dropped);

    if (rules->hasProperty ("anyOf"))
    {
        auto* alternatives = rules->getProperty ("anyOf").getArray();
        bool passed = false;

        if (alternatives != nullptr)
        {
            for (auto& alternative : *alternatives)
            {
                // A failed alternative is not a refusal as long as another may pass, so its
                // reasons stay out of the caller's list.
                juce::StringArray ignored;

                if (admit (value, alternative, path, ignored).has_value())
                {
                    passed = true;
                    break;
                }
            }
        }

        if (! passed)
            return reject (path, "matches none of its alternatives", dropped);
    }

    if (rules->hasProperty ("const") && ! sameJson (value, rules->getProperty ("const")))
        return reject (path, "differs from its constant", dropped);

    if (rules->hasProperty ("enum"))
    {
        // An "enum" that is empty or no array lists nothing, so it refuses every value.
        auto* choices = rules->getProperty ("enum").getArray();
        bool listed = false;

        if (choices != nullptr)
            for (auto& choice : *choices)
                listed = listed || sameJson (value, choice);

        if (! listed)
            return reject (path, "not one of its choices", dropped);
    }

    if (rules->hasProperty ("type"))
    {
        const auto type = rules->getProperty ("type");
        bool typed = false;

        // A list passes if one of its words fits: ["number", "null"] admits 2.5 and null. A "type"
        // that is neither text nor list leaves typed false.
        if (auto* types = type.getArray())
        {
            for (auto& t : *types)
                typed = typed || (t.isString() && hasType (value, t.toString()));
        }
        else if (type.isString())
        {
            typed = hasType (value, type.toString());
        }

        if (! typed)
            return reject (path, "not of its type", dropped);
    }

    // Limits concern numbers only; other kinds skip this block.
    if (isNumber (value))
    {
        const auto x = static_cast<double> (value);

        // Must come before the limits: comparisons with NaN are false, so it would slip past all
        // four.
        if (! std::isfinite (x))
            return reject (path, "not a finite number", dropped);

        // A missing or non-numeric limit gives an empty optional and sets no bound. With minimum 0
        // and exclusiveMaximum 1, the value 0 passes and 1 is refused.
        auto limit = [rules] (const char* key) -> std::optional<double> {
            const auto v = rules->getProperty (key);
            return isNumber (v) ? std::optional<double> (static_cast<double> (v)) : std::nullopt;
        };

        if (auto m = limit ("minimum"); m && x < *m)
            return reject (path, "below its minimum", dropped);
        if (auto m = limit ("maximum"); m && x > *m)
            return reject (path, "above its maximum", dropped);
        if (auto m = limit ("exclusiveMinimum"); m && x <= *m)
            return reject (path, "not above its exclusive minimum", dropped);
        if (auto m = limit ("exclusiveMaximum"); m && x >= *m)
            return reject (path, "not below its exclusive maximum", dropped);
    }

    if (value.getDynamicObject() != nullptr && rules->hasProperty ("properties"))
        return filterObject (value, rules->getProperty ("properties"), path, dropped);

    // Unlike an object, an array is kept or refused as a whole, so admitted elements keep their
    // indexes. A bad third element of "gains" adds two lines, one for "gains[2]" and one for
    // "gains".
    if (auto* elements = value.getArray(); elements != nullptr && rules->hasProperty ("items"))
    {
        juce::Array<juce::var> admitted;

        for (int i = 0; i < elements->size(); ++i)
        {
            auto element =
                admit (elements->getReference (i), rules->getProperty ("items"), path + "[" + juce::String (i) + "]", dropped);

            if (! element.has_value())
                return reject (path, "holds an element its schema refuses", dropped);

            // Stores the result of admit, not the original, because an object element may have
            // lost members.
            admitted.add (*element);
        }

        return juce::var (admitted);
    }

    return value;
}
} // namespace

// Reads only "properties" from the root schema; without it, every member is reported as not in the
// schema.
juce::var filterSettingsBySchema (const juce::var& settings, const juce::var& schema, juce::StringArray& dropped)
{
    if (settings.getDynamicObject() == nullptr)
        return {};

    return filterObject (settings, schema.getProperty ("properties", {}), {}, dropped);
}
} // namespace ry
