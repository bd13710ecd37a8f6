#include "RyTestSupport.h"

using namespace rytest;
using State = ry::Auth::SessionState;

namespace
{
struct RejectionListener : ry::Auth::Listener
{
    juce::StringArray rejections;
    void authSessionRejected (const juce::String& message) override { rejections.add (message); }
};

/** Performs the refresh grant itself, as another process sharing the session would. */
juce::var renewElsewhere (StandIn& service, const juce::String& refreshToken)
{
    // The request bypasses ry::Auth, so the API object still holds the old refresh token
    // afterwards, which is the situation its callers need.
    const auto form = "grant_type=refresh_token&refresh_token=" + refreshToken + "&client_id=testclient";
    auto stream = juce::URL (service.base() + "/oauth2/token")
                      .withPOSTData (form)
                      .createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                              .withExtraHeaders ("Content-Type: application/x-www-form-urlencoded")
                                              .withConnectionTimeoutMs (5000));
    return stream != nullptr ? juce::JSON::parse (stream->readEntireStreamAsString()) : juce::var();
}
} // namespace

struct AuthRenewal : ApiFixture
{
    /** Asks for the authorisation line `times` times at once; returns the lines or errors. */
    juce::StringArray authorise (int times = 1)
    {
        // Shared and captured by value, because an answer may still arrive after the wait below
        // has given up and this function has returned.
        auto results = std::make_shared<juce::StringArray>();
        auto done = std::make_shared<juce::WaitableEvent>();
        // A plain int, so the callbacks must come one at a time. With times = 3 it falls to 2, 1
        // and 0, and the third answer signals.
        auto remaining = std::make_shared<int> (times);

        onMessageThread ([&] {
            for (int i = 0; i < times; ++i)
            {
                auto finish = [results, done, remaining, i] (const juce::String& text) {
                    // Answers are stored in order of arrival but prefixed with the order of
                    // asking, so a test can compare the two.
                    results->add (juce::String (i) + ":" + text);

                    if (--*remaining == 0)
                        done->signal();
                };
                // The loop runs as one piece of work on the message thread: every request is made
                // before anything else queued for that thread gets its turn.
                api->getAuth()->onceAuthenticated ([finish] (const juce::String& line) { finish (line.trim()); },
                                                   [finish] (const juce::String& e) { finish ("error " + e); });
            }
        });

        // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that
        // returns a value. After a timeout the list is merely shorter than expected.
        EXPECT_TRUE (done->wait (20000));
        return *results;
    }

    /** One authorisation asked for and not yet answered: its line (or "error …") is set
        before done is signalled. Shared, as the answer may come after the test stops waiting. */
    struct PendingLine
    {
        std::shared_ptr<juce::String> line = std::make_shared<juce::String>();
        std::shared_ptr<juce::WaitableEvent> done = std::make_shared<juce::WaitableEvent>();
    };

    /** Asks for the authorisation line without waiting, so the test can act while a renewal is in flight. */
    PendingLine startAuthorising()
    {
        // Copies of a PendingLine copy only the pointers, so the ones in the callbacks and the one
        // returned share a single text and event.
        PendingLine pending;
        onMessageThread ([&] {
            api->getAuth()->onceAuthenticated (
                [pending] (const juce::String& l) {
                    *pending.line = l.trim();
                    pending.done->signal();
                },
                [pending] (const juce::String& e) {
                    *pending.line = "error " + e;
                    pending.done->signal();
                });
        });
        return pending;
    }

    int refreshGrants() { return static_cast<int> (service.state()["refresh_grants"]); }
};

TEST_F (AuthRenewal, TokensAreRenewedOnlyWithinTwoMinutesOfExpiry)
{
    // A token of 3600 seconds that is 3460 old has 140 left, more than the two minutes, so it is
    // handed out unchanged.
    createApi (true, 3600, 3460);
    EXPECT_EQ (authorise(), juce::StringArray ({ "0:Authorization: Bearer " + tokens["access_token"].toString() }));
    EXPECT_EQ (refreshGrants(), 0);
    // The test runner calls TearDown once more after the body, so it must bear being run twice in
    // one test.
    TearDown();

    // Now 100 seconds are left, fewer than 120, and the same request causes a renewal.
    createApi (true, 3600, 3500);
    const auto lines = authorise();
    EXPECT_EQ (refreshGrants(), 1);
    ASSERT_EQ (lines.size(), 1);
    EXPECT_NE (lines[0], "0:Authorization: Bearer " + tokens["access_token"].toString());
}

