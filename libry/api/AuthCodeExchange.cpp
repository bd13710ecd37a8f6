/*
 * Posts the authorization code and PKCE verifier to the login server and turns the reply into a
 * session or a readable error. exchange() blocks its caller's thread, while cancel() reaches the
 * running request through pendingRequest, which requestLock guards.
 */
#include "AuthCodeExchange.h"

#include "RequestCore.h"
#include "RequestScheduler.h"
#include "WebAddress.h"

#include <core/io/SafeText.h>

namespace ry
{
AuthCodeExchange::AuthCodeExchange (const juce::String& login, const juce::String& client, int timeoutMs)
    : loginUrl (login), clientId (client), requestTimeoutMs (timeoutMs)
{
}

void AuthCodeExchange::cancel()
{
    // exchange() destroys the request under the same lock, so it cannot disappear between the null
    // test and the call. With no request in flight this does nothing.
    const juce::ScopedLock sl (requestLock);

    if (pendingRequest != nullptr)
        pendingRequest->cancel();
}

SignInOutcome AuthCodeExchange::exchange (const juce::String& code, const juce::String& redirectUri, const juce::String& verifier,
                                          int redirectPort, const std::function<bool()>& stop)
{
    const auto failed = [] (const juce::String& message) { return SignInOutcome { nullptr, message, false }; };

    const auto o = Origin::of (loginUrl);
    const auto authority = loginUrl.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    const auto tokenAddress = o.scheme + "://" + authority + "/oauth2/token";
    const auto form = formBody ({ { "grant_type", "authorization_code" },
                                  { "code", code },
                                  { "client_id", clientId },
                                  { "redirect_uri", redirectUri },
                                  { "code_verifier", verifier } });
    // The form travels as the request body; inAddress keeps JUCE from treating URL parameters as
    // POST data. With libcurl, the blank Expect header suppresses the "100-continue" handshake.
    const auto url = withBody (juce::URL::createWithoutParsing (tokenAddress), form);
    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                             .withHttpRequestCmd ("POST")
                             .withExtraHeaders ("Content-Type: application/x-www-form-urlencoded\r\nExpect:\r\n")
                             .withConnectionTimeoutMs (requestTimeoutMs)
                             .withNumRedirectsToFollow (5);

    if (stop())
        return failed ("Sign-in cancelled");

    int status = 0;
    juce::String body;
    bool connected = false;
    auto* stream = RequestScheduler::openFollowingSameOrigin (url, options, pendingRequest, requestLock, stop);

    if (stream != nullptr && ! stop())
    {
        connected = true;
        status = stream->getStatusCode();
        body = readBodyText (*stream);
    }

    {
        // Done after the body has been read, and under the lock because cancel() may be using the
        // request at this moment.
        const juce::ScopedLock sl (requestLock);
        pendingRequest.reset();
    }

    // Asked again before `connected`: an aborted request would otherwise be reported as an
    // unreachable server.
    if (stop())
        return failed ("Sign-in cancelled");

    if (! connected)
        return failed ("Could not reach " + hostOf (loginUrl) + " to complete the sign-in");

    if (status == 200)
    {
        juce::String whyNot;

        // A 200 alone is not success; the body must also parse as a session, and `whyNot` carries
        // the reason if it does not.
        if (auto signedIn = Session::tryParse (body, whyNot))
            return { signedIn, {}, false };

        return failed ("The login server returned a session that could not be read (" + whyNot + ")");
    }

    const auto reply = SafeText::parseJson (body);
    // An error body need not be a JSON object, as with a proxy's HTML page; both texts then stay
    // empty and the status speaks alone.
    const auto errorText = reply.getDynamicObject() != nullptr ? reply.getProperty ("error", {}).toString() : juce::String();
    const auto description =
        reply.getDynamicObject() != nullptr ? reply.getProperty ("error_description", {}).toString() : juce::String();
    // Status 400 with "invalid_grant" and "Code expired" on port 49152 gives "… (HTTP 400
    // invalid_grant: Code expired, redirect port 49152)".
    auto message = "The login server refused to complete the sign-in (HTTP " + juce::String (status);

    if (errorText.isNotEmpty())
        message << " " << errorText;

    if (description.isNotEmpty())
        message << ": " << description;

    message << ", redirect port " << redirectPort << ")";
    return failed (message);
}
} // namespace ry
