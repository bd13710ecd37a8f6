#include "AuthCallbackServer.h"

#include "BrowserOpener.h"
#include "Pkce.h"
#include "RequestScheduler.h"
#include "ServiceSettings.h"
#include "WebAddress.h"

#include <juce_events/juce_events.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ry
{
namespace
{
    constexpr int maxRequestBytes = 16384;

    /** True when something already answers on the IPv6 loopback at `port`. */
    bool ipv6LoopbackAnswers (int port)
    {
        const int fd = ::socket (AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);

        if (fd < 0)
            return false; // no IPv6 here: nothing to check

        sockaddr_in6 address {};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons (static_cast<uint16_t> (port));
        address.sin6_addr = in6addr_loopback;
        const bool connected = ::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
        ::close (fd);
        return connected;
    }

    juce::String escapeHtml (const juce::String& text)
    {
        return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;");
    }

    juce::StringArray splitRequestLine (const juce::String& line)
    {
        juce::StringArray pieces;
        juce::String current;

        for (auto c : line)
        {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            {
                pieces.add (current);
                current.clear();
            }
            else
            {
                current << juce::String::charToString (c);
            }
        }

        pieces.add (current);
        return pieces;
    }
} // namespace

AuthCallbackServer::AuthCallbackServer (const juce::String& login,
                                        const juce::String& client,
                                        std::function<void (const SignInOutcome&)> outcome)
    : juce::Thread ("AuthCallbackServer"), loginUrl (login), clientId (client), onOutcome (std::move (outcome))
{
}

AuthCallbackServer::~AuthCallbackServer()
{
    cancel();
    stopThread (5000);
}

void AuthCallbackServer::cancel()
{
    signalThreadShouldExit();
    listener.close();

    const juce::ScopedLock sl (requestLock);

    if (pendingRequest != nullptr)
        pendingRequest->cancel();
}

juce::String AuthCallbackServer::redirectUri() const
{
    return "http://localhost:" + juce::String (port.load());
}

juce::String AuthCallbackServer::loginAddress (const juce::String& challenge, const juce::String& state) const
{
    const auto o = Origin::of (loginUrl);
    const auto authority = loginUrl.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false)
                                   .upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    return o.scheme + "://" + authority + "/login?client_id=" + percentEncode (clientId)
           + "&response_type=code&code_challenge=" + percentEncode (challenge)
           + "&code_challenge_method=S256&scope=email+openid&redirect_uri=" + percentEncode (redirectUri())
           + "&state=" + percentEncode (state);
}

juce::String AuthCallbackServer::page (const juce::String& message)
{
    const auto font = juce::String ("font-family: Arial, Helvetica, sans-serif;");
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>R.Y. sign-in</title>\n"
           "<link rel=\"icon\" type=\"image/x-icon\" href=\"" RY_SIGNIN_ICON_URL "\">\n</head>\n"
           "<body style=\"background-color: rgb(26, 26, 26); margin: 0;\">\n"
           "<div style=\"display: flex; flex-direction: column; width: 100vw; height: 100vh; justify-content: center; align-items: center; gap: 0px;\">\n"
           "<div style=\"display: flex; flex-direction: row; align-items: center;\">\n"
           "<img src=\"" RY_SIGNIN_LOGO_URL "\" width=\"350\" height=\"350\" alt=\"\">\n"
           "<p style=\"color: rgb(24,160,175); font-size: 16px; " + font + " text-align: center;\">" + escapeHtml (message) + "</p>\n"
           "</div>\n"
           "<p style=\"margin-left: 50px; color: rgb(100, 100, 100); font-size: 14px; " + font + " text-align: center;\">This tab can be closed</p>\n"
           "</div>\n</body>\n</html>\n";
}

bool AuthCallbackServer::portIsFree (int candidate)
{
    // Loopback only: the callback server is never reachable from another machine.
    if (! listener.createListener (candidate, "127.0.0.1"))
        return false;

    if (ipv6LoopbackAnswers (candidate))
        return false;

    // A bind can succeed although another program serves the port; make sure our own
    // connections really reach this listener.
    const auto probe = "RY-PROBE " + Pkce::makeProbeTag() + "\r\n";
    const auto probeBytes = probe.toStdString();
    juce::StreamingSocket client;

    if (! client.connect ("127.0.0.1", candidate, 1000))
        return false;

    if (client.write (probeBytes.data(), static_cast<int> (probeBytes.size())) != static_cast<int> (probeBytes.size()))
        return false;

    if (listener.waitUntilReady (true, 1000) != 1)
        return false;

    std::unique_ptr<juce::StreamingSocket> accepted (listener.waitForNextConnection());

    if (accepted == nullptr)
        return false;

    std::string received;

    for (int round = 0; round < 20 && received.size() < probeBytes.size(); ++round)
    {
        if (accepted->waitUntilReady (true, 50) != 1)
            continue;

        char chunk[128];
        const auto got = accepted->read (chunk, static_cast<int> (juce::jmin (sizeof (chunk), probeBytes.size() - received.size())), false);

        if (got <= 0)
            break;

        received.append (chunk, static_cast<size_t> (got));
    }

    return received == probeBytes;
}

