/*
 * Pins the PKCE helpers to one published example, then checks the form and freshness of their
 * random output. The fixed values come first because the random ones can only be judged by length,
 * alphabet and uniqueness. The tests share no state and may run in any order.
 */
#include <Pkce.h>
#include <WebAddress.h>

#include <gtest/gtest.h>

#include <set>

using namespace ry;

TEST (Pkce, ChallengeMatchesTheExampleOfRfc7636)
{
    // RFC 7636, Appendix B: the verifier's octets, its text and its S256 challenge.
    const unsigned char octets[] = { 116, 24,  223, 180, 151, 153, 224, 37,  79, 250, 96, 125, 216, 173, 187, 186,
                                     22,  212, 37,  77,  105, 214, 191, 240, 91, 88,  5,  88,  83,  132, 141, 121 };
    // The elements are single bytes, so sizeof gives the count: 32 octets make 43 characters (256
    // / 6, rounded up), with no '=' padding.
    EXPECT_EQ (Pkce::base64Url (octets, sizeof (octets)), "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    EXPECT_EQ (Pkce::challengeFor ("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST (Pkce, VerifiersAndStatesAreFreshUnreservedTextsOfEnoughEntropy)
{
    std::set<std::string> seen;

    for (int i = 0; i < 200; ++i)
    {
        const auto verifier = Pkce::makeVerifier();
        const auto state = Pkce::makeState();
        ASSERT_EQ (verifier.length(), 43); // 256 random bits
        ASSERT_EQ (state.length(), 32);    // 192 random bits
        ASSERT_TRUE (verifier.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~"));
        ASSERT_TRUE (state.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"));
        ASSERT_EQ (Pkce::challengeFor (verifier).length(), 43);
        seen.insert (verifier.toStdString());
        seen.insert (state.toStdString());
    }

    // The set drops duplicates, so 400 entries from 200 rounds of two inserts mean that no value
    // came twice.
    EXPECT_EQ (seen.size(), 400u);
    EXPECT_TRUE (Pkce::makeProbeTag().containsOnly ("0123456789abcdef"));
    EXPECT_EQ (Pkce::makeProbeTag().length(), 32);
}

TEST (Pkce, SecretsCompareWithoutShortcuts)
{
    EXPECT_TRUE (Pkce::constantTimeEquals ("abc", "abc"));
    EXPECT_FALSE (Pkce::constantTimeEquals ("abc", "abd"));
    EXPECT_FALSE (Pkce::constantTimeEquals ("abc", "ab"));
    EXPECT_FALSE (Pkce::constantTimeEquals ("", "a"));
}