TEST_F (AuthRenewal, ConcurrentCallersShareOneRenewal)
{
    createApi (true, 0);
    const auto lines = authorise (3);
    EXPECT_EQ (refreshGrants(), 1);
    ASSERT_EQ (lines.size(), 3);
    EXPECT_TRUE (lines[0].startsWith ("0:Authorization: Bearer at-"));
    // The prefix up to the colon differs for each caller, so only the text after it is compared.
    EXPECT_EQ (lines[1].fromFirstOccurrenceOf (":", false, false), lines[0].fromFirstOccurrenceOf (":", false, false));
    EXPECT_EQ (lines[2].fromFirstOccurrenceOf (":", false, false), lines[0].fromFirstOccurrenceOf (":", false, false));
    EXPECT_EQ (lines[2].substring (0, 2), "2:") << "answered in call order";
}

TEST_F (AuthRenewal, ARefusedRefreshTokenEndsTheSession)
{
    createApi (true, 0);
    RejectionListener listener;
    onMessageThread ([&] { api->getAuth()->addListener (&listener); });
    // One scripted refusal answers both callers below, since they share one renewal.
    service.script ("/oauth2/token", juce::JSON::parse (R"([{"status":400,"body":"{\"error\":\"invalid_grant\"}"}])"));

    EXPECT_EQ (authorise (2), juce::StringArray ({ "0:error the login server answered 400 invalid_grant",
                                                   "1:error the login server answered 400 invalid_grant" }));
    // The checks in here are EXPECTs, so a failed one still lets the removal run; the listener is
    // a local and must be unregistered before it goes out of scope.
    onMessageThread ([&] {
        EXPECT_EQ (listener.rejections,
                   juce::StringArray ({ "the sign-in could not be renewed (the login server answered 400 invalid_grant)" }));
        EXPECT_EQ (api->getAuth()->getSessionState(), State::signedOut);
        api->getAuth()->removeListener (&listener);
    });
    EXPECT_FALSE (sessionFile().exists());
}

TEST_F (AuthRenewal, OtherRefusalsKeepTheSession)
{
    struct Case
    {
        const char* reply;
        const char* message;
    };

    // Unlike invalid_grant, none of these replies ends the session. The last one is a JSON object
    // and so gets past the malformed check, but fails for want of an id_token.
    const Case cases[] = {
        { R"({"status":401,"body":"{\"error\":\"invalid_request\"}"})", "error the login server answered 401 invalid_request" },
        { R"({"status":503,"contentType":"text/html","body":"<html>down</html>"})", "error the login server answered 503" },
        { R"({"status":200,"body":"[1]"})", "error the login server returned a malformed response" },
        { R"({"status":200,"body":"{\"access_token\":\"x\"}"})",
          "error the login server returned a session that could not be read (missing id_token)" },
    };

    // One API object serves all the cases: its session stays expired after each failure, so every
    // round attempts a renewal again.
    createApi (true, 0);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.reply);
        service.script ("/oauth2/token", juce::var (juce::Array<juce::var> { juce::JSON::parse (c.reply) }));
        EXPECT_EQ (authorise(), juce::StringArray ({ juce::String ("0:") + c.message }));
        EXPECT_EQ (api->getAuth()->getSessionState(), State::signedIn);
        EXPECT_TRUE (sessionFile().existsAsFile());
    }
}