bool AuthCallbackServer::choosePort()
{
    for (int candidate = firstPort; candidate <= lastPort; ++candidate)
    {
        if (threadShouldExit())
            break;

        if (portIsFree (candidate))
        {
            port = candidate;
            return true;
        }

        listener.close();
    }

    listener.close();
    port = -1;
    return false;
}

void AuthCallbackServer::run()
{
    const bool found = choosePort();

    if (threadShouldExit())
    {
        postOutcome ({ nullptr, {}, true });
        return;
    }

    if (! found)
    {
        finishWithError (nullptr, "Sign-in could not start: local ports " + juce::String (firstPort) + "-" + juce::String (lastPort)
                                      + " are all taken by other programs (or by several plug-ins signing in at once). Close other sign-in windows and try again.");
        return;
    }

    const auto verifier = Pkce::makeVerifier();
    const auto state = Pkce::makeState();

    if (verifier.isEmpty() || state.isEmpty())
    {
        finishWithError (nullptr, "Sign-in could not start: the system's secure random source is not available.");
        return;
    }

    if (! isSecureOrLoopback (loginUrl))
    {
        finishWithError (nullptr, "Sign-in could not start: the sign-in address " + hostOf (loginUrl) + " is not a secure https address.");
        return;
    }

    if (! openInBrowser (loginAddress (Pkce::challengeFor (verifier), state)))
    {
        finishWithError (nullptr, "Could not open your web browser to " + hostOf (loginUrl)
                                      + ". Set a default browser, or open the sign-in page manually and try again.");
        return;
    }

    for (;;)
    {
        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

        if (threadShouldExit())
        {
            finishWithCancel (connection.get());
            return;
        }

        if (connection == nullptr)
        {
            finishWithError (nullptr, "Could not accept the browser redirect connection");
            return;
        }

        const auto served = handleConnection (*connection, verifier, state);
        connection->close();

        if (served == Served::finished)
            return;
    }
}

