#pragma once

#include "SignInOutcome.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace ry
{
/** The last step of a browser sign-in: the code the redirect carried, exchanged for a
    session at the login server's "/oauth2/token", with the PKCE verifier that proves
    this sign-in asked for it. The request runs on the sign-in's thread; cancel() may
    come from any other. */
class AuthCodeExchange
{
public:
    /** `requestTimeoutMs` bounds the token request. */
    AuthCodeExchange (const juce::String& loginUrl, const juce::String& clientId, int requestTimeoutMs);

    /** A session, or the error to show (naming `redirectPort`, which a server's refusal
        is often about). A request that `stop` ends reads "Sign-in cancelled". */
    SignInOutcome exchange (const juce::String& code, const juce::String& redirectUri, const juce::String& verifier,
                            int redirectPort, const std::function<bool()>& stop);

    /** Aborts a token request in flight. Any thread. */
    void cancel();

private:
    juce::String loginUrl;
    juce::String clientId;
    int requestTimeoutMs;
    juce::CriticalSection requestLock;
    std::unique_ptr<juce::WebInputStream> pendingRequest;

    JUCE_DECLARE_NON_COPYABLE (AuthCodeExchange)
};
} // namespace ry
