/*
 * Runs one sign-in on its own thread: it holds a loopback port, sends the browser to the login
 * page, answers what connects to that port and swaps the returned code for a session. run() makes
 * the one-time checks in order and stops at the first failure; serveConnections() then loops over
 * the sockets and passes complete requests to handleRequest(). Results travel to the message
 * thread through postOutcome(), while the browser gets its page on the connection that asked.
 * Port, verifier and state are settled before the browser opens, because the token request must
 * match the login address.
 */
#include "AuthCallbackServer.h"

#include "BrowserOpener.h"
#include "CallbackRequest.h"
#include "LoopbackHttpReply.h"
#include "Pkce.h"
#include "SignInPage.h"
#include "WebAddress.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ry
{
namespace
{
// Answered connections may finish sending their request for this long before
// they are closed, so that the browser reads the page instead of a reset.
constexpr juce::uint32 drainDeadlineMs = 2000;

// Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to 0x10
// gives 0x20, so 32 ms.
juce::uint32 elapsedSince (juce::uint32 start)
{
    return juce::Time::getMillisecondCounter() - start;
}
} // namespace

AuthCallbackServer::AuthCallbackServer (const juce::String& login, const juce::String& client, int timeoutMs,
                                        std::function<void (const SignInOutcome&)> outcome)
    : juce::Thread ("AuthCallbackServer"), loginUrl (login), clientId (client), codeExchange (login, client, timeoutMs),
      onOutcome (std::move (outcome))
{
}

AuthCallbackServer::~AuthCallbackServer()
{
    // Comes before the wait: it aborts a token request in flight, which could otherwise keep the
    // thread from reaching its next exit check.
    cancel();
    stopThread (5000);
}

void AuthCallbackServer::cancel()
{
    // The listening socket belongs to the thread, which may be creating or closing it
    // right now: it sees the request within one poll round instead.
    signalThreadShouldExit();
    codeExchange.cancel();
}

// Holds a usable address once choosePort() has succeeded; before that the port is -1. The login
// address and the token request both take it from here, as OAuth requires the two to be identical.
juce::String AuthCallbackServer::redirectUri() const
{
    return "http://localhost:" + juce::String (port.load());
}

juce::String AuthCallbackServer::loginAddress (const juce::String& challenge, const juce::String& state) const
{
    const auto o = Origin::of (loginUrl);
    // Cuts the host out of the raw address with any explicit port, so "host:8443/path?x=1" after
    // the scheme becomes "host:8443".
    const auto authority = loginUrl.fromFirstOccurrenceOf ("://", false, false)
                               .upToFirstOccurrenceOf ("/", false, false)
                               .upToFirstOccurrenceOf ("?", false, false)
                               .upToFirstOccurrenceOf ("#", false, false);
    // The scope is written already encoded, its plus sign standing for a space; the variable parts
    // go through percentEncode() so that they cannot break the query apart.
    return o.scheme + "://" + authority + "/login?client_id=" + percentEncode (clientId) + "&response_type=code&code_challenge="
           + percentEncode (challenge) + "&code_challenge_method=S256&scope=email+openid&redirect_uri="
           + percentEncode (redirectUri()) + "&state=" + percentEncode (state);
}

// Tries the ten ports in ascending order and keeps the first one that can be held. Returns false
// both when none is free and when the thread was asked to stop, so run() has to tell the two
// apart.
bool AuthCallbackServer::choosePort()
{
    for (int candidate = firstPort; candidate <= lastPort; ++candidate)
    {
        if (threadShouldExit())
            break;

        if (portHold.tryHold (candidate))
        {
            port = candidate;
            return true;
        }
    }

    port = -1;
    return false;
}

void AuthCallbackServer::run()
{
    // Whatever way the sign-in ends, the port is given up with it.
    struct ReleaseOnExit
    {
        LoopbackPortHold& hold;
        // Runs on each return from run(), after serveConnections() has closed its accepted
        // connections.
        ~ReleaseOnExit() { hold.release(); }
    } releaseOnExit { portHold };

    const bool found = choosePort();

    // Tested before `found`: a cancelled search also returns false and would otherwise be reported
    // as ports being taken.
    if (threadShouldExit())
    {
        postOutcome ({ nullptr, {}, true });
        return;
    }

    if (! found)
    {
        // The -1 means that no browser connection exists yet, so the error goes to the outcome
        // callback and no page is sent.
        finishWithError (-1, "Sign-in could not start: local ports " + juce::String (firstPort) + "-" + juce::String (lastPort)
                                 + " are all taken by other programs (or by several plug-ins signing in at once). Close other "
                                   "sign-in windows and try again.");
        return;
    }

    // The verifier stays here until the token request; the browser carries just its challenge. The
    // state does travel through the browser and has to come back unchanged.
    const auto verifier = Pkce::makeVerifier();
    const auto state = Pkce::makeState();

    if (verifier.isEmpty() || state.isEmpty())
    {
        finishWithError (-1, "Sign-in could not start: the system's secure random source is not available.");
        return;
    }

    // Has to precede opening the browser, since the login page and later the code and verifier go
    // to this address.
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

// Each round checks for a stop, drops expired connections, polls, serves the readable connections
// and lastly accepts new ones. It returns after one outcome has been posted, with the accepted
// sockets closed.
void AuthCallbackServer::serveConnections (const juce::String& verifier, const juce::String& state)
{
    // Ordered by accept time, oldest first: new connections are appended and erasing keeps the
    // order. The eviction further down relies on this.
    std::vector<Connection> open;

    // For the return paths below. An entry marked -1 earlier in the same round does no harm, as
    // close() merely fails on it.
    auto closeAll = [&open] {
        for (auto& c : open)
            ::close (c.fd);

        open.clear();
    };

    // These descriptors still belong to portHold and are closed by its release(), so closeAll()
    // leaves them alone.
    const auto listening = portHold.listeningSockets();

    // A pending connection can vanish between poll() and accept4(); on a blocking socket the
    // accept would then hang the whole loop.
    for (const auto fd : listening)
        ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) | O_NONBLOCK);

    // Splits the poll array: listeners first, connections after. With two listeners, fds[2]
    // belongs to open[0].
    const auto firstConnection = listening.size();

    for (;;)
    {
        if (threadShouldExit())
        {
            // A browser in the middle of its request is told; other connections just end.
            int reading = -1;

            // With several unfinished requests the newest one wins, because later entries
            // overwrite `reading`. Connections that sent nothing or already have their answer are
            // passed over.
            for (auto& c : open)
                if (! c.draining && ! c.bytes.empty())
                    reading = c.fd;

            finishWithCancel (reading);
            closeAll();
            return;
        }

        // openedAt is the accept time at first and the time of the answer once draining, so one
        // comparison serves both limits. Closed entries are marked with -1 because erasing here
        // would upset the iteration.
        for (auto& c : open)
            if (elapsedSince (c.openedAt) > (c.draining ? drainDeadlineMs : static_cast<juce::uint32> (connectionDeadlineMs)))
                c.fd = (::close (c.fd), -1);

        // Must happen before the poll array is built, so that no closed descriptor is polled and
        // both lists line up by index.
        open.erase (std::remove_if (open.begin(), open.end(), [] (const Connection& c) { return c.fd < 0; }), open.end());

        std::vector<pollfd> fds;

        for (const auto fd : listening)
            fds.push_back ({ fd, POLLIN, 0 });

        for (auto& c : open)
            fds.push_back ({ c.fd, POLLIN, 0 });

        // The 100 ms limit bounds how late a stop request or an expired deadline is noticed when
        // no socket stirs. A timeout or an interrupting signal just starts the next round.
        if (const auto n = ::poll (fds.data(), fds.size(), 100); n <= 0)
        {
            if (n == 0 || errno == EINTR)
                continue;

            finishWithError (-1, "Could not accept the browser redirect connection");
            closeAll();
            return;
        }

        // Connections come before listeners because accepting may add to or evict from `open`,
        // which would break the index mapping used here. Within this loop entries are marked,
        // never removed.
        for (size_t i = firstConnection; i < fds.size(); ++i)
        {
            if (fds[i].revents == 0)
                continue;

            auto& c = open[i - firstConnection];

            if (c.draining)
            {
                if (! LoopbackHttpReply::discardAvailable (c.fd))
                    c.fd = (::close (c.fd), -1);

                continue;
            }

            // The bytes are parsed even when the peer has closed its side: a client that sends a
            // whole request and then stops sending still gets its answer.
            const bool stillOpen = readAvailable (c);
            const auto request = CallbackRequest::parse (c.bytes);
            juce::String refusal;

            switch (request.status)
            {
            case CallbackRequest::Status::incomplete:
                if (! stillOpen)
                    c.fd = (::close (c.fd), -1); // closed without a complete request
                // Continues the loop over the connections, so an unfinished request skips the
                // answer and shutdown below and is read again in a later round.
                continue;

            case CallbackRequest::Status::tooLarge:
                refusal = "The browser sent a request that could not be read";
                break;

            case CallbackRequest::Status::notHttp:
                refusal = "The browser sent something that is not an HTTP request (\"" + request.lineForMessage() + "\")";
                break;

            case CallbackRequest::Status::complete:
                // When the sign-in goes on, handleRequest() has already sent its page; `refusal`
                // stays empty and the connection goes straight to draining.
                if (handleRequest (c.fd, request, verifier, state) == Served::finished)
                {
                    closeAll();
                    return;
                }
                break;
            }

            if (refusal.isNotEmpty())
                LoopbackHttpReply::send (c.fd, "HTTP/1.1 500 Internal Server Error", signInPage (refusal));

            // Let the peer read the page: no more sending, and whatever it still sends is
            // read and dropped for a short while.
            ::shutdown (c.fd, SHUT_WR);
            c.draining = true;
            // Restarts the clock, so a request that took 4 seconds to arrive still gets the full
            // drain time.
            c.openedAt = juce::Time::getMillisecondCounter();
        }

        // Clears the marked entries before the limit below counts them.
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

            // Both flags are set with the accept itself: a program started meanwhile cannot
            // inherit the socket, and readAvailable() needs it non-blocking to know when to stop.
            // One connection is taken per listener and round; poll() reports the others again.
            const int accepted = ::accept4 (listening[i], nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);

            if (accepted < 0)
            {
                // The waiting connection is gone or the call was interrupted, which says nothing
                // about the listener, so the sign-in continues.
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED)
                    continue;

                finishWithError (-1, "Could not accept the browser redirect connection");
                closeAll();
                return;
            }

            // With 16 open, the oldest is closed without an answer, leaving 15 plus the new one.
            if (static_cast<int> (open.size()) >= maxOpenConnections)
            {
                ::close (open.front().fd);
                open.erase (open.begin());
            }

            open.push_back ({ accepted, juce::Time::getMillisecondCounter(), {}, false });
        }
    }
}

