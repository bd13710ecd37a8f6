#include "RyTestSupport.h"

#include <AuthCallbackServer.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace rytest;
using State = ry::Auth::SessionState;

namespace
{
bool chromiumIsInstalled()
{
    return juce::File ("/usr/bin/chromium").existsAsFile();
}

/** Sends raw bytes to the callback server and returns everything it answers. */
juce::String exchangeBytes (int port, const std::string& bytes, bool sendNothing = false)
{
    juce::StreamingSocket socket;

    if (! socket.connect ("127.0.0.1", port, 2000))
        return "(no connection)";

    if (sendNothing)
        return {};

    socket.write (bytes.data(), static_cast<int> (bytes.size()));

    std::string reply;
    char buffer[1024];

    for (int round = 0; round < 200; ++round)
    {
        if (socket.waitUntilReady (true, 100) != 1)
            continue;

        const auto got = socket.read (buffer, sizeof (buffer), false);

        if (got <= 0)
            break;

        reply.append (buffer, static_cast<size_t> (got));
    }

    return juce::String::fromUTF8 (reply.data(), static_cast<int> (reply.size()));
}

juce::String exchange (int port, const juce::String& request, bool sendNothing = false)
{
    return exchangeBytes (port, request.toStdString(), sendNothing);
}

/** A TCP socket on the IPv6 loopback at port (0: any), connected to it or, as another
    program would take the port, bound there (IPv6 only, and a closed connection's
    TIME_WAIT does not hold it off, a listener does): its descriptor, or -1. */
int ipv6LoopbackSocket (int port, bool connect)
{
    const int fd = ::socket (AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    ::setsockopt (fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof (one));
    ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
    sockaddr_in6 address {};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons (static_cast<uint16_t> (port));
    address.sin6_addr = in6addr_loopback;
    const auto* a = reinterpret_cast<const sockaddr*> (&address);
    if ((connect ? ::connect (fd, a, sizeof (address)) : ::bind (fd, a, sizeof (address))) == 0)
        return fd;
    ::close (fd);
    return -1;
}

/** Sends a request to the IPv6 loopback at port and returns everything answered. */
juce::String exchangeOverIpv6 (int port, const juce::String& request)
{
    const int fd = ipv6LoopbackSocket (port, true);
    if (fd < 0)
        return "(no connection)";
    const auto bytes = request.toStdString();
    ::send (fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[1024];
    for (int round = 0; round < 200; ++round)
    {
        pollfd p { fd, POLLIN, 0 };
        if (::poll (&p, 1, 100) != 1)
            continue;
        const auto got = ::recv (fd, buffer, sizeof (buffer), 0);
        if (got <= 0)
            break;
        reply.append (buffer, static_cast<size_t> (got));
    }
    ::close (fd);
    return juce::String::fromUTF8 (reply.data(), static_cast<int> (reply.size()));
}

/** Whether this machine has an IPv6 loopback a listener can bind. */
bool hasIpv6Loopback()
{
    const int fd = ipv6LoopbackSocket (0, false);
    if (fd >= 0)
        ::close (fd);
    return fd >= 0;
}
} // namespace

/** A signed-out API object whose browser is replaced by a script in a temporary folder. */
struct BrowserSignIn : ApiFixture
{
    TempFolder browserFolder;
    juce::File openedUrl = browserFolder.folder.getChildFile ("opened-url.txt");
    juce::File dom = browserFolder.folder.getChildFile ("dom.html");

    void SetUp() override
    {
        ApiFixture::SetUp();
        createApi (false);
    }

    void useOpener (const juce::String& script)
    {
        const auto opener = browserFolder.folder.getChildFile ("open-browser.sh");
        ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\n" + script, false, false, "\n"));
        ASSERT_TRUE (opener.setExecutePermission (true));
        ::setenv ("RY_BROWSER_OPENER", opener.getFullPathName().toRawUTF8(), 1);
    }

    /** Headless Chromium, kept on this machine: every host name but the loopback ones
        fails to resolve. It dumps the final page to dom.html. */
    void useChromium()
    {
        const auto dir = browserFolder.folder.getFullPathName();
        useOpener ("echo \"$1\" > '" + dir
                   + "/opened-url.txt'\n"
                     "timeout 60 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
                     "--disable-background-networking --disable-component-update --disable-sync "
                     "--user-data-dir='"
                   + dir
                   + "/profile' "
                     "--host-resolver-rules='MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost' "
                     "--dump-dom \"$1\" > '"
                   + dir + "/dom.part' 2> '" + dir
                   + "/chromium.log'; "
                     "mv '"
                   + dir + "/dom.part' '" + dir + "/dom.html'\n");
    }

    /** A browser that only notes the address it was asked to open. */
    void useRecordingOpener()
    {
        useOpener ("echo \"$1\" > '" + openedUrl.getFullPathName() + ".part' && mv '" + openedUrl.getFullPathName() + ".part' '"
                   + openedUrl.getFullPathName() + "'\n");
    }

    void signIn()
    {
        onMessageThread ([&] { api->getAuth()->signIn(); });
    }

    bool waitForFile (const juce::File& f, int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 50)
        {
            if (f.existsAsFile())
                return true;

            juce::Thread::sleep (50);
        }

        return false;
    }

    juce::String openedAddress() { return openedUrl.loadFileAsString().trim(); }

    /** Starts a sign-in with the recording browser and reads the callback port and the
        state from the login address it was given. */
    void startRecordedSignIn (int& port, juce::String& state)
    {
        useRecordingOpener();
        signIn();
        ASSERT_TRUE (waitForFile (openedUrl, 20000));
        const juce::URL opened (openedAddress());
        const auto names = opened.getParameterNames();
        const auto values = opened.getParameterValues();
        state = values[names.indexOf ("state")];
        port = values[names.indexOf ("redirect_uri")].fromLastOccurrenceOf (":", false, false).getIntValue();
        ASSERT_GE (state.length(), 22);
        ASSERT_GE (port, ry::AuthCallbackServer::firstPort);
    }

    /** Plays the browser: asks the stand-in's login page for its redirect to the
        callback server and returns the redirect's target ("/?code=…&state=…"). */
    juce::String redirectTarget()
    {
        juce::StringPairArray headers;
        auto login = juce::URL (openedAddress())
                         .createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                 .withNumRedirectsToFollow (0)
                                                 .withResponseHeaders (&headers)
                                                 .withConnectionTimeoutMs (5000));

        if (login == nullptr)
            return {};

        const auto location = headers["Location"].upToFirstOccurrenceOf ("\n", false, false).trim();
        return "/" + location.fromFirstOccurrenceOf ("localhost:", false, false).fromFirstOccurrenceOf ("/", false, false);
    }