AuthCallbackServer::Served AuthCallbackServer::handleConnection (juce::StreamingSocket& connection,
                                                                 const juce::String& verifier,
                                                                 const juce::String& state)
{
    try
    {
        std::string request;
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (connectionDeadlineMs);

        while (request.find ("\r\n\r\n") == std::string::npos)
        {
            if (request.size() > static_cast<size_t> (maxRequestBytes))
            {
                sendResponse (connection, "HTTP/1.1 500 Internal Server Error", page ("The browser sent a request that could not be read"));
                return Served::keepWaiting;
            }

            // A connection that never completes its request is dropped, so that a stray
            // local client cannot hold the sign-in up.
            if (juce::Time::getMillisecondCounter() > deadline)
                return Served::keepWaiting;

            const auto ready = connection.waitUntilReady (true, 250);

            if (ready < 0)
                return Served::keepWaiting;

            if (threadShouldExit())
            {
                finishWithCancel (&connection);
                return Served::finished;
            }

            if (ready == 0)
                continue;

            const auto got = connection.read (readBuffer.data(), static_cast<int> (readBuffer.size()), false);

            if (got <= 0)
                return Served::keepWaiting; // closed without a complete request

            request.append (readBuffer.data(), static_cast<size_t> (got));
        }

        const auto line = juce::String::fromUTF8 (request.data(), static_cast<int> (request.find ("\r\n")));
        const auto pieces = splitRequestLine (line);

        if (pieces.size() != 3)
        {
            sendResponse (connection, "HTTP/1.1 500 Internal Server Error",
                          page ("The browser sent something that is not an HTTP request (\"" + line + "\")"));
            return Served::keepWaiting;
        }

        const auto& target = pieces[1];
        const auto path = target.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);

        // Only the browser returning from this very sign-in may end it: a GET of the
        // redirect path carrying our state. Anything else (another local program, a
        // stale tab, a forged link) is answered and ignored.
        if (pieces[0] != "GET" || path != "/" || ! Pkce::constantTimeEquals (queryParameter (target, "state"), state))
        {
            sendResponse (connection, "HTTP/1.1 400 Bad Request", page ("This request does not belong to the sign-in in progress."));
            return Served::keepWaiting;
        }

        const auto code = queryParameter (target, "code");

        if (code.isEmpty())
        {
            const auto errorCode = queryParameter (target, "error");

            if (errorCode.isEmpty())
            {
                finishWithError (&connection, "The browser redirect did not contain a sign-in code");
                return Served::finished;
            }

            const auto description = queryParameter (target, "error_description").replaceCharacter ('+', ' ');
            auto message = "The login server refused the sign-in: " + errorCode;

            if (description.isNotEmpty())
                message << ": " << description;

            message << " (redirect port " << port.load() << ")";
            finishWithError (&connection, message);
            return Served::finished;
        }

        const auto o = Origin::of (loginUrl);
        const auto authority = loginUrl.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
        const auto tokenAddress = o.scheme + "://" + authority + "/oauth2/token";
        const auto form = formBody ({ { "grant_type", "authorization_code" },
                                      { "code", code },
                                      { "client_id", clientId },
                                      { "redirect_uri", redirectUri() },
                                      { "code_verifier", verifier } });
        juce::MemoryBlock data (form.toRawUTF8(), form.getNumBytesAsUTF8());
        const auto url = juce::URL::createWithoutParsing (tokenAddress).withPOSTData (data);
        const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                 .withHttpRequestCmd ("POST")
                                 .withExtraHeaders ("Content-Type: application/x-www-form-urlencoded\r\nExpect:\r\n")
                                 .withNumRedirectsToFollow (5);

        if (threadShouldExit())
        {
            finishWithError (&connection, "Sign-in cancelled");
            return Served::finished;
        }

        int status = 0;
        juce::String body;
        bool connected = false;
        auto* stream = RequestScheduler::openFollowingSameOrigin (url, options, pendingRequest, requestLock,
                                                                  [this] { return threadShouldExit(); });

        if (stream != nullptr && ! threadShouldExit())
        {
            connected = true;
            status = stream->getStatusCode();
            body = stream->readEntireStreamAsString();
        }

        {
            const juce::ScopedLock sl (requestLock);
            pendingRequest.reset();
        }

        if (threadShouldExit())
        {
            finishWithError (&connection, "Sign-in cancelled");
            return Served::finished;
        }

        if (! connected)
        {
            finishWithError (&connection, "Could not reach " + hostOf (loginUrl) + " to complete the sign-in");
            return Served::finished;
        }

        if (status == 200)
        {
            juce::String whyNot;

            if (auto signedIn = Session::tryParse (body, whyNot))
            {
                postOutcome ({ signedIn, {}, false });
                sendResponse (connection, "HTTP/1.1 200 OK", page ("You have been signed in"));
                return Served::finished;
            }

            finishWithError (&connection, "The login server returned a session that could not be read (" + whyNot + ")");
            return Served::finished;
        }

        const auto reply = juce::JSON::parse (body);
        const auto errorText = reply.getDynamicObject() != nullptr ? reply.getProperty ("error", {}).toString() : juce::String();
        const auto description = reply.getDynamicObject() != nullptr ? reply.getProperty ("error_description", {}).toString() : juce::String();
        auto message = "The login server refused to complete the sign-in (HTTP " + juce::String (status);

        if (errorText.isNotEmpty())
            message << " " << errorText;

        if (description.isNotEmpty())
            message << ": " << description;

        message << ", redirect port " << port.load() << ")";
        finishWithError (&connection, message);
        return Served::finished;
    }
    catch (const std::exception& e)
    {
        finishWithError (&connection, e.what());
    }
    catch (...)
    {
        finishWithError (&connection, "Unknown error");
    }

    return Served::finished;
}

void AuthCallbackServer::postOutcome (const SignInOutcome& outcome)
{
    juce::MessageManager::callAsync ([callback = onOutcome, outcome] { callback (outcome); });
}

void AuthCallbackServer::finishWithError (juce::StreamingSocket* connection, const juce::String& message)
{
    const auto text = message.isNotEmpty() ? message : juce::String ("Unknown error");
    postOutcome ({ nullptr, text, false });

    if (connection != nullptr)
        sendResponse (*connection, "HTTP/1.1 500 Internal Server Error", page (text));
}

void AuthCallbackServer::finishWithCancel (juce::StreamingSocket* connection)
{
    postOutcome ({ nullptr, {}, true });

    if (connection != nullptr)
        sendResponse (*connection, "HTTP/1.1 500 Internal Server Error", page ("Sign-in has been cancelled"));
}

void AuthCallbackServer::sendResponse (juce::StreamingSocket& connection, const juce::String& statusLine, const juce::String& body)
{
    const auto bodyBytes = body.toStdString();
    const auto reply = (statusLine + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + juce::String ((juce::int64) bodyBytes.size())
                        + "\r\nConnection: close\r\n\r\n").toStdString()
                       + bodyBytes;

    size_t sent = 0;

    while (sent < reply.size())
    {
        if (! connection.isConnected())
            return;

        const auto n = connection.write (reply.data() + sent, static_cast<int> (reply.size() - sent));

        if (n <= 0)
            return;

        sent += static_cast<size_t> (n);
    }

    ::shutdown (connection.getRawSocketHandle(), SHUT_WR);

    for (int round = 0; round < 8; ++round)
    {
        if (threadShouldExit() || ! connection.isConnected() || connection.waitUntilReady (true, 250) != 1)
            return;

        if (connection.read (readBuffer.data(), static_cast<int> (readBuffer.size()), false) <= 0)
            return;
    }
}
} // namespace ry
