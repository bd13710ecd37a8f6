/*
 * Runs JSON texts through Session::tryParse and checks either the reason for a refusal or the
 * fields of the session it returns. Tokens are built by the helpers below, so a case can choose
 * the payload from which the user id is read. Missing or malformed tokens refuse the session,
 * whereas odd times and unusable user names are bent to a usable value. Each case passes in its
 * own reason text where a refusal is expected.
 */
#include <Session.h>
#include <Pkce.h>

#include <gtest/gtest.h>

#include <ctime>

using namespace ry;

namespace
{
// Joins three parts with dots, of which only the middle one varies. The payload is encoded from
// its UTF-8 bytes, so the size passed on is a byte count, which exceeds the character count for
// non-ASCII text.
juce::String jwtWithPayload (const juce::String& payloadJson)
{
    const auto utf8 = payloadJson.toStdString();
    return "eyJhbGciOiJub25lIn0." + Pkce::base64Url (utf8.data(), utf8.size()) + ".sig";
}

// Built on first use: JUCE's own statics must exist before any stream is made.
juce::String aliceToken()
{
    return jwtWithPayload (R"({"cognito:username":"alice"})");
}
} // namespace

TEST (Session, TryParseRejectsTextsThatAreNoSessionWithItsReason)
{
    struct Case
    {
        juce::String json;
        const char* reason;
    };

    // When several fields are missing, id_token is the one reported, as "{}" shows. An empty text
    // and a number both count as a missing token. A JWT must have exactly three parts, and a stray
    // '*' or an '=' inside the payload stops it from decoding.
    const Case cases[] = {
        { "[1,2]", "not a JSON object" },
        { "\"text\"", "not a JSON object" },
        { "not json", "not a JSON object" },
        { "{}", "missing id_token" },
        { R"({"access_token":"a","refresh_token":"r"})", "missing id_token" },
        { R"({"id_token":"a.b.c","access_token":"","refresh_token":"r"})", "missing access_token" },
        { R"({"id_token":"a.b.c","access_token":17,"refresh_token":"r"})", "missing access_token" },
        { R"({"id_token":"a.b.c","access_token":"a"})", "missing refresh_token" },
        { R"({"id_token":"a.b","access_token":"a","refresh_token":"r"})", "id_token is not a JWT" },
        { R"({"id_token":"a.b.c.d","access_token":"a","refresh_token":"r"})", "id_token is not a JWT" },
        { R"({"id_token":"a.b*.c","access_token":"a","refresh_token":"r"})", "id_token does not decode" },
        { R"({"id_token":"a.b=cd.c","access_token":"a","refresh_token":"r"})", "id_token does not decode" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        juce::String why;
        EXPECT_EQ (Session::tryParse (c.json, why), nullptr);
        EXPECT_EQ (why, c.reason);
    }
}

TEST (Session, FieldsDefaultAndConvertAsTheFileAndTheTokenEndpointSendThem)
{
    // Preset so that a write would show: a successful parse must leave the reason alone.
    juce::String why ("untouched");
    // Without issued_on the session is stamped with the current time in seconds. Reading the clock
    // on both sides of the call gives bounds that hold even if a second ticks over in between.
    const auto before = static_cast<juce::int64> (std::time (nullptr));
    auto s = Session::tryParse (
        R"({"id_token":")" + aliceToken() + R"(","access_token":"a","refresh_token":"r","expires_in":"3600"})", why);
    const auto after = static_cast<juce::int64> (std::time (nullptr));
    ASSERT_NE (s, nullptr);
    EXPECT_EQ (why, "untouched");
    EXPECT_EQ (s->expiresIn, 3600);
    EXPECT_GE (s->issuedOn, before);
    EXPECT_LE (s->issuedOn, after);
    EXPECT_EQ (s->tokenType, "");
    EXPECT_EQ (s->userId, "alice");

    // The JSON the session writes must be readable by the same parser. It has to carry issued_on,
    // since a text without it would be stamped with the time of reading.
    auto stored = Session::tryParse (s->toJson(), why);
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->issuedOn, s->issuedOn);
    EXPECT_EQ (stored->accessToken, "a");
    EXPECT_EQ (stored->refreshToken, "r");

    auto withTime = Session::tryParse (
        R"({"id_token":")" + aliceToken() + R"(","access_token":"a","refresh_token":"r","issued_on":1700000000})", why);
    ASSERT_NE (withTime, nullptr);
    EXPECT_EQ (withTime->issuedOn, 1700000000);
    EXPECT_EQ (withTime->expiresIn, 0);
}

TEST (Session, UserIdComesFromTheIdTokenPayload)
{
    struct Case
    {
        juce::String idToken;
        const char* userId;
    };

    // A payload that decodes but holds no user name still gives a session, with an empty userId.
    // That includes "a..c", which has its three parts although the middle one is empty.
    const Case cases[] = {
        { aliceToken(), "alice" },
        { jwtWithPayload (R"({"cognito:username":42})"), "42" },
        { jwtWithPayload ("not json at all"), "" },
        { jwtWithPayload (R"({"sub":"x"})"), "" },
        { "a..c", "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.idToken);
        juce::String why;
        auto s = Session::tryParse (R"({"id_token":")" + c.idToken + R"(","access_token":"a","refresh_token":"r"})", why);
        ASSERT_NE (s, nullptr) << why;
        EXPECT_EQ (s->userId, c.userId);
    }
}

TEST (Session, OutOfRangeTimesLandOnTheNearestBound)
{
    // Counts 366 days for each year: 10 * 366 * 86400 = 316224000 seconds.
    constexpr juce::int64 tenYears = 10LL * 366 * 24 * 3600;

    struct Case
    {
        const char* expiresIn;
        const char* issuedOn;
        juce::int64 expectedExpiresIn;
        juce::int64 expectedIssuedOn;
    };

    // The texts are pasted into the JSON as they stand, so the inner quotes decide whether a value
    // arrives as text or as a number. Both forms must be clamped alike: negatives end at 0 and
    // huge values at the upper bound. "12abc" is read up to its first non-digit and gives 12.
    const Case cases[] = {
        { "-2147483648", "-999999999999999999", 0, 0 },
        { "\"-2147483648\"", "\"-99999999999999999999999\"", 0, 0 },
        { "1e300", "1e300", tenYears, 253402300799LL },
        { "\"99999999999999999999999\"", "\"99999999999999999999999\"", tenYears, 253402300799LL },
        { "-1.5e300", "\"12abc\"", 0, 12 },
        { "3600", "1700000000", 3600, 1700000000 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.expiresIn);
        juce::String why;
        auto s =
            Session::tryParse (R"({"id_token":")" + aliceToken() + R"(","access_token":"a","refresh_token":"r","expires_in":)"
                                   + c.expiresIn + R"(,"issued_on":)" + c.issuedOn + "}",
                               why);
        ASSERT_NE (s, nullptr) << why;
        EXPECT_EQ (s->expiresIn, c.expectedExpiresIn);
        EXPECT_EQ (s->issuedOn, c.expectedIssuedOn);
    }
}
