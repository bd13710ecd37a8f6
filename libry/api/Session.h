#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace ry
{
/** One signed-in session: the tokens the sign-in service issued, their lifetime and
    the user id carried in the ID token. Immutable; shared by whoever holds it. */
class Session
{
public:
    /** Builds the record from JSON text without checking it; use tryParse. */
    explicit Session (const juce::String& json);

    /** The only validating way in. Returns null and a short reason when `json` is not
        an object holding non-empty "id_token", "access_token" and "refresh_token"
        texts with an ID token of three dot-separated parts whose middle decodes. */
    static std::shared_ptr<Session> tryParse (const juce::String& json, juce::String& whyNot);

    /** The file form: one JSON object in a fixed member order. */
    juce::String toJson() const;

    const juce::String idToken;
    const juce::String accessToken;
    const juce::String refreshToken;
    const juce::String tokenType;
    const int expiresIn;
    const juce::int64 issuedOn;
    const juce::String userId;

private:
    Session (const juce::var& object);
};

/** Decodes one base64url part of a JWT and parses it as JSON (a text that is not JSON
    gives a void value). Throws a juce::String when the part is not valid base64url. */
juce::var base64URLtoJSON (juce::String part);
} // namespace ry
