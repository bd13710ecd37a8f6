/*
 * Reduces a settings schema to the parts that shape its values, then hashes the text of that form.
 * The recursion builds a new tree and leaves the input alone. Keys are filtered and sorted before
 * they are copied, since the member order of the result becomes the order of the text and so
 * decides the hash. A change to the filter, the order or the walk can therefore give existing
 * schemas new hashes.
 */
#include "CanonicalSchema.h"

#include "CanonicalJsonWriter.h"

#include <xxhash.h>

#include <algorithm>

namespace
{
bool isDescriptiveKey (const juce::String& key)
{
    return key == "description" || key == "title" || key == "default" || key == "units";
}

// Hosts have sent arrays where a schema object belongs; juce::var::isObject() is true
// for arrays too, so only a real DynamicObject counts.
const juce::NamedValueSet& membersOf (const juce::var& value)
{
    static const juce::NamedValueSet none;

    if (auto* object = value.getDynamicObject())
        return object->getProperties();

    return none;
}
} // namespace

juce::var getCanonicalSchema (const juce::var& schema, bool isPropertyMap)
{
    const auto& members = membersOf (schema);
    juce::StringArray keys;
    juce::String type;

    // The type is picked up in this first pass because in sorted order "items" and "properties"
    // come before "type".
    for (int i = 0; i < members.size(); ++i)
    {
        const auto key = members.getName (i).toString();

        if (key == "type")
            type = members.getValueAt (i).toString();

        if (! isDescriptiveKey (key))
            keys.add (key);
    }

    // juce::String's ordering compares code points one by one, which is the order the
    // hash needs; StringArray::sort would compare case-insensitively.
    std::sort (keys.begin(), keys.end(), [] (const juce::String& a, const juce::String& b) { return a < b; });

    auto* result = new juce::DynamicObject();

    for (auto& key : keys)
    {
        const auto& value = *members.getVarPointer (key);

        // Keys here are property names, so one called "items" or "anyOf" must not be taken for a
        // schema keyword.
        if (isPropertyMap)
        {
            result->setProperty (key, getCanonicalSchema (value, false));
        }
        else if (key == "anyOf")
        {
            juce::Array<juce::var> alternatives;

            if (auto* array = value.getArray())
                for (auto& element : *array)
                    alternatives.add (getCanonicalSchema (element, false));

            result->setProperty (key, alternatives);
        }
        else if (key == "items" && type == "array")
        {
            result->setProperty (key, getCanonicalSchema (value, false));
        }
        else if (key == "properties" && type == "object")
        {
            result->setProperty (key, getCanonicalSchema (value, true));
        }
        else
        {
            // Copied as it stands, so the order of an "enum" list, for example, counts towards the
            // hash.
            result->setProperty (key, value);
        }
    }

    return juce::var (result);
}

namespace ry
{
juce::String schemaHashOf (const juce::var& schema)
{
    const auto text = toCanonicalJson (getCanonicalSchema (schema, false));
    const auto hash = XXH3_128bits (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // Neither half is padded: high 0x1f and low 0x2 give "1f2".
    return juce::String::toHexString (static_cast<juce::uint64> (hash.high64))
           + juce::String::toHexString (static_cast<juce::uint64> (hash.low64));
}
} // namespace ry