TEST_F (AuthRenewal, ARenewalAlreadyMadeByAnotherProcessIsAdoptedFromTheFile)
{
    createApi (true, 0);
    const auto renewed = renewElsewhere (service, tokens["refresh_token"].toString());
    ASSERT_TRUE (renewed.hasProperty ("access_token"));
    // Copying a juce::var that holds an object shares the object, so the change below shows in
    // renewed too. Only its access token is read later, which stays the same.
    auto fresh = renewed;
    fresh.getDynamicObject()->setProperty ("expires_in", 3600);
    writeSession (sessionFile(), fresh, static_cast<juce::int64> (std::time (nullptr)));

    // The API object still holds the expired session in memory, so the expected token can only
    // have come from the file.
    EXPECT_EQ (authorise(), juce::StringArray ({ "0:Authorization: Bearer " + renewed["access_token"].toString() }));
    EXPECT_EQ (refreshGrants(), 1) << "only the other process renewed";
    EXPECT_EQ (api->getAuth()->getSessionState(), State::signedIn);
}

TEST_F (AuthRenewal, ARefusalCausedByAnotherProcessRenewingFirstDoesNotSignOut)
{
    createApi (true, 0);
    RejectionListener listener;
    onMessageThread ([&] { api->getAuth()->addListener (&listener); });

    // Our renewal is refused (the other process used the refresh token first) but
    // answers only after the other process has stored its new session.
    const auto renewed = renewElsewhere (service, tokens["refresh_token"].toString());
    // Scripted only after renewElsewhere has finished, because its request goes to the same path
    // and must get a real answer.
    service.script ("/oauth2/token",
                    juce::JSON::parse (R"([{"status":400,"delay":1.5,"body":"{\"error\":\"invalid_grant\"}"}])"));

    const auto pending = startAuthorising();
    // The first request was renewElsewhere's, the second is ours. Waiting for it places the file
    // write below inside the 1.5 second delay, after our renewal has started and before its
    // refusal arrives.
    ASSERT_TRUE (eventually ([&] { return requestsTo ("/oauth2/token").size() == 2; }, 10000));
    writeSession (sessionFile(), renewed, static_cast<juce::int64> (std::time (nullptr)));

    ASSERT_TRUE (pending.done->wait (20000));
    EXPECT_EQ (*pending.line, "Authorization: Bearer " + renewed["access_token"].toString());
    onMessageThread ([&] {
        EXPECT_TRUE (listener.rejections.isEmpty());
        EXPECT_EQ (api->getAuth()->getSessionState(), State::signedIn);
        api->getAuth()->removeListener (&listener);
    });
    EXPECT_TRUE (sessionFile().existsAsFile()) << "the other process's session stays";
}

TEST_F (AuthRenewal, ARenewalFinishingAfterASignOutIsNotAdopted)
{
    createApi (true, 0);
    // Issued in advance so that the test knows which token the delayed reply will carry.
    const auto next = service.issueTokens ("alice", 3600);
    service.script ("/oauth2/token", juce::var (juce::Array<juce::var> { makeObject (
                                         { { "status", 200 }, { "delay", 1.0 }, { "body", juce::JSON::toString (next) } }) }));

    const auto pending = startAuthorising();
    // Signing out before the request has reached the service would test a different order of
    // events; the reply's one second delay leaves time for it.
    ASSERT_TRUE (eventually ([&] { return requestsTo ("/oauth2/token").size() == 1; }, 10000));
    onMessageThread ([&] { api->getAuth()->signOut (false); });

    ASSERT_TRUE (pending.done->wait (20000));
    EXPECT_EQ (*pending.line, "Authorization: Bearer " + next["access_token"].toString())
        << "the waiting caller still gets its token";
    EXPECT_EQ (api->getAuth()->getSessionState(), State::signedOut);
    EXPECT_FALSE (sessionFile().exists()) << "a signed-out session is not written back";
}

TEST_F (AuthRenewal, ReauthenticatingWhileSignedOutFailsAtOnce)
{
    createApi (false);
    juce::String error;
    // Nothing waits for the callback, and it writes to a local by reference: the test holds only
    // if the error is reported before reauthenticate returns.
    onMessageThread ([&] { api->getAuth()->reauthenticate ([] {}, [&] (const juce::String& e) { error = e; }); });
    EXPECT_EQ (error, "signed out");
}