    /** Starts a sign-in and plays the browser up to its redirect; returns the redirect's
        target and sets `port` to the callback port. */
    juce::String signInUpToTheRedirect (int& port)
    {
        juce::String signInState;
        startRecordedSignIn (port, signInState);

        if (HasFatalFailure())
            return {};

        const auto target = redirectTarget();
        EXPECT_TRUE (target.contains ("code=")) << target;
        return target;
    }

    /** Replaces the API object with one made from `s`. */
    void recreateApi (const ry::RyApi::Settings& s)
    {
        TearDown();
        api = ry::RyApi::create (3, s);
    }

    State state() { return api->getAuth()->getSessionState(); }

    void TearDown() override
    {
        if (api != nullptr)
            onMessageThread ([&] { api->getAuth()->cancelSignIn(); });

        ApiFixture::TearDown();
        ::unsetenv ("RY_BROWSER_OPENER");
    }
};

TEST_F (BrowserSignIn, ARealBrowserSignsInAndEveryProcessSeesIt)
{
    if (! chromiumIsInstalled())
        GTEST_SKIP() << "chromium is not installed";

    // A second process of the same user, watching the same session file.
    juce::ChildProcess watcher;
    ASSERT_TRUE (
        watcher.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                           "--watch-for-sign-in", data.folder.getFullPathName(), stage, "90000" }));
    // A debug build of JUCE prints its version first.
    std::string started;

    for (char c = 0;
         started.find ("watching\n") == std::string::npos && started.size() < 200 && watcher.readProcessOutput (&c, 1) == 1;)
        started += c;

    ASSERT_NE (started.find ("watching\n"), std::string::npos) << started;

    useChromium();
    signIn();
    ASSERT_TRUE (eventually ([&] { return state() != State::signingIn; }, 60000));
    const auto signedInAt = juce::Time::currentTimeMillis();
    ASSERT_EQ (state(), State::signedIn) << api->getAuth()->getError();
    EXPECT_EQ (api->getAuth()->getCurrentUserId(), "alice");

    // The file is owner-only and holds the tokens the service issued.
    EXPECT_EQ (modeOf (sessionFile()), 0600);
    EXPECT_EQ (modeOf (data.folder), 0700);
    juce::String why;
    auto stored = ry::Session::tryParse (sessionFile().loadFileAsString(), why);
    ASSERT_NE (stored, nullptr) << why;
    EXPECT_EQ (stored->accessToken, api->getAuth()->getSession()->accessToken);

    // The service saw a verified PKCE exchange and a state of at least 128 bits.
    const auto serviceState = service.state();
    EXPECT_EQ (static_cast<int> (serviceState["pkce_verified"]), 1);
    const auto login = serviceState["logins"][0];
    EXPECT_GE (login["state"].toString().length(), 22);
    EXPECT_EQ (login["code_challenge_method"].toString(), "S256");
    EXPECT_TRUE (login["redirect_uri"].toString().startsWith ("http://localhost:4915"));

    ASSERT_TRUE (waitForFile (dom, 30000));
    EXPECT_TRUE (dom.loadFileAsString().contains ("You have been signed in"));

    // The signed-in session works.
    auto me = std::make_shared<CallResult>();
    onMessageThread ([&] { api->getMe ([me] (std::shared_ptr<ry::User>) { me->markSuccess(); }, me->onError()); });
    ASSERT_TRUE (me->wait());
    EXPECT_TRUE (me->succeeded) << me->message;

    const auto report = watcher.readAllProcessOutput();
    ASSERT_TRUE (report.startsWith ("signed-in ")) << report;
    // One 3000 ms watch period, plus room for a loaded machine to run the timer late.
    EXPECT_LE (report.fromFirstOccurrenceOf (" ", false, false).getLargeIntValue() - signedInAt, 3500)
        << "another process picks the sign-in up within one watch period";
}

