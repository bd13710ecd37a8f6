#pragma once

#include "AuthCodeExchange.h"
#include "LoopbackPortHold.h"
#include "SignInOutcome.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

namespace ry
{
struct CallbackRequest;

/** One browser sign-in: OAuth 2.0 authorization code with PKCE (S256) whose redirect
    returns to a small HTTP server of its own on 127.0.0.1 (and on the IPv6 loopback at
    the same port, where the machine has one: a browser may try "localhost" there first).

    The thread finds a port in 49152…49161 free on both loopbacks, opens the login page in the default
    browser and serves connections until a GET of the redirect path carries this
    sign-in's `state`; every other request gets an error page and the wait goes on.
    The code is then exchanged for tokens, the browser gets a short page, and exactly
    one outcome is posted to the message thread.

    Connections are read side by side in one poll loop, each within its own deadline
    from its accept, so that no local client can hold up the browser's. Only this
    thread touches the sockets; cancel() only asks it to stop. */
class AuthCallbackServer : public juce::Thread
{
public:
    static constexpr int firstPort = 49152;
    static constexpr int lastPort = 49161;

    /** How long one browser connection may take, from its accept, to deliver its
        request. */
    static constexpr int connectionDeadlineMs = 5000;

    /** Connections read at once; a further one makes the oldest give way. */
    static constexpr int maxOpenConnections = 16;

    /** `requestTimeoutMs` bounds the token request of the code exchange. */
    AuthCallbackServer (const juce::String& loginUrl, const juce::String& clientId, int requestTimeoutMs,
                        std::function<void (const SignInOutcome&)> onOutcome);

    /** Cancels and waits up to 5000 ms for the thread. */
    ~AuthCallbackServer() override;

    void run() override;

    /** "http://localhost:<port>". */
    juce::String redirectUri() const;

    /** Asks the thread to stop (it notices within 100 ms while it waits for a browser)
        and aborts a token request in flight. Any thread. */
    void cancel();

    int getPort() const noexcept { return port.load(); }

    /** The login address for a challenge and state (the thread builds the same). */
    juce::String loginAddress (const juce::String& challenge, const juce::String& state) const;

private:
    std::atomic<int> port { -1 };
    juce::String loginUrl;
    juce::String clientId;
    // The chosen port, held on both loopbacks while the sign-in waits.
    LoopbackPortHold portHold;
    AuthCodeExchange codeExchange;
    std::function<void (const SignInOutcome&)> onOutcome;

    enum class Served
    {
        finished,
        keepWaiting
    };

    /** One accepted browser connection (a non-blocking socket) and what it sent. */
    struct Connection
    {
        int fd = -1;
        juce::uint32 openedAt = 0;
        std::string bytes;
        bool draining = false; // answered; reading what is left before closing
    };

    bool choosePort();
    void serveConnections (const juce::String& verifier, const juce::String& state);
    bool readAvailable (Connection& connection);
    Served handleRequest (int fd, const CallbackRequest& request, const juce::String& verifier, const juce::String& state);
    void postOutcome (const SignInOutcome& outcome);
    void finishWithError (int fd, const juce::String& message);
    void finishWithCancel (int fd);
    void sendAndLinger (int fd, const juce::String& statusLine, const juce::String& message);

    JUCE_DECLARE_NON_COPYABLE (AuthCallbackServer)
};
} // namespace ry
