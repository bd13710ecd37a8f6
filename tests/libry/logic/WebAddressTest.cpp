/*
 * Checks the address helpers with tables of inputs and expected results. Two of them decide where
 * tokens may go: one judges a single address, the other a redirect from one address to the next.
 * The rest resolve, encode, take apart and join addresses, or vet a stage name. The helpers are
 * called as free functions with no setup, so a new case needs just another row or line.
 */
#include <WebAddress.h>

#include <gtest/gtest.h>

using namespace ry;

TEST (WebAddress, OnlyHttpsOrLoopbackAddressesMayCarryTokens)
{
    struct Case
    {
        const char* address;
        bool allowed;
    };

    const Case cases[] = {
        { "https://account.example.com/v1", true },
        { "HTTPS://Account.Example.com", true },
        { "http://127.0.0.1:8080/api", true },
        { "http://127.200.3.4", true },
        { "http://localhost:49152", true },
        { "http://[::1]:80/", true },
        { "http://account.example.com/v1", false },
        { "http://127.0.0.1.evil.example/", false },
        { "http://localhost@evil.example/", false },
        { "ftp://127.0.0.1/", false },
        { "", false },
        { "account.example.com", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (isSecureOrLoopback (c.address), c.allowed);
    }
}

TEST (WebAddress, CredentialsFollowRedirectsOnlyWithinTheSameOriginAndNeverDowngrade)
{
    struct Case
    {
        const char* from;
        const char* to;
        bool follow;
    };

    // Scheme, host and port must all agree. Port 443 is the default for https, so writing it out
    // changes nothing, while 5000 to 5001 is another origin even on loopback.
    const Case cases[] = {
        { "https://a.example/x", "https://a.example/y", true },
        { "https://a.example/x", "https://a.example:443/y", true },
        { "https://a.example/x", "https://b.example/y", false },
        { "https://a.example/x", "http://a.example/y", false },
        { "https://a.example/x", "https://a.example:8443/y", false },
        { "http://127.0.0.1:5000/x", "http://127.0.0.1:5001/x", false },
        { "http://127.0.0.1:5000/x", "http://127.0.0.1:5000/z", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + c.to);
        EXPECT_EQ (mayFollowWithCredentials (c.from, c.to), c.follow);
    }
}

TEST (WebAddress, LocationsResolveAgainstTheAnsweringAddress)
{
    EXPECT_EQ (resolveLocation ("https://a.example/v1/me", "/v2/me"), "https://a.example/v2/me");
    EXPECT_EQ (resolveLocation ("https://a.example/v1/me", "other"), "https://a.example/v1/other");
    EXPECT_EQ (resolveLocation ("https://a.example/v1/me", "//b.example/x"), "https://b.example/x");
    // Resolving does not judge the target: a full http address comes back unchanged, and
    // mayFollowWithCredentials is what refuses the step down from https.
    EXPECT_EQ (resolveLocation ("https://a.example/v1/me", "http://c.example/"), "http://c.example/");
}

TEST (WebAddress, PercentEncodingKeepsOnlyUnreservedCharacters)
{
    EXPECT_EQ (percentEncode ("abc-XYZ_0.9~"), "abc-XYZ_0.9~");
    // Encoding '/' keeps the text within one path segment, and encoding '?', '&' and '#' stops it
    // from starting a query or fragment.
    EXPECT_EQ (percentEncode ("../me?x=1&y#z"), "..%2Fme%3Fx%3D1%26y%23z");
    EXPECT_EQ (percentEncode ("a b+c"), "a%20b%2Bc");
    EXPECT_EQ (percentEncode (juce::String::fromUTF8 ("\xc3\xa9")), "%C3%A9");
    // Decoding turns '+' into a space but "%2B" into a plus, and leaves "%zz" as it is because
    // those are not hex digits.
    EXPECT_EQ (percentDecode ("a%20b+c%2Bd%zz"), "a b c+d%zz");
    EXPECT_EQ (formBody ({ { "grant_type", "refresh_token" }, { "refresh_token", "a/b+c=" } }),
               "grant_type=refresh_token&refresh_token=a%2Fb%2Bc%3D");
}

TEST (WebAddress, QueryParametersAreReadWholeNotBySubstring)
{
    // "code" is also the tail of "xcode", so a substring search would return "evil". The fragment
    // must be cut off before the value of state is read.
    const juce::String target ("/?xcode=evil&code=abc%2Fd&state=s+1#frag");
    EXPECT_EQ (queryParameter (target, "code"), "abc/d");
    EXPECT_EQ (queryParameter (target, "state"), "s 1");
    EXPECT_EQ (queryParameter (target, "error"), "");
}

TEST (WebAddress, StageNamesAreShortNamesOfSafeCharacters)
{
    struct Case
    {
        const char* stage;
        bool valid;
    };

    const Case cases[] = {
        { "production", true }, { "dev-2_b", true },
        { "", false },          { "../production", false },
        { "a/b", false },       { "with space", false },
        { "x.session", false }, { "abcdefghijklmnopqrstuvwxyz0123456", false }, // 33 characters
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.stage);
        EXPECT_EQ (isValidStageName (c.stage), c.valid);
    }
}

TEST (WebAddress, RequestPathsJoinUnderTheBaseAddressOwnPath)
{
    // A slash is added only where the base lacks one. Unlike resolveLocation, which replaces the
    // last segment, joining keeps the whole base path.
    EXPECT_EQ (joinAddress ("https://a.example/v1", "me"), "https://a.example/v1/me");
    EXPECT_EQ (joinAddress ("https://a.example/v1/", "me"), "https://a.example/v1/me");
    EXPECT_EQ (joinAddress ("https://a.example", "me"), "https://a.example/me");
    EXPECT_EQ (joinAddress ("http://127.0.0.1:8080/api/v2", "models?productId=x"),
               "http://127.0.0.1:8080/api/v2/models?productId=x");
}
