#include "AuthCallbackServer.h"

#include "BrowserOpener.h"
#include "CallbackRequest.h"
#include "Pkce.h"
#include "RequestCore.h"
#include "RequestScheduler.h"
#include "ServiceSettings.h"
#include "WebAddress.h"

#include <core/io/SafeText.h>

#include <juce_events/juce_events.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ry
{
namespace
{
/** The IPv6 loopback address at `port`. */
sockaddr_in6 ipv6Loopback (int port)
{
    sockaddr_in6 address {};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons (static_cast<uint16_t> (port));
    address.sin6_addr = in6addr_loopback;
    return address;
}

/** True when something already answers on the IPv6 loopback at `port`. */
bool ipv6LoopbackAnswers (int port)
{
    const int fd = ::socket (AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (fd < 0)
        return false; // no IPv6 here: nothing to check

    const auto address = ipv6Loopback (port);
    const bool connected = ::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    ::close (fd);
    return connected;
}

/** A listener on the IPv6 loopback at `port`, IPv6 only: its descriptor, or
    `ipv6Unavailable` where this machine has no IPv6 loopback, or -1 where another
    program holds the port there. */
constexpr int ipv6Unavailable = -2;

int listenOnIpv6Loopback (int port)
{
    const int fd = ::socket (AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (fd < 0)
        return ipv6Unavailable;

    // As the IPv4 listener: an earlier sign-in's closed connections (TIME_WAIT) do not
    // hold the port, a listener does.
    int one = 1;
    ::setsockopt (fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof (one));
    ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
    const auto address = ipv6Loopback (port);

    if (::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0 || ::listen (fd, 16) != 0)
    {
        const auto why = errno;
        ::close (fd);
        return why == EADDRNOTAVAIL || why == EAFNOSUPPORT ? ipv6Unavailable : -1;
    }

    return fd;
}

// Answered connections may finish sending their request for this long before
// they are closed, so that the browser reads the page instead of a reset.
constexpr juce::uint32 drainDeadlineMs = 2000;

// Longest time one reply may take to leave, however slowly the peer reads.
constexpr juce::uint32 sendDeadlineMs = 2000;

juce::uint32 elapsedSince (juce::uint32 start)
{
    return juce::Time::getMillisecondCounter() - start;
}

/** Waits up to `timeoutMs` for `events` on `fd`: 1 ready, 0 not yet, -1 failed. */
int waitFor (int fd, short events, int timeoutMs)
{
    pollfd p { fd, events, 0 };
    const auto n = ::poll (&p, 1, timeoutMs);

    if (n < 0)
        return errno == EINTR ? 0 : -1;

    if (n == 0)
        return 0;

    return (p.revents & (events | POLLHUP)) != 0 ? 1 : -1;
}

/** Reads and discards what has arrived; false once the peer closed or failed. */
bool discardAvailable (int fd, std::vector<char>& buffer)
{
    for (;;)
    {
        const auto got = ::recv (fd, buffer.data(), buffer.size(), 0);

        if (got > 0)
            continue;

        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    }
}
} // namespace

AuthCallbackServer::AuthCallbackServer (const juce::String& login, const juce::String& client, int timeoutMs,
                                        std::function<void (const SignInOutcome&)> outcome)
    : juce::Thread ("AuthCallbackServer"), loginUrl (login), clientId (client), requestTimeoutMs (timeoutMs),
      onOutcome (std::move (outcome))
{
}

AuthCallbackServer::~AuthCallbackServer()
{
    cancel();
    stopThread (5000);
}

void AuthCallbackServer::cancel()
{
    // The listening socket belongs to the thread, which may be creating or closing it
    // right now: it sees the request within one poll round instead.
    signalThreadShouldExit();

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
    const auto authority = loginUrl.fromFirstOccurrenceOf ("://", false, false)
                               .upToFirstOccurrenceOf ("/", false, false)
                               .upToFirstOccurrenceOf ("?", false, false)
                               .upToFirstOccurrenceOf ("#", false, false);
    return o.scheme + "://" + authority + "/login?client_id=" + percentEncode (clientId) + "&response_type=code&code_challenge="
           + percentEncode (challenge) + "&code_challenge_method=S256&scope=email+openid&redirect_uri="
           + percentEncode (redirectUri()) + "&state=" + percentEncode (state);
}

juce::String AuthCallbackServer::escapeHtml (const juce::String& text)
{
    juce::MemoryOutputStream out (static_cast<size_t> (text.getNumBytesAsUTF8()) + 16);

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        switch (c)
        {
        case '&':
            out << "&amp;";
            break;
        case '<':
            out << "&lt;";
            break;
        case '>':
            out << "&gt;";
            break;
        case '"':
            out << "&quot;";
            break;
        default:
            out.appendUTF8Char (c);
            break;
        }
    }

    return out.toString();
}

juce::String AuthCallbackServer::page (const juce::String& message)
{
    const auto font = juce::String ("font-family: Arial, Helvetica, sans-serif;");
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>R.Y. sign-in</title>\n"
           "<link rel=\"icon\" type=\"image/x-icon\" href=\"" RY_SIGNIN_ICON_URL "\">\n</head>\n"
           "<body style=\"background-color: rgb(26, 26, 26); margin: 0;\">\n"
           "<div style=\"display: flex; flex-direction: column; width: 100vw; height: 100vh; justify-content: center; "
           "align-items: center; gap: 0px;\">\n"
           "<div style=\"display: flex; flex-direction: row; align-items: center;\">\n"
           "<img src=\"" RY_SIGNIN_LOGO_URL "\" width=\"350\" height=\"350\" alt=\"\">\n"
           "<p style=\"color: rgb(24,160,175); font-size: 16px; "
           + font + " text-align: center;\">" + escapeHtml (message)
           + "</p>\n"
             "</div>\n"
             "<p style=\"margin-left: 50px; color: rgb(100, 100, 100); font-size: 14px; "
           + font
           + " text-align: center;\">This tab can be closed</p>\n"
             "</div>\n</body>\n</html>\n";
}

bool AuthCallbackServer::portIsFree (int candidate)
{
    // Loopback only: the callback server is never reachable from another machine.
    if (! listener.createListener (candidate, "127.0.0.1"))
        return false;

    if (ipv6LoopbackAnswers (candidate))
        return false;

    // "localhost" in the redirect may reach the IPv6 loopback first: the port is held
    // there too, so that no program that starts after this check can take the browser's
    // redirect (and keep it waiting) on that side.
    closeIpv6Listener();
    const auto ipv6 = listenOnIpv6Loopback (candidate);

    if (ipv6 == -1)
        return false;

    ipv6Listener = ipv6 == ipv6Unavailable ? -1 : ipv6;

    // A bind can succeed although another program serves the port; make sure our own
    // connections really reach this listener.
    const auto probe = "RY-PROBE " + Pkce::makeProbeTag() + "\r\n";
    const auto probeBytes = probe.toStdString();
    juce::StreamingSocket client;

    if (! client.connect ("127.0.0.1", candidate, 1000))
        return false;

    if (::send (client.getRawSocketHandle(), probeBytes.data(), probeBytes.size(), MSG_NOSIGNAL)
        != static_cast<ssize_t> (probeBytes.size()))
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
        const auto got =
            accepted->read (chunk, static_cast<int> (juce::jmin (sizeof (chunk), probeBytes.size() - received.size())), false);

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
        closeIpv6Listener();
    }

    listener.close();
    closeIpv6Listener();
    port = -1;
    return false;
}

void AuthCallbackServer::closeIpv6Listener()
{
    if (ipv6Listener >= 0)
        ::close (ipv6Listener);

    ipv6Listener = -1;
}

void AuthCallbackServer::run()
{
    // Whatever way the sign-in ends, the port is given up with it.
    struct CloseOnExit
    {
        AuthCallbackServer& server;
        ~CloseOnExit()
        {
            server.listener.close();
            server.closeIpv6Listener();
        }
    } closeOnExit { *this };

    const bool found = choosePort();

    if (threadShouldExit())
    {
        postOutcome ({ nullptr, {}, true });
        return;
    }

    if (! found)
    {
        finishWithError (-1, "Sign-in could not start: local ports " + juce::String (firstPort) + "-" + juce::String (lastPort)
                                 + " are all taken by other programs (or by several plug-ins signing in at once). Close other "
                                   "sign-in windows and try again.");
        return;
    }

    const auto verifier = Pkce::makeVerifier();
    const auto state = Pkce::makeState();

    if (verifier.isEmpty() || state.isEmpty())
    {
        finishWithError (-1, "Sign-in could not start: the system's secure random source is not available.");
        return;
    }

    if (! isSecureOrLoopback (loginUrl))
    {
        finishWithError (-1,
                         "Sign-in could not start: the sign-in address " + hostOf (loginUrl) + " is not a secure https address.");
        return;
    }

    if (! openInBrowser (loginAddress (Pkce::challengeFor (verifier), state)))
    {
        finishWithError (-1, "Could not open your web browser to " + hostOf (loginUrl)
                                 + ". Set a default browser, or open the sign-in page manually and try again.");
        return;
    }

    serveConnections (verifier, state);
}

void AuthCallbackServer::serveConnections (const juce::String& verifier, const juce::String& state)
{
    std::vector<Connection> open;

    auto closeAll = [&open] {
        for (auto& c : open)
            ::close (c.fd);

        open.clear();
    };

    std::vector<int> listening { listener.getRawSocketHandle() };

    if (ipv6Listener >= 0)
        listening.push_back (ipv6Listener);

    for (const auto fd : listening)
        ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) | O_NONBLOCK);

    const auto firstConnection = listening.size();

    for (;;)
    {
        if (threadShouldExit())
        {
            // A browser in the middle of its request is told; other connections just end.
            int reading = -1;

            for (auto& c : open)
                if (! c.draining && ! c.bytes.empty())
                    reading = c.fd;

            finishWithCancel (reading);
            closeAll();
            return;
        }

        for (auto& c : open)
            if (elapsedSince (c.openedAt) > (c.draining ? drainDeadlineMs : static_cast<juce::uint32> (connectionDeadlineMs)))
                c.fd = (::close (c.fd), -1);

        open.erase (std::remove_if (open.begin(), open.end(), [] (const Connection& c) { return c.fd < 0; }), open.end());

        std::vector<pollfd> fds;

        for (const auto fd : listening)
            fds.push_back ({ fd, POLLIN, 0 });

        for (auto& c : open)
            fds.push_back ({ c.fd, POLLIN, 0 });

        if (const auto n = ::poll (fds.data(), fds.size(), 100); n <= 0)
        {
            if (n == 0 || errno == EINTR)
                continue;

            finishWithError (-1, "Could not accept the browser redirect connection");
            closeAll();
            return;
        }

        for (size_t i = firstConnection; i < fds.size(); ++i)
        {
            if (fds[i].revents == 0)
                continue;

            auto& c = open[i - firstConnection];

            if (c.draining)
            {
                if (! discardAvailable (c.fd, readBuffer))
                    c.fd = (::close (c.fd), -1);

                continue;
            }

            const bool stillOpen = readAvailable (c);
            const auto request = CallbackRequest::parse (c.bytes);
            juce::String refusal;

            switch (request.status)
            {
            case CallbackRequest::Status::incomplete:
                if (! stillOpen)
                    c.fd = (::close (c.fd), -1); // closed without a complete request
                continue;

            case CallbackRequest::Status::tooLarge:
                refusal = "The browser sent a request that could not be read";
                break;

            case CallbackRequest::Status::notHttp:
                refusal = "The browser sent something that is not an HTTP request (\"" + request.lineForMessage() + "\")";
                break;

            case CallbackRequest::Status::complete:
                if (handleRequest (c.fd, request, verifier, state) == Served::finished)
                {
                    closeAll();
                    return;
                }
                break;
            }

            if (refusal.isNotEmpty())
                sendAll (c.fd, "HTTP/1.1 500 Internal Server Error", page (refusal));

            // Let the peer read the page: no more sending, and whatever it still sends is
            // read and dropped for a short while.
            ::shutdown (c.fd, SHUT_WR);
            c.draining = true;
            c.openedAt = juce::Time::getMillisecondCounter();
        }

        open.erase (std::remove_if (open.begin(), open.end(), [] (const Connection& c) { return c.fd < 0; }), open.end());

        for (size_t i = 0; i < firstConnection; ++i)
        {
            if (fds[i].revents & (POLLERR | POLLNVAL))
            {
                finishWithError (-1, "Could not accept the browser redirect connection");
                closeAll();
                return;
            }

            if ((fds[i].revents & POLLIN) == 0)
                continue;

            const int accepted = ::accept4 (listening[i], nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);

            if (accepted < 0)
            {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED)
                    continue;

                finishWithError (-1, "Could not accept the browser redirect connection");
                closeAll();
                return;
            }

            if (static_cast<int> (open.size()) >= maxOpenConnections)
            {
                ::close (open.front().fd);
                open.erase (open.begin());
            }

            open.push_back ({ accepted, juce::Time::getMillisecondCounter(), {}, false });
        }
    }
}

