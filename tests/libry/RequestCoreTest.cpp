#include "RyTestSupport.h"

using namespace rytest;

namespace
{
// Keeps each rejection text so that a test can both count and read them. A test registers the
// object by address, so it has to be removed again before it goes out of scope.
struct RejectionListener : ry::Auth::Listener
{
    juce::StringArray rejections;
    void authSessionRejected (const juce::String& message) override { rejections.add (message); }
};

// Gives the header names in recorded order, lower-cased so that lookups do not depend on spelling.
// Each header is a pair with the name first. A request without a header array gives an empty list.
juce::StringArray headerNames (const juce::var& request)
{
    juce::StringArray names;

    if (auto* headers = request["headers"].getArray())
        for (auto& pair : *headers)
            names.add (pair[0].toString().toLowerCase());

    return names;
}
} // namespace

struct RequestCore : ApiFixture
{
};

TEST_F (RequestCore, AuthorisedRequestsCarryTheBearerLineThenTheContentType)
{
    createApi();
    auto result = getMe();
    ASSERT_TRUE (result->succeeded) << result->message;
    EXPECT_TRUE (result->calledOnMessageThread);
    EXPECT_EQ (result->value.toString(), "alice");

    const auto requests = requestsTo ("/account/me");
    ASSERT_EQ (requests.size(), 1);
    EXPECT_EQ (requests[0]["method"].toString(), "GET");
    EXPECT_EQ (requests[0]["body"].toString(), "");
    EXPECT_EQ (StandIn::header (requests[0], "Authorization").toString(), "Bearer " + tokens["access_token"].toString());
    EXPECT_EQ (StandIn::header (requests[0], "Content-Type").toString(), "application/json");
    const auto names = headerNames (requests[0]);
    // indexOf gives -1 for a missing name, which would count as coming first. The two value checks
    // above rule that out.
    EXPECT_LT (names.indexOf ("authorization"), names.indexOf ("content-type"));
}

TEST_F (RequestCore, JsonBodiesGoOnOneLine)
{
    createApi();
    service.script ("/assistant/echo", juce::JSON::parse (R"([{"status":201,"body":"{}"}])"));
    // Shared because the callbacks run later, on their own: their copies keep the result alive
    // even if the test has already given up waiting.
    auto result = std::make_shared<CallResult>();
    onMessageThread ([&] {
        ry::sendApiRequest (
            api->getScheduler(), api->getAuth(), service.base() + "/assistant", "echo", "POST",
            juce::JSON::parse (R"({"x":0.1,"nested":{"list":[1,2]}})"),
            [result] (int status, const juce::var&) {
                // A 201 counts as success at this level and is passed on as it came. getMe is
                // stricter and reports a 201 as a failure, as the table of server answers below
                // shows.
                result->status = status;
                result->markSuccess();
            },
            [result] (const juce::String& m) {
                // Signals without marking success, so the wait ends at once and the message
                // explains the failure instead of a timeout.
                result->message = m;
                result->done.signal();
            });
    });
    ASSERT_TRUE (result->wait());
    ASSERT_TRUE (result->succeeded) << result->message;

    const auto sent = requestsTo ("/assistant/echo")[0]["body"].toString();
    EXPECT_FALSE (sent.containsAnyOf ("\r\n"));
    EXPECT_TRUE (sent.contains ("0.1"));
    // Both sides go through the same parser and writer, so only the content is compared and not
    // the spacing of the sent text.
    EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (sent), true),
               juce::JSON::toString (juce::JSON::parse (R"({"x":0.1,"nested":{"list":[1,2]}})"), true));
}

TEST_F (RequestCore, AStaleTokenIsRenewedOnceAndTheRequestResent)
{
    createApi();
    // Only the service knows that the token has expired. The client still sends it, which is why
    // two requests are expected: the refused one and its repeat after the renewal.
    service.expireAccessTokens();
    auto result = getMe();
    ASSERT_TRUE (result->succeeded) << result->message;
    EXPECT_EQ (requestsTo ("/account/me").size(), 2);
    EXPECT_EQ (static_cast<int> (service.state()["refresh_grants"]), 1);

    juce::String why;
    // Read back from disk, because a renewed session held only in memory would be lost at the next
    // start. Both tokens must differ from the first pair, since the renewal replaces the refresh
    // token as well.
    auto stored = ry::Session::tryParse (sessionFile().loadFileAsString(), why);
    ASSERT_NE (stored, nullptr);
    EXPECT_NE (stored->accessToken, tokens["access_token"].toString()) << "the renewed session is kept";
    EXPECT_NE (stored->refreshToken, tokens["refresh_token"].toString()) << "the rotated refresh token is kept";
}

