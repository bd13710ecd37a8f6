/*
 * Checks the parts of sign-in that deal with the browser, without a browser or a connection: the
 * login address sent out, the request bytes that come back through the redirect, and the HTML page
 * shown at the end. Text from a request can end up on that page, so parsing, shortening and
 * escaping are checked both apart and in sequence.
 */
#include <AuthCallbackServer.h>
#include <CallbackRequest.h>
#include <SignInPage.h>
#include <WebAddress.h>

#include <gtest/gtest.h>

using namespace ry;

TEST (SignInPage, LoginAddressCarriesTheEscapedRedirectAndTheState)
{
    AuthCallbackServer server ("https://login.example/some/path", "client 1", 45000, [] (const SignInOutcome&) {});
    // The path of the configured address gives way to /login, and the space in the client id
    // becomes %20. Nothing here starts the server first, and the redirect then names port -1.
    const auto address = server.loginAddress ("CH", "ST");
    EXPECT_EQ (address, "https://login.example/login?client_id=client%201&response_type=code&code_challenge=CH"
                        "&code_challenge_method=S256&scope=email+openid&redirect_uri=http%3A%2F%2Flocalhost%3A-1&state=ST");
}

TEST (SignInPage, MessagesAreShownAsTextNotMarkup)
{
    const auto html = signInPage ("<script>alert(\"x\")</script> & more");
    EXPECT_TRUE (html.contains ("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; more"));
    EXPECT_FALSE (html.contains ("<script>"));
    EXPECT_TRUE (html.contains ("This tab can be closed"));
    // The page must load nothing from elsewhere.
    EXPECT_FALSE (html.contains ("http://"));
    EXPECT_FALSE (html.contains ("https://"));
}

TEST (SignInPage, RequestsAreReadAsBytesAndTheTargetIsSplitOnce)
{
    using Status = CallbackRequest::Status;

    struct Case
    {
        const char* name;
        std::string bytes;
        Status status;
        const char* path;
        const char* query;
    };

    // A fragment is cut off before the query is looked for, so "/#?state=s&code=c" has an empty
    // query. Each byte of a cut UTF-8 sequence becomes its own U+FFFD: E2 82 gives two. The
    // zero-byte case passes its length, 19, because a plain literal would end at the zero after
    // five bytes.
    const Case cases[] = {
        { "redirect", "GET /?code=c&state=s HTTP/1.1\r\nHost: x\r\n\r\n", Status::complete, "/", "code=c&state=s" },
        { "fragment after the query", "GET /?code=c#frag HTTP/1.1\r\n\r\n", Status::complete, "/", "code=c" },
        { "query inside the fragment", "GET /#?state=s&code=c HTTP/1.1\r\n\r\n", Status::complete, "/", "" },
        { "no head end yet", "GET /?code=c HTTP/1.1\r\n", Status::incomplete, "", "" },
        { "lead byte last", "A\xff\r\n\r\n", Status::notHttp, "", "" },
        { "cut sequence in the target", "GET /?code=\xe2\x82 HTTP/1.1\r\n\r\n", Status::complete, "/",
          "code=\xef\xbf\xbd\xef\xbf\xbd" },
        { "zero byte", std::string ("GET /\0 HTTP/1.1\r\n\r\n", 19), Status::complete, "/", "" },
        { "empty pieces count", "GET  / HTTP/1.1\r\n\r\n", Status::notHttp, "", "" },
        { "too long", std::string (CallbackRequest::maxHeadBytes + 1, 'a'), Status::tooLarge, "", "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto r = CallbackRequest::parse (c.bytes);
        EXPECT_EQ (r.status, c.status);
        EXPECT_EQ (r.path, juce::String::fromUTF8 (c.path));
        EXPECT_EQ (r.query, juce::String::fromUTF8 (c.query));
    }

    // A percent-escaped broken sequence decodes to U+FFFD too.
    EXPECT_EQ (queryParameterOf ("code=%E2%82", "code"), juce::String::fromUTF8 ("\xef\xbf\xbd\xef\xbf\xbd"));
}

TEST (SignInPage, AnEchoedRequestLineIsCutAndEscapedInOnePass)
{
    auto request = CallbackRequest::parse ("X" + std::string (16000, '"') + "\r\n\r\n");
    ASSERT_EQ (request.status, CallbackRequest::Status::notHttp);
    const auto shown = request.lineForMessage();
    // 16001 characters shrink to 120 from the line (the X and 119 quotes) plus one closing
    // character. The quotes are still raw here; each becomes the six characters of &quot; in the
    // next check. Escaping after the cut means no entity can be split.
    EXPECT_EQ (shown.length(), 121);
    EXPECT_EQ (escapeHtml (shown).length(), 1 + 119 * 6 + 1);
    EXPECT_EQ (escapeHtml (juce::String::fromUTF8 ("a<\xc3\xa9>&\"")), juce::String::fromUTF8 ("a&lt;\xc3\xa9&gt;&amp;&quot;"));
}
