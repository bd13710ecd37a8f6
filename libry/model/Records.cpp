/*
 * Decodes parsed JSON into the account and assistant records. The fromJson functions share the
 * small readers at the top: text and integer fall back to an empty text or 0, while idOf applies
 * the stricter identifier rules and may throw. A throw abandons the record being decoded, so
 * callers get a complete record or an exception, not a half-filled one.
 */
#include "Records.h"

namespace ry
{
namespace
{
juce::String text (const juce::var& object, const char* key)
{
    return object.getProperty (key, {}).toString();
}

int integer (const juce::var& object, const char* key)
{
    return static_cast<int> (object.getProperty (key, {}));
}

bool isObject (const juce::var& v)
{
    return v.getDynamicObject() != nullptr;
}

// Converts one identifier. A missing or null one becomes an empty text without throwing, so a
// round with no "parentRoundId" still decodes.
juce::String idText (const juce::var& value)
{
    if (value.isVoid() || value.isUndefined())
        return {};

    // A number reads as its digits; an object would read as its heap address and an
    // array or a boolean as nothing meaningful: none of them belongs in a path.
    if (! value.isString() && ! value.isInt() && ! value.isInt64() && ! value.isDouble())
        throw juce::String ("an identifier that is not a text");

    // Counts characters, not bytes: 256 pass and 257 throw.
    if (value.toString().length() > maxIdLength)
        throw juce::String ("an identifier longer than " + juce::String (maxIdLength) + " characters");

    return value.toString();
}

juce::String idOf (const juce::var& object, const char* key)
{
    return idText (object.getProperty (key, {}));
}
} // namespace

// Tells an absent key from a stored 0, which integer cannot do.
std::optional<int> optionalInt (const juce::var& object, const juce::Identifier& key)
{
    if (! isObject (object) || ! object.hasProperty (key))
        return std::nullopt;

    return static_cast<int> (object.getProperty (key, {}));
}

// Returns a copy of the array, so the caller may iterate over it without holding on to the source
// object.
juce::Array<juce::var> arrayOf (const juce::var& object, const juce::Identifier& key)
{
    if (auto* array = object.getProperty (key, {}).getArray())
        return *array;

    return {};
}

std::shared_ptr<User> User::fromJson (const juce::var& json)
{
    auto u = std::make_shared<User>();
    u->id = idOf (json, "id");
    u->firstname = text (json, "firstname");
    u->lastname = text (json, "lastname");
    u->imageUrl = text (json, "imageUrl");
    return u;
}

std::shared_ptr<Conversation> Conversation::fromJson (const juce::var& json)
{
    auto c = std::make_shared<Conversation>();
    c->id = idOf (json, "id");
    c->name = text (json, "name");
    c->intent = text (json, "intent");

    // Keeps the order of the list. One unacceptable element throws and so discards the whole
    // conversation.
    for (auto& element : arrayOf (json, "roundIds"))
        c->roundIds.push_back (idText (element));

    const auto modified = text (json, "modifiedAt");
    // Without a text the time is the default juce::Time, which is the 1970 epoch.
    c->modifiedAt = modified.isNotEmpty() ? juce::Time::fromISO8601 (modified) : juce::Time();
    return c;
}

std::shared_ptr<Round> Round::fromJson (const juce::var& json)
{
    auto r = std::make_shared<Round>();
    r->id = idOf (json, "id");
    r->parentRoundId = idOf (json, "parentRoundId");
    r->role = text (json, "role");
    r->prompt = text (json, "prompt");
    // Stays an undecoded juce::var. When it is an object it is shared with json, so a change
    // through one is seen through the other.
    r->settings = json.getProperty ("settings", {});
    r->description = text (json, "description");
    r->intent = text (json, "intent");
    r->orchestratorModelId = optionalInt (json, "orchestratorModelId");
    r->workerModelId = optionalInt (json, "workerModelId");
    r->descriptionModelId = optionalInt (json, "descriptionModelId");
    return r;
}

std::shared_ptr<Model> Model::fromJson (const juce::var& json)
{
    auto m = std::make_shared<Model>();
    m->id = integer (json, "id");
    m->providerId = integer (json, "providerId");
    m->providerModelId = text (json, "providerModelId");
    // Optional, unlike the two ids above, which read as 0 when they are missing.
    m->parentModelId = optionalInt (json, "parentModelId");
    m->name = text (json, "name");
    return m;
}

std::shared_ptr<PlanEntry> PlanEntry::fromJson (const juce::var& json)
{
    // The pointer outlives the temporary juce::var because its array is reference counted and json
    // still holds it.
    auto* parameters = json.getProperty ("parameters", {}).getArray();

    // An empty array is accepted and gives an entry without parameters; a missing one throws.
    if (parameters == nullptr)
        throw juce::String ("malformed Plan json");

    auto p = std::make_shared<PlanEntry>();
    p->section = text (json, "section");
    p->workerPrompt = text (json, "workerPrompt");

    for (auto& element : *parameters)
        p->parameters.push_back (element.toString());

    return p;
}

std::shared_ptr<Dataset> Dataset::fromJson (const juce::var& json)
{
    auto d = std::make_shared<Dataset>();
    d->id = idOf (json, "id");
    d->userId = text (json, "user_id");
    d->productId = text (json, "product_id");
    d->name = text (json, "name");
    d->description = text (json, "description");
    d->url = text (json, "url");
    return d;
}
} // namespace ry