TEST_F (RequestCore, ASecond401EndsTheSession)
{
    createApi();
    RejectionListener listener;
    onMessageThread ([&] { api->getAuth()->addListener (&listener); });
    // The first 401 leads to a renewal and the second answers the repeated request. With a single
    // 401 the renewal would rescue the call and the session would go on.
    service.script ("/account/me", juce::JSON::parse (R"([{"status":401,"body":"{}"},{"status":401,"body":"{}"}])"));

    auto result = getMe();
    // No status is reported: a rejected sign-in reaches the caller as a message only, unlike a
    // 404, which keeps its number.
    EXPECT_FALSE (result->status.has_value());
    EXPECT_EQ (result->message, "the server rejected the sign-in (HTTP 401)");
    onMessageThread ([&] {
        ASSERT_EQ (listener.rejections.size(), 1);
        // Listeners get a longer text than the caller of the request does, naming the endpoint and
        // the local time.
        EXPECT_TRUE (listener.rejections[0].startsWith ("The server rejected your sign-in (HTTP 401 from me). "));
        EXPECT_TRUE (listener.rejections[0].contains ("(local time "));
        EXPECT_EQ (api->getAuth()->getSessionState(), ry::Auth::SessionState::signedOut);
        api->getAuth()->removeListener (&listener);
    });
    // The file has to go too, or the next start would pick the refused session up again.
    EXPECT_FALSE (sessionFile().exists());
}

TEST_F (RequestCore, AFailedRenewalEndsTheRequestWithoutResending)
{
    createApi();
    service.script ("/account/me", juce::JSON::parse (R"([{"status":401,"body":"{}"}])"));
    // The renewal itself fails here, and not because the refresh token was refused. The caller
    // then gets the renewal's error in place of the 401, and the session file stays, in contrast
    // to the test above.
    service.script ("/oauth2/token",
                    juce::JSON::parse (R"([{"status":503,"body":"<html>down</html>","contentType":"text/html"}])"));
    auto result = getMe();
    EXPECT_EQ (result->message, "the sign-in could not be renewed: the login server answered 503");
    EXPECT_EQ (requestsTo ("/account/me").size(), 1);
    EXPECT_TRUE (sessionFile().existsAsFile()) << "a failure that is no refusal keeps the session";
}

TEST_F (RequestCore, ServerAnswersBecomeStatusCodeAndMessage)
{
    struct Case
    {
        const char* name;
        const char* response;
        // An empty status or code means that the result must not carry one, not that it is left
        // unchecked. A page that is not JSON has no status even though the server sent a number.
        std::optional<int> status;
        std::optional<int> code;
        juce::String message;
    };

    // The quoted start of a page is cut at 80 characters, and carriage return and line feed each
    // become a space, hence the two spaces after <html>. For JSON answers a message wins, an empty
    // errorMessage falls through to error, and without any text the generic sentence with the
    // status is used. An errorCode of 17 fills the code but does not serve as a message. Redirects
    // that leave the origin are not followed and surface as their own status.
    const Case cases[] = {
        { "web page",
          R"({"status":502,"contentType":"text/html","body":"<html>\r\n<body>Bad gateway from the proxy in front of the service, please try again later</body></html>"})",
          std::nullopt, std::nullopt,
          "HTTP 502 returned a page that is not JSON (starts with \"<html>  <body>Bad gateway from the proxy in front of the "
          "service, please try aga\"). "
          "If you are on public Wi-Fi, open a browser to complete the network sign-in, then retry." },
        { "bare text", R"({"status":500,"contentType":"text/plain","body":"error"})", std::nullopt, std::nullopt,
          "HTTP 500 returned a page that is not JSON (starts with \"error\"). If you are on public Wi-Fi, open a browser to "
          "complete the network sign-in, then retry." },
        { "no content", R"({"status":204})", 204, std::nullopt, "HTTP 204 with no details from the server" },
        { "message", R"({"status":404,"body":"{\"message\":\"gone\"}"})", 404, std::nullopt, "gone" },
        { "empty errorMessage", R"({"status":404,"body":"{\"errorMessage\":\"\",\"error\":\"bad\"}"})", 404, std::nullopt,
          "bad" },
        { "error code only", R"({"status":404,"body":"{\"errorCode\":17}"})", 404, 17,
          "HTTP 404 with no details from the server" },
        { "wrong success status", R"({"status":201,"body":"{\"user\":{}}"})", 201, std::nullopt,
          "HTTP 201 with no details from the server" },
        { "reset", R"({"mode":"reset"})", std::nullopt, std::nullopt, "Could not reach 127.0.0.1 (connection failed)" },
        { "redirect elsewhere", R"({"status":302,"location":"http://127.0.0.1:OTHER/account/me"})", 302, std::nullopt,
          "HTTP 302 with no details from the server" },
        { "redirect to plain http", R"({"status":307,"location":"http://example.invalid/account/me"})", 307, std::nullopt,
          "HTTP 307 with no details from the server" },
    };

    // One API serves all cases. That works because none of them answers 401, which would start a
    // renewal and could end the session for the cases after it.
    createApi();

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // script takes a list of answers, so the single one is wrapped in an array. One answer per
        // case keeps a case from using up the next one's.
        service.script ("/account/me", juce::var (juce::Array<juce::var> { juce::JSON::parse (c.response) }));
        auto result = getMe();
        EXPECT_FALSE (result->succeeded);
        EXPECT_TRUE (result->calledOnMessageThread);
        EXPECT_EQ (result->status, c.status);
        EXPECT_EQ (result->code, c.code);
        EXPECT_EQ (result->message, c.message);
    }

    // Held in a variable because getArray points into it; looping over a temporary would leave
    // that pointer dangling.
    const auto recorded = service.requests();

    for (auto& r : *recorded.getArray())
        EXPECT_EQ (static_cast<int> (r["origin"]), service.getPort()) << "the token never left for another origin";
}