TEST_F (BrowserSignIn, ARefusalAtTheLoginServiceIsShownInTheBrowserAndKept)
{
    if (! chromiumIsInstalled())
        GTEST_SKIP() << "chromium is not installed";

    service.setLoginMode ("error");
    useChromium();
    signIn();
    ASSERT_TRUE (eventually ([&] { return state() == State::signedOut; }, 60000));

    const auto port = juce::URL (openedAddress())
                          .getParameterValues()[juce::URL (openedAddress()).getParameterNames().indexOf ("redirect_uri")]
                          .fromLastOccurrenceOf (":", false, false);
    const auto expected = "The login server refused the sign-in: access_denied: The user said no (redirect port " + port + ")";
    juce::String error;
    onMessageThread ([&] { error = api->getAuth()->getError(); });
    EXPECT_EQ (error, expected);
    ASSERT_TRUE (waitForFile (dom, 30000));
    EXPECT_TRUE (dom.loadFileAsString().contains (expected));
    EXPECT_FALSE (sessionFile().exists());
}

TEST_F (BrowserSignIn, ARedirectWithAnotherStateIsIgnoredAndTheServerKeepsWaiting)
{
    if (! chromiumIsInstalled())
        GTEST_SKIP() << "chromium is not installed";

    service.setLoginMode ("wrong_state");
    useChromium();
    signIn();
    ASSERT_TRUE (waitForFile (dom, 60000));
    EXPECT_TRUE (dom.loadFileAsString().contains ("This request does not belong to the sign-in in progress."));
    EXPECT_EQ (state(), State::signingIn);
    EXPECT_EQ (static_cast<int> (service.state()["pkce_verified"]), 0) << "the code was never exchanged";

    onMessageThread ([&] { api->getAuth()->cancelSignIn(); });
    ASSERT_TRUE (eventually ([&] { return state() == State::signedOut; }, 10000));
    onMessageThread ([&] { EXPECT_EQ (api->getAuth()->getError(), ""); });
}

