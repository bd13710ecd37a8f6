#pragma once

#include "Session.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace ry
{
/** What one browser sign-in ended with: a session, a cancellation, or an error text. */
struct SignInOutcome
{
    std::shared_ptr<Session> session;
    juce::String error;
    bool cancelled = false;
};

/** One browser sign-in: OAuth 2.0 authorization code with PKCE (S256) whose redirect
    returns to a small HTTP server of its own on 127.0.0.1.

    The thread finds a free port in 49152…49161, opens the login page in the default
    browser and serves connections until a GET of the redirect path carries this
    sign-in's `state`; every other request gets an error page and the wait goes on.
    The code is then exchanged for tokens, the browser gets a short page, and exactly
    one outcome is posted to the message thread. */
class AuthCallbackServer : public juce::Thread
{
public:
    static constexpr int firstPort = 49152;
    static constexpr int lastPort = 49161;

    /** How long one browser connection may take to deliver its request. */
    static constexpr int connectionDeadlineMs = 10000;

    AuthCallbackServer (const juce::String& loginUrl,
                        const juce::String& clientId,
                        std::function<void (const SignInOutcome&)> onOutcome);

    /** Cancels and waits up to 5000 ms for the thread. */
    ~AuthCallbackServer() override;

    void run() override;

    /** "http://localhost:<port>". */
    juce::String redirectUri() const;

    /** Asks the thread to stop, ends its wait for a browser and aborts a token request
        in flight. Any thread. */
    void cancel();

    int getPort() const noexcept { return port.load(); }

    /** The login address for a challenge and state (the thread builds the same). */
    juce::String loginAddress (const juce::String& challenge, const juce::String& state) const;

    /** The HTML page shown in the browser, with `message` escaped. */
    static juce::String page (const juce::String& message);

private:
    std::atomic<int> port { -1 };
    juce::String loginUrl;
    juce::String clientId;
    juce::StreamingSocket listener;
    juce::CriticalSection requestLock;
    std::unique_ptr<juce::WebInputStream> pendingRequest;
    std::function<void (const SignInOutcome&)> onOutcome;
    std::vector<char> readBuffer = std::vector<char> (256, 0);

    enum class Served
    {
        finished,
        keepWaiting
    };

    bool choosePort();
    bool portIsFree (int candidate);
    Served handleConnection (juce::StreamingSocket& connection, const juce::String& verifier, const juce::String& state);
    void postOutcome (const SignInOutcome& outcome);
    void finishWithError (juce::StreamingSocket* connection, const juce::String& message);
    void finishWithCancel (juce::StreamingSocket* connection);
    void sendResponse (juce::StreamingSocket& connection, const juce::String& statusLine, const juce::String& body);

    JUCE_DECLARE_NON_COPYABLE (AuthCallbackServer)
};
} // namespace ry