bool AuthCallbackServer::readAvailable (Connection& c)
{
    for (;;)
    {
        // Past the head limit nothing more is needed to refuse the request.
        if (c.bytes.size() > CallbackRequest::maxHeadBytes)
            return true;

        const auto got = ::recv (c.fd, readBuffer.data(), readBuffer.size(), 0);

        if (got > 0)
        {
            c.bytes.append (readBuffer.data(), static_cast<size_t> (got));
            continue;
        }

        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    }
}

AuthCallbackServer::Served AuthCallbackServer::handleRequest (int connection, const CallbackRequest& request,
                                                              const juce::String& verifier, const juce::String& state)
{
    try
    {
        // Only the browser returning from this very sign-in may end it: a GET of the
        // redirect path carrying our state. Anything else (another local program, a
        // stale tab, a forged link) is answered and ignored.
        if (request.method != "GET" || request.path != "/"
            || ! Pkce::constantTimeEquals (queryParameterOf (request.query, "state"), state))
        {
            sendAll (connection, "HTTP/1.1 400 Bad Request", page ("This request does not belong to the sign-in in progress."));
            return Served::keepWaiting;
        }

        const auto code = queryParameterOf (request.query, "code");

        if (code.isEmpty())
        {
            const auto errorCode = queryParameterOf (request.query, "error");

            if (errorCode.isEmpty())
            {
                finishWithError (connection, "The browser redirect did not contain a sign-in code");
                return Served::finished;
            }

            const auto description = queryParameterOf (request.query, "error_description").replaceCharacter ('+', ' ');
            auto message = "The login server refused the sign-in: " + errorCode;

            if (description.isNotEmpty())
                message << ": " << description;

            message << " (redirect port " << port.load() << ")";
            finishWithError (connection, message);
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
        const auto url = withBody (juce::URL::createWithoutParsing (tokenAddress), form);
        const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                 .withHttpRequestCmd ("POST")
                                 .withExtraHeaders ("Content-Type: application/x-www-form-urlencoded\r\nExpect:\r\n")
                                 .withConnectionTimeoutMs (requestTimeoutMs)
                                 .withNumRedirectsToFollow (5);

        if (threadShouldExit())
        {
            finishWithError (connection, "Sign-in cancelled");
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
            body = readBodyText (*stream);
        }

        {
            const juce::ScopedLock sl (requestLock);
            pendingRequest.reset();
        }

        if (threadShouldExit())
        {
            finishWithError (connection, "Sign-in cancelled");
            return Served::finished;
        }

        if (! connected)
        {
            finishWithError (connection, "Could not reach " + hostOf (loginUrl) + " to complete the sign-in");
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

            finishWithError (connection, "The login server returned a session that could not be read (" + whyNot + ")");
            return Served::finished;
        }

        const auto reply = SafeText::parseJson (body);
        const auto errorText = reply.getDynamicObject() != nullptr ? reply.getProperty ("error", {}).toString() : juce::String();
        const auto description =
            reply.getDynamicObject() != nullptr ? reply.getProperty ("error_description", {}).toString() : juce::String();
        auto message = "The login server refused to complete the sign-in (HTTP " + juce::String (status);

        if (errorText.isNotEmpty())
            message << " " << errorText;

        if (description.isNotEmpty())
            message << ": " << description;

        message << ", redirect port " << port.load() << ")";
        finishWithError (connection, message);
        return Served::finished;
    }
    catch (const std::exception& e)
    {
        finishWithError (connection, e.what());
    }
    catch (...)
    {
        finishWithError (connection, "Unknown error");
    }

    return Served::finished;
}

void AuthCallbackServer::postOutcome (const SignInOutcome& outcome)
{
    juce::MessageManager::callAsync ([callback = onOutcome, outcome] { callback (outcome); });
}

void AuthCallbackServer::finishWithError (int connection, const juce::String& message)
{
    const auto text = message.isNotEmpty() ? message : juce::String ("Unknown error");
    postOutcome ({ nullptr, text, false });

    if (connection >= 0)
        sendResponse (connection, "HTTP/1.1 500 Internal Server Error", page (text));
}

void AuthCallbackServer::finishWithCancel (int connection)
{
    postOutcome ({ nullptr, {}, true });

    if (connection >= 0)
        sendResponse (connection, "HTTP/1.1 500 Internal Server Error", page ("Sign-in has been cancelled"));
}

bool AuthCallbackServer::sendAll (int connection, const juce::String& statusLine, const juce::String& body)
{
    const auto bodyBytes = body.toStdString();
    const auto reply = (statusLine + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                        + juce::String ((juce::int64) bodyBytes.size()) + "\r\nConnection: close\r\n\r\n")
                           .toStdString()
                       + bodyBytes;

    // A peer that hung up must never raise SIGPIPE in the host: MSG_NOSIGNAL on every
    // write, and a peer that stops reading costs at most sendDeadlineMs.
    const auto start = juce::Time::getMillisecondCounter();
    size_t sent = 0;

    while (sent < reply.size())
    {
        const auto n = ::send (connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);

        if (n > 0)
        {
            sent += static_cast<size_t> (n);
            continue;
        }

        if (n < 0 && errno == EINTR)
            continue;

        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || elapsedSince (start) > sendDeadlineMs
            || waitFor (connection, POLLOUT, 100) < 0)
            return false;
    }

    return true;
}

void AuthCallbackServer::sendResponse (int connection, const juce::String& statusLine, const juce::String& body)
{
    if (! sendAll (connection, statusLine, body))
        return;

    ::shutdown (connection, SHUT_WR);

    for (int round = 0; round < 8; ++round)
    {
        if (threadShouldExit() || waitFor (connection, POLLIN, 250) != 1)
            return;

        const auto got = ::recv (connection, readBuffer.data(), readBuffer.size(), 0);

        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return;
    }
}
} // namespace ry