TEST_F (RequestCore, SameOriginRedirectsAreFollowedWithTheToken)
{
    createApi();
    // The location is a bare path, so it resolves to the same origin, and there the token may go
    // along.
    service.script ("/account/me", juce::JSON::parse (R"([{"status":308,"location":"/account/moved"}])"));
    service.script ("/account/moved", juce::JSON::parse (R"([{"status":200,"body":"{\"user\":{\"id\":\"moved\"}}"}])"));
    auto result = getMe();
    ASSERT_TRUE (result->succeeded) << result->message;
    EXPECT_EQ (result->value.toString(), "moved");
    EXPECT_EQ (StandIn::header (requestsTo ("/account/moved")[0], "Authorization").toString(),
               "Bearer " + tokens["access_token"].toString());
}

TEST_F (RequestCore, PlainHttpServiceAddressesAreRefusedBeforeAnythingIsSent)
{
    // Built by hand because the address must be changed before the API is created. The valid
    // session matters: without one the call would end with "Logged out" and never get as far as
    // the address.
    tokens = service.issueTokens ("alice", 3600);
    writeSession (sessionFile(), tokens, static_cast<juce::int64> (std::time (nullptr)));
    auto s = settings();
    // Names under .invalid are reserved and never resolve, so no real host could be reached even
    // if the refusal failed.
    s.accountApiUrl = "http://account.example.invalid/v1";
    api = ry::RyApi::create (3, s);

    auto result = getMe();
    EXPECT_EQ (result->message, "Could not reach account.example.invalid (the address is not a secure https address)");
}

TEST_F (RequestCore, ReleasingTheApiCancelsARequestInFlight)
{
    createApi();
    // The service holds the answer back for 60 seconds, so a prompt end can only come from the
    // cancellation.
    service.script ("/account/me", juce::JSON::parse (R"([{"mode":"hang","seconds":60}])"));
    auto result = std::make_shared<CallResult>();
    onMessageThread ([&] { api->getMe ([result] (std::shared_ptr<ry::User>) { result->markSuccess(); }, result->onError()); });
    // Waits until the service has seen the request; otherwise the release might meet one that has
    // not been sent yet.
    ASSERT_TRUE (eventually ([&] { return requestsTo ("/account/me").size() == 1; }, 10000));

    auto last = std::move (api);
    last->release(); // from this test thread, not the message thread
    last.reset();

    // Cancelling does not drop the callback: the caller still hears of the end, and on the message
    // thread although the release came from another one.
    ASSERT_TRUE (result->wait());
    EXPECT_EQ (result->message, "Could not reach 127.0.0.1 (request cancelled)");
    EXPECT_TRUE (result->calledOnMessageThread);
}