TEST_F (BrowserSignIn, PortsInUseOnEitherLoopbackAreSkipped)
{
    // 49152 taken on 127.0.0.1, 49153 on the IPv6 loopback only. The range lies inside
    // the system's ephemeral ports, so any other connection on the machine may hold one
    // of these ports (or a later one) for a moment: the test takes its two ports if it
    // can, and expects the first port after them or a later one.
    juce::StreamingSocket taken;
    if (! taken.createListener (ry::AuthCallbackServer::firstPort, "127.0.0.1"))
        GTEST_SKIP() << "port " << ry::AuthCallbackServer::firstPort << " is held by another program";

    const int v6 = ::socket (AF_INET6, SOCK_STREAM, 0);
    ASSERT_GE (v6, 0);
    int one = 1;
    ::setsockopt (v6, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof (one));
    sockaddr_in6 address {};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons (ry::AuthCallbackServer::firstPort + 1);
    address.sin6_addr = in6addr_loopback;
    const bool v6Bound = ::bind (v6, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0 && ::listen (v6, 4) == 0;

    int port = 0;
    juce::String signInState;
    ASSERT_NO_FATAL_FAILURE (startRecordedSignIn (port, signInState));
    EXPECT_GE (port, ry::AuthCallbackServer::firstPort + (v6Bound ? 2 : 1));
    EXPECT_LE (port, ry::AuthCallbackServer::lastPort);

    onMessageThread ([&] { api->getAuth()->cancelSignIn(); });
    ASSERT_TRUE (eventually ([&] { return state() == State::signedOut; }, 10000));
    onMessageThread ([&] { EXPECT_EQ (api->getAuth()->getError(), ""); });
    ::close (v6);
}

// A browser may try "localhost" on the IPv6 loopback first. A program that took the port
// there after the sign-in chose it would get the redirect and could keep the browser
// waiting for ever (another run's tests did, holding the port without answering).
TEST_F (BrowserSignIn, TheChosenPortIsHeldOnTheIpv6LoopbackAndARedirectThereSignsIn)
{
    if (! hasIpv6Loopback())
        GTEST_SKIP() << "this machine has no IPv6 loopback";

    int port = 0;
    const auto target = signInUpToTheRedirect (port);
    ASSERT_FALSE (HasFatalFailure());

    const int squatter = ipv6LoopbackSocket (port, false);
    EXPECT_LT (squatter, 0) << "another program could take port " << port << " on the IPv6 loopback";
    if (squatter >= 0)
        ::close (squatter);

    const auto reply = exchangeOverIpv6 (port, "GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    EXPECT_TRUE (reply.startsWith ("HTTP/1.1 200 OK\r\n")) << reply.substring (0, 200);
    ASSERT_TRUE (eventually ([&] { return state() == State::signedIn; }, 10000)) << api->getAuth()->getError();
}

TEST_F (BrowserSignIn, OnlyTheRedirectOfThisSignInEndsIt)
{
    int port = 0;
    juce::String state;
    ASSERT_NO_FATAL_FAILURE (startRecordedSignIn (port, state));

    struct Case
    {
        const char* name;
        juce::String request;
        const char* replyContains;
    };

    const Case ignored[] = {
        { "not http", "HELLO\r\n\r\n", "The browser sent something that is not an HTTP request (&quot;HELLO&quot;)" },
        { "no state", "GET /?code=abc HTTP/1.1\r\nHost: localhost\r\n\r\n", "does not belong" },
        { "wrong state", "GET /?code=abc&state=" + state + "x HTTP/1.1\r\n\r\n", "does not belong" },
        { "other path", "GET /evil?code=abc&state=" + state + " HTTP/1.1\r\n\r\n", "does not belong" },
        { "post", "POST /?code=abc&state=" + state + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "does not belong" },
        { "query after the fragment", "GET /#?state=" + state + "&code=abc HTTP/1.1\r\n\r\n", "does not belong" },
        { "oversized", "GET /?" + juce::String::repeatedString ("a", 17000), "could not be read" },
    };

    EXPECT_EQ (exchange (port, {}, true), "") << "a connection that sends nothing is dropped";

    for (auto& c : ignored)
    {
        SCOPED_TRACE (c.name);
        const auto reply = exchange (port, c.request);
        EXPECT_TRUE (reply.contains (c.replyContains)) << reply.substring (0, 300);

        const auto body = reply.fromFirstOccurrenceOf ("\r\n\r\n", false, false);
        const auto length =
            reply.fromFirstOccurrenceOf ("Content-Length: ", false, false).upToFirstOccurrenceOf ("\r\n", false, false);
        EXPECT_EQ (length.getIntValue(), static_cast<int> (body.getNumBytesAsUTF8()));
        EXPECT_EQ (this->state(), State::signingIn);
    }

    // Bytes that are no UTF-8, the last a lead byte with nothing after it.
    const auto broken = exchangeBytes (port, std::string ("A\xff\r\n\r\n"));
    EXPECT_TRUE (broken.contains ("The browser sent something that is not an HTTP request (&quot;A"
                                  + juce::String::fromUTF8 ("\xef\xbf\xbd") + "&quot;)"))
        << broken.substring (0, 300);
    EXPECT_EQ (this->state(), State::signingIn);

    // The right state with a code the service never issued: the exchange is refused.
    const auto reply = exchange (port, "GET /?code=forged&state=" + state + " HTTP/1.1\r\n\r\n");
    const auto expected =
        "The login server refused to complete the sign-in (HTTP 400 invalid_grant: PKCE or code check failed, redirect port "
        + juce::String (port) + ")";
    EXPECT_TRUE (reply.startsWith ("HTTP/1.1 500 Internal Server Error\r\n"));
    EXPECT_TRUE (reply.contains (expected));
    ASSERT_TRUE (eventually ([&] { return this->state() == State::signedOut; }, 10000));
    onMessageThread ([&] { EXPECT_EQ (api->getAuth()->getError(), expected); });
}

TEST_F (BrowserSignIn, ASignInThatCannotBeSavedStaysInMemoryWithAnError)
{
    // The data folder's place is taken by a file, so no session file can be written.
    const auto blocked = browserFolder.folder.getChildFile ("not-a-folder");
    ASSERT_TRUE (blocked.replaceWithText ("x"));
    auto s = settings();
    s.dataFolder = blocked;
    recreateApi (s);

    int port = 0;
    const auto target = signInUpToTheRedirect (port);

    const auto reply = exchange (port, "GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    EXPECT_TRUE (reply.startsWith ("HTTP/1.1 200 OK\r\n")) << reply.substring (0, 200);
    EXPECT_TRUE (reply.contains ("You have been signed in"));

    ASSERT_TRUE (eventually ([&] { return state() == State::signedIn; }, 10000));
    onMessageThread ([&] {
        EXPECT_TRUE (api->getAuth()->getError().startsWith ("Your sign-in could not be saved: "));
        EXPECT_TRUE (api->getAuth()->getError().endsWith ("You will have to sign in again next time. Please contact support."));
    });
    EXPECT_EQ (static_cast<int> (service.state()["pkce_verified"]), 1);
}

TEST_F (BrowserSignIn, SlowLocalClientsCannotHoldUpTheBrowser)
{
    int port = 0;
    const auto target = signInUpToTheRedirect (port);

    // Twelve local clients: some silent, the others sending a byte now and then.
    std::vector<std::unique_ptr<juce::StreamingSocket>> slow;
    const auto slowClientsFrom = juce::Time::getMillisecondCounter();

    for (int i = 0; i < 12; ++i)
    {
        slow.push_back (std::make_unique<juce::StreamingSocket>());
        ASSERT_TRUE (slow.back()->connect ("127.0.0.1", port, 2000));

        if (i % 2 == 1)
            slow.back()->write ("G", 1);
    }

    juce::Thread::sleep (300);

    for (size_t i = 1; i < slow.size(); i += 2)
        slow[i]->write ("E", 1);

    const auto reply = exchange (port, "GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    const auto sinceSlowClients = juce::Time::getMillisecondCounter() - slowClientsFrom;

    // The slow clients never finish their requests: a server that served the browser only
    // once they are gone has waited for a connection's deadline, counted from its accept,
    // which came after the clients started connecting. Served beside them, the browser
    // is answered in a small part of that.
    EXPECT_TRUE (reply.startsWith ("HTTP/1.1 200 OK\r\n")) << reply.substring (0, 200);
    EXPECT_LT (sinceSlowClients, static_cast<juce::uint32> (ry::AuthCallbackServer::connectionDeadlineMs))
        << "the browser's redirect waited for the slow clients";
    ASSERT_TRUE (eventually ([&] { return state() == State::signedIn; }, 10000));
}

TEST_F (BrowserSignIn, APeerThatHangsUpOnAnEchoedRequestCannotKillTheHost)
{
    int port = 0;
    juce::String signInState;
    ASSERT_NO_FATAL_FAILURE (startRecordedSignIn (port, signInState));

    // A request line of 16000 quotes (each escaped to six characters on the error
    // page, were it echoed whole), from a client with a tiny receive buffer that hangs up as soon as the
    // page starts to arrive: the server is then in the middle of writing it, and its
    // next write meets a reset connection. Without MSG_NOSIGNAL, SIGPIPE ends this
    // whole process.
    const auto request = std::string (16000, '"') + "\r\n\r\n";

    for (int round = 0; round < 5; ++round)
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        ASSERT_GE (fd, 0);
        int small = 256;
        ::setsockopt (fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof (small));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons (static_cast<uint16_t> (port));
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        ASSERT_EQ (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
        ASSERT_EQ (::send (fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t> (request.size()));
        pollfd answer { fd, POLLIN, 0 };
        ASSERT_EQ (::poll (&answer, 1, 5000), 1);
        ::close (fd); // unread data: the close resets the connection
    }

    // The echo is capped: a 16 KB request line gives a short page.
    const auto reply = exchangeBytes (port, "X" + std::string (16000, '"') + "\r\n\r\n");
    EXPECT_TRUE (reply.contains ("not an HTTP request")) << reply.substring (0, 200);
    EXPECT_LT (reply.length(), 4000);

    // The server answers connections in turn on one thread: it has written to every peer
    // above before this page, and whatever it told the message thread then is read first.
    onMessageThread ([&] { EXPECT_EQ (state(), State::signingIn); });
}

TEST_F (BrowserSignIn, CancellingWhileAPortIsChosenIsSafe)
{
    // The cancel lands while the server thread creates, probes and closes its
    // listening sockets; only that thread may touch them.
    useRecordingOpener();

    for (int round = 0; round < 300; ++round)
    {
        onMessageThread ([&] {
            api->getAuth()->signIn();
            api->getAuth()->cancelSignIn();
        });

        ASSERT_TRUE (eventually ([&] { return state() == State::signedOut; }, 10000)) << "round " << round;
    }

    onMessageThread ([&] { EXPECT_EQ (api->getAuth()->getError(), ""); });
}

TEST_F (BrowserSignIn, ACodeExchangeWithoutAnAnswerEndsAtTheDeadline)
{
    auto s = settings();
    s.requestTimeoutMs = 1000;
    recreateApi (s);

    int port = 0;
    const auto target = signInUpToTheRedirect (port);
    service.script ("/oauth2/token", juce::JSON::parse (R"([{"mode":"hang","seconds":60}])"));

    const auto start = juce::Time::getMillisecondCounter();
    const auto reply = exchange (port, "GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 15000u);
    EXPECT_TRUE (reply.contains ("to complete the sign-in")) << reply.substring (0, 300);
    ASSERT_TRUE (eventually ([&] { return state() == State::signedOut; }, 10000));
    onMessageThread ([&] { EXPECT_EQ (api->getAuth()->getError(), "Could not reach 127.0.0.1 to complete the sign-in"); });
}
