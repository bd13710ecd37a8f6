#include <AuthCallbackServer.h>

#include <gtest/gtest.h>

using namespace ry;

TEST (SignInPage, LoginAddressCarriesTheEscapedRedirectAndTheState)
{
    AuthCallbackServer server ("https://login.example/some/path", "client 1", [] (const SignInOutcome&) {});
    const auto address = server.loginAddress ("CH", "ST");
    EXPECT_EQ (address, "https://login.example/login?client_id=client%201&response_type=code&code_challenge=CH"
                        "&code_challenge_method=S256&scope=email+openid&redirect_uri=http%3A%2F%2Flocalhost%3A-1&state=ST");
}

TEST (SignInPage, MessagesAreShownAsTextNotMarkup)
{
    const auto html = AuthCallbackServer::page ("<script>alert(\"x\")</script> & more");
    EXPECT_TRUE (html.contains ("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; more"));
    EXPECT_FALSE (html.contains ("<script>"));
    EXPECT_TRUE (html.contains ("This tab can be closed"));
    // The page must load nothing from elsewhere.
    EXPECT_FALSE (html.contains ("http://"));
    EXPECT_FALSE (html.contains ("https://"));
}