// The call still ends through its error callback instead of staying silent, and no request is
// made.
TEST_F (RequestCore, CallsWithoutASessionReportLoggedOut)
{
    createApi (false);
    auto result = getMe();
    EXPECT_EQ (result->message, "Logged out");
    EXPECT_TRUE (requestsTo ("/account").isEmpty());
}

TEST_F (RequestCore, A401WithoutASignInIsAnAnswerLikeAnyOther)
{
    createApi();
    service.script ("/assistant/open", juce::JSON::parse (R"([{"status":401,"body":"{\"message\":\"who are you\"}"}])"));
    auto result = std::make_shared<CallResult>();
    onMessageThread ([&] {
        // A null auth means no Authorization header and no renewal. The 401 then goes to the
        // success callback with its body, where a signed-in request would treat it as a stale
        // token.
        ry::sendApiRequest (
            api->getScheduler(), nullptr, service.base() + "/assistant", "open", "GET", {},
            [result] (int status, const juce::var& body) {
                result->status = status;
                result->message = body["message"].toString();
                result->markSuccess();
            },
            [result] (const juce::String& m) {
                result->message = m;
                result->done.signal();
            });
    });
    ASSERT_TRUE (result->wait());
    EXPECT_TRUE (result->succeeded);
    EXPECT_EQ (result->status, 401);
    EXPECT_EQ (result->message, "who are you");
    EXPECT_TRUE (StandIn::header (requestsTo ("/assistant/open")[0], "Authorization").isVoid());
    EXPECT_EQ (static_cast<int> (service.state()["refresh_grants"]), 0);
}

TEST (RequestLimits, JsonBeyondTheLinearLimitsIsRefusedBeforeParsing)
{
    // Builds an object with the given number of distinct names: members (2) gives {"k0":1,"k1":1}.
    const auto members = [] (int count) {
        juce::StringArray parts;

        for (int i = 0; i < count; ++i)
            parts.add ("\"k" + juce::String (i) + "\":1");

        return "{" + parts.joinIntoString (",") + "}";
    };

    struct Case
    {
        juce::String name, json;
        bool refused;
    };

    // The limits are tried from both sides: exactly the allowed members pass and one more is
    // refused. The array of 90001 small objects shows that the member limit applies to each object
    // and is not summed up. In the text case an escaped quote follows the commas and braces, so a
    // scan that took it for the end of the text would go wrong.
    const Case cases[] = {
        { "an object at the member limit", members (ry::maxMembersPerObject), false },
        { "one member more", members (ry::maxMembersPerObject + 1), true },
        { "a long array of small objects", "[" + juce::String::repeatedString ("{\"a\":1},", 90000) + "{}]", false },
        { "values past the total", "[" + juce::String::repeatedString ("1,", ry::maxValuesPerReply) + "1]", true },
        { "commas and braces inside texts count for nothing",
          "{\"a\":\"" + juce::String::repeatedString (",{[", 5000) + "\\\"\",\"b\":[]}", false },
        { "an empty object and array", "{\"a\":{},\"b\":[]}", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The check returns a text that is empty when the JSON is within the limits.
        EXPECT_EQ (ry::jsonLimitViolation (c.json).isNotEmpty(), c.refused) << ry::jsonLimitViolation (c.json);
    }
}

TEST (RequestLimits, CredentialsInTextsFromAServerAreRemoved)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };

    // Each value ends where its notation ends: at the line break, the closing quote or the
    // ampersand. In the form body refresh_token appears first as the value of grant_type and
    // stays, then as a key whose value goes. A longer word that merely ends in token, such as
    // mytoken, is left alone.
    const Case cases[] = {
        { "Authorization: Bearer at-1234abcd\nHost: x", "Authorization: Bearer [removed]\nHost: x" },
        { R"({"access_token": "at-1", "refresh_token":"rt-2", "user":"alice"})",
          R"({"access_token": "[removed]", "refresh_token":"[removed]", "user":"alice"})" },
        { "grant_type=refresh_token&refresh_token=rt-9&client_id=c",
          "grant_type=refresh_token&refresh_token=[removed]&client_id=c" },
        { "id_token=abc.def.ghi", "id_token=[removed]" },
        { "no token here, nor a mytoken=5", "no token here, nor a mytoken=5" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (ry::redactCredentials (c.text), juce::String (c.expected));
    }
}
