/*
 * Turns sign-in JSON into a Session and back. tryParse checks the tokens first and only then runs
 * the private constructor, which copies the fields, clamps the times and takes the user id from
 * the ID token's payload. That payload goes through base64URLtoJSON, which throws on bad input;
 * both callers here catch it. toJson writes the keys the constructor reads, leaving out the user
 * id, which is derived again on each load.
 */
#include "Session.h"

#include <core/io/SafeText.h>

#include <cmath>
#include <ctime>

namespace ry
{
namespace
{
// Empty pieces count, so the number of parts is exact: "a..c" gives three with an empty middle,
// "a.b." three with an empty last, and an empty text gives one empty part.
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

// Gives an empty id instead of failing when the token does not have three parts, its payload does
// not decode or the property is absent. The unchecked public constructor can therefore take a
// broken token.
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

// Bounds of the stored times: a lifetime of at most ten years, an issue time
// between 1970 and the year 9999. Anything outside (INT_MIN, 1e300, a digit string
// longer than 64 bits) lands on the nearest bound instead of overflowing.
constexpr juce::int64 maxLifetimeSeconds = 10LL * 366 * 24 * 3600;
constexpr juce::int64 maxIssueTime = 253402300799LL;

// Brings a number or a digit string into lo..hi. Text is read as optional leading space, one sign
// and digits up to the first other character, so "3600s" gives 3600, and a text without digits
// counts as 0 before the limits apply.
juce::int64 clampedInteger (const juce::var& v, juce::int64 lo, juce::int64 hi)
{
    if (v.isString())
    {
        const auto text = v.toString().trimStart();
        auto p = text.getCharPointer();
        const bool negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        juce::int64 magnitude = 0;

        // Sticking at hi + 1 keeps the next multiplication within 64 bits while still marking the
        // value as too large. With hi = 316224000, "9999999999" stays at 316224001 and comes out
        // as 316224000.
        for (; *p >= '0' && *p <= '9'; ++p)
            magnitude = juce::jmin<juce::int64> (magnitude * 10 + (*p - '0'), hi + 1);

        return juce::jlimit (lo, hi, negative ? -magnitude : magnitude);
    }

    if (v.isDouble())
    {
        const auto d = static_cast<double> (v);
        // The limits are applied while the value is still a double, because converting an
        // out-of-range double to an integer is undefined. NaN compares with nothing, so it is
        // handled first.
        return std::isnan (d) ? 0
                              : static_cast<juce::int64> (juce::jlimit (static_cast<double> (lo), static_cast<double> (hi), d));
    }

    return juce::jlimit (lo, hi, static_cast<juce::int64> (v));
}
} // namespace

juce::var base64URLtoJSON (juce::String part)
{
    // JWT parts come without padding, so it is restored here. Six characters get two "=" and pass;
    // five get three, and the check below refuses the first of them because it stands second in
    // its group.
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

    return SafeText::parseJson (SafeText::decodeUtf8 (decoded.getData(), decoded.getDataSize()));
}

Session::Session (const juce::String& json) : Session (SafeText::parseJson (json)) {}

// Members are initialised in the order the class declares them, so idToken must stay declared
// before userId, which is derived from it. Without "issued_on" the session counts as issued now,
// and toJson then keeps that time.
Session::Session (const juce::var& o)
    : idToken (o.getProperty ("id_token", {}).toString()), accessToken (o.getProperty ("access_token", {}).toString()),
      refreshToken (o.getProperty ("refresh_token", {}).toString()), tokenType (o.getProperty ("token_type", {}).toString()),
      expiresIn (static_cast<int> (clampedInteger (o.getProperty ("expires_in", {}), 0, maxLifetimeSeconds))),
      issuedOn (o.hasProperty ("issued_on") ? clampedInteger (o.getProperty ("issued_on", {}), 0, maxIssueTime)
                                            : static_cast<juce::int64> (std::time (nullptr))),
      userId (userIdFromIdToken (idToken))
{
}

// Sets whyNot only when it returns null; on success the caller's text is left as it was.
std::shared_ptr<Session> Session::tryParse (const juce::String& json, juce::String& whyNot)
{
    try
    {
        const auto parsed = SafeText::parseJson (json);
        auto* object = parsed.getDynamicObject();

        if (object == nullptr || parsed.isArray())
        {
            whyNot = "not a JSON object";
            return nullptr;
        }

        // A key with a number, a null or an empty text is reported as missing too. The reason
        // names the key and never quotes a token.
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
            // Decoded only to see whether it throws. A payload that is valid base64url but not
            // JSON passes, and the session then has an empty userId.
            base64URLtoJSON (pieces[1]);
        }
        catch (...)
        {
            whyNot = "id_token does not decode";
            return nullptr;
        }

        // std::make_shared could not reach the private constructor, hence the plain new.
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
    // The var takes over the reference-counted object and frees it after the text is made.
    return juce::JSON::toString (juce::var (object), false);
}
} // namespace ry