// Appends what has arrived without waiting for more. True means the connection may still deliver
// or has sent enough to be refused; false means that the peer closed it or it failed.
bool AuthCallbackServer::readAvailable (Connection& c)
{
    for (;;)
    {
        // Past the head limit nothing more is needed to refuse the request.
        if (c.bytes.size() > CallbackRequest::maxHeadBytes)
            return true;

        char chunk[256];
        // The size test comes before each read, so the buffer can pass maxHeadBytes by at most one
        // chunk of 256 bytes.
        const auto got = ::recv (c.fd, chunk, sizeof (chunk), 0);

        if (got > 0)
        {
            c.bytes.append (chunk, static_cast<size_t> (got));
            continue;
        }

        // Zero is the peer's orderly end, for which errno is not set; hence the test for a
        // negative result first.
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    }
}

// Answers one complete request. `finished` means an outcome has been posted and the loop must end;
// `keepWaiting` means the request was turned away and the sign-in is still open.
AuthCallbackServer::Served AuthCallbackServer::handleRequest (int connection, const CallbackRequest& request,
                                                              const juce::String& verifier, const juce::String& state)
{
    // An exception must not leave the thread function, so it becomes the outcome and the browser's
    // error page instead.
    try
    {
        // Only the browser returning from this very sign-in may end it: a GET of the
        // redirect path carrying our state. Anything else (another local program, a
        // stale tab, a forged link) is answered and ignored.
        if (request.method != "GET" || request.path != "/"
            || ! Pkce::constantTimeEquals (queryParameterOf (request.query, "state"), state))
        {
            LoopbackHttpReply::send (connection, "HTTP/1.1 400 Bad Request",
                                     signInPage ("This request does not belong to the sign-in in progress."));
            return Served::keepWaiting;
        }

        const auto code = queryParameterOf (request.query, "code");

        // A code takes precedence: the error parameters are looked at when it is missing or empty.
        if (code.isEmpty())
        {
            const auto errorCode = queryParameterOf (request.query, "error");

            if (errorCode.isEmpty())
            {
                finishWithError (connection, "The browser redirect did not contain a sign-in code");
                return Served::finished;
            }

            // Form encoding writes spaces as plus signs. "access_denied" with "User+cancelled" on
            // port 49152 ends up as "The login server refused the sign-in: access_denied: User
            // cancelled (redirect port 49152)".
            const auto description = queryParameterOf (request.query, "error_description").replaceCharacter ('+', ' ');
            auto message = "The login server refused the sign-in: " + errorCode;

            if (description.isNotEmpty())
                message << ": " << description;

            message << " (redirect port " << port.load() << ")";
            finishWithError (connection, message);
            return Served::finished;
        }

        // Blocks this thread until the login server replies, so other connections wait meanwhile.
        // The stop function lets a cancel end it early.
        const auto outcome =
            codeExchange.exchange (code, redirectUri(), verifier, port.load(), [this] { return threadShouldExit(); });

        if (outcome.session == nullptr)
        {
            finishWithError (connection, outcome.error);
            return Served::finished;
        }

        // Posted before the page is sent, so the application does not wait for the browser to
        // finish reading.
        postOutcome (outcome);
        sendAndLinger (connection, "HTTP/1.1 200 OK", "You have been signed in");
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
    // Captures copies and not `this`, because the message thread may run it after this object is
    // gone.
    juce::MessageManager::callAsync ([callback = onOutcome, outcome] { callback (outcome); });
}

// Posts the outcome first and then tells the browser, if there is a connection. An empty message,
// as an exception may carry, is replaced so that the outcome always has a text.
void AuthCallbackServer::finishWithError (int connection, const juce::String& message)
{
    const auto text = message.isNotEmpty() ? message : juce::String ("Unknown error");
    postOutcome ({ nullptr, text, false });

    if (connection >= 0)
        sendAndLinger (connection, "HTTP/1.1 500 Internal Server Error", text);
}

void AuthCallbackServer::finishWithCancel (int connection)
{
    postOutcome ({ nullptr, {}, true });

    if (connection >= 0)
        sendAndLinger (connection, "HTTP/1.1 500 Internal Server Error", "Sign-in has been cancelled");
}

void AuthCallbackServer::sendAndLinger (int connection, const juce::String& statusLine, const juce::String& message)
{
    // The stop function lets a cancel cut the lingering short.
    LoopbackHttpReply::sendAndLinger (connection, statusLine, signInPage (message), [this] { return threadShouldExit(); });
}
} // namespace ry
