#include "Session.h"

#include <ctime>

namespace ry
{
namespace
{
    juce::StringArray splitKeepingEmpty (const juce::String& text)
    {
        juce::StringArray parts;
        int start = 0;

        for (;;)
        {
            const auto dot = text.indexOfChar (start, '.');

            if (dot < 0)
            {
                parts.add (text.substring (start));
                return parts;
            }

            parts.add (text.substring (start, dot));
            start = dot + 1;
        }
    }

    juce::String userIdFromIdToken (const juce::String& idToken)
    {
        const auto parts = splitKeepingEmpty (idToken);

        if (parts.size() != 3)
            return {};

        try
        {
            const auto payload = base64URLtoJSON (parts[1]);

            if (auto* object = payload.getDynamicObject(); object != nullptr && object->hasProperty ("cognito:username"))
                return object->getProperty ("cognito:username").toString();
        }
        catch (...)
        {
        }

        return {};
    }

    juce::int64 toInt64 (const juce::var& v)
    {
        if (v.isString())
            return v.toString().getLargeIntValue();

        return static_cast<juce::int64> (v);
    }
} // namespace

juce::var base64URLtoJSON (juce::String part)
{
    while (part.length() % 4 != 0)
        part << "=";

    part = part.replaceCharacter ('_', '/').replaceCharacter ('-', '+');

    static const juce::String alphabet ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    const juce::String invalid ("JWT payload is not a valid Base64-encoded string");

    for (int i = 0; i < part.length(); ++i)
    {
        const auto c = part[i];

        if (c == '=')
        {
            // Padding only at the end of the last group, never in its first two places.
            if (i % 4 < 2 || i < part.length() - 2 || part.substring (i).containsAnyOf (alphabet))
                throw invalid;
        }
        else if (! alphabet.containsChar (c))
        {
            throw invalid;
        }
    }

    juce::MemoryOutputStream decoded;

    if (! juce::Base64::convertFromBase64 (decoded, part))
        throw invalid;

    return juce::JSON::parse (decoded.toUTF8());
}

Session::Session (const juce::String& json) : Session (juce::JSON::parse (json)) {}

Session::Session (const juce::var& o)
    : idToken (o.getProperty ("id_token", {}).toString()),
      accessToken (o.getProperty ("access_token", {}).toString()),
      refreshToken (o.getProperty ("refresh_token", {}).toString()),
      tokenType (o.getProperty ("token_type", {}).toString()),
      expiresIn (static_cast<int> (toInt64 (o.getProperty ("expires_in", {})))),
      issuedOn (o.hasProperty ("issued_on") ? toInt64 (o.getProperty ("issued_on", {}))
                                            : static_cast<juce::int64> (std::time (nullptr))),
      userId (userIdFromIdToken (idToken))
{
}

std::shared_ptr<Session> Session::tryParse (const juce::String& json, juce::String& whyNot)
{
    try
    {
        const auto parsed = juce::JSON::parse (json);
        auto* object = parsed.getDynamicObject();

        if (object == nullptr || parsed.isArray())
        {
            whyNot = "not a JSON object";
            return nullptr;
        }

        for (auto* key : { "id_token", "access_token", "refresh_token" })
        {
            const auto value = object->getProperty (key);

            if (! object->hasProperty (key) || ! value.isString() || value.toString().isEmpty())
            {
                whyNot = juce::String ("missing ") + key;
                return nullptr;
            }
        }

        const auto pieces = splitKeepingEmpty (object->getProperty ("id_token").toString());

        if (pieces.size() != 3)
        {
            whyNot = "id_token is not a JWT";
            return nullptr;
        }

        try
        {
            base64URLtoJSON (pieces[1]);
        }
        catch (...)
        {
            whyNot = "id_token does not decode";
            return nullptr;
        }

        return std::shared_ptr<Session> (new Session (parsed));
    }
    catch (...)
    {
        whyNot = "not a JSON object";
        return nullptr;
    }
}

juce::String Session::toJson() const
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("id_token", idToken);
    object->setProperty ("access_token", accessToken);
    object->setProperty ("refresh_token", refreshToken);
    object->setProperty ("token_type", tokenType);
    object->setProperty ("expires_in", expiresIn);
    object->setProperty ("issued_on", issuedOn);
    return juce::JSON::toString (juce::var (object), false);
}
} // namespace ry
