/*
 * Supplies requests with an authorization header and renews the session by its refresh token when
 * it has aged. Callers that need a renewal while one is running join refreshWaiters, so a single
 * token request serves them together. The request runs through the scheduler, and its result
 * returns to the message thread, where finishRefresh() settles it against the session file, which
 * other processes may have changed, and then answers the waiters. refreshEpoch and
 * refreshStartToken record the state at the start for that comparison.
 */
#include "Auth.h"

#include "RequestCore.h"
#include "SessionFileAccess.h"
#include "WebAddress.h"

#include <core/io/SafeText.h>

#include <ctime>

namespace ry
{
namespace
{
juce::String authorisationLine (const Session& s)
{
    return "Authorization: Bearer " + s.accessToken + "\r\n";
}

// Treats a session as used up 120 seconds early, so that a token does not run out on its way. With
// expiresIn 3600 it is fresh up to 3480 elapsed seconds and stale at 3481.
bool isFresh (const Session& s)
{
    const auto elapsed = std::difftime (std::time (nullptr), static_cast<std::time_t> (s.issuedOn));
    return ! (elapsed > s.expiresIn - 120);
}

void post (std::function<void()> fn)
{
    juce::MessageManager::callAsync (std::move (fn));
}

struct RenewalResult
{
    std::shared_ptr<Session> session;
    juce::String error;
    // True when the server refused the refresh token or client itself, which may end the session;
    // false for failures that a later attempt may overcome.
    bool reject = false;
};

// Works on its arguments alone, so it can run away from the message thread.
RenewalResult interpretTokenReply (int status, const juce::String& body, const juce::String& sentRefreshToken)
{
    const auto parsed = SafeText::parseJson (body);

    if (status == 200)
    {
        auto* object = parsed.getDynamicObject();

        if (object == nullptr || parsed.isArray())
            return { nullptr, "the login server returned a malformed response", false };

        // A reply without a new refresh token keeps the one that was sent.
        if (! object->hasProperty ("refresh_token"))
            object->setProperty ("refresh_token", sentRefreshToken);

        juce::String whyNot;
        // `object` is the same shared object that `parsed` refers to, so the text written here
        // includes a refresh token added above.
        auto renewed = Session::tryParse (juce::JSON::toString (parsed, true), whyNot);

        if (renewed == nullptr)
            return { nullptr, "the login server returned a session that could not be read (" + whyNot + ")", false };

        return { renewed, {}, false };
    }

    const auto errorCode = parsed.getDynamicObject() != nullptr ? parsed.getProperty ("error", {}).toString() : juce::String();
    auto message = "the login server answered " + juce::String (status);

    if (errorCode.isNotEmpty())
        message << " " << errorCode;

    // Both status and code must fit: 400 with "invalid_grant" rejects, while 503, or 400 with
    // another code, leaves the user signed in.
    const bool reject = (status == 400 || status == 401)
                        && (errorCode == "invalid_grant" || errorCode == "invalid_client" || errorCode == "unauthorized_client");
    return { nullptr, message, reject };
}
} // namespace

// Delivers a header line through a posted call, at once for a fresh session or after a renewal for
// a stale one. Errors from a renewal come straight from finishRefresh(), which may run before this
// method returns.
void Auth::onceAuthenticated (std::function<void (const juce::String&)> onReady,
                              std::function<void (const juce::String&)> onError)
{
    auto current = getSession();

    if (current == nullptr)
    {
        sendSessionChanged();
        post ([onError] { onError ("Logged out"); });
        return;
    }

    if (isFresh (*current))
    {
        post ([onReady, line = authorisationLine (*current)] { onReady (line); });
        return;
    }

    refreshSession (
        [onReady] (std::shared_ptr<Session> renewed) {
            // `renewed` is not null here: finishRefresh() calls the success function just for an
            // existing session.
            post ([onReady, line = authorisationLine (*renewed)] { onReady (line); });
        },
        [onError] (const juce::String& text, bool) { onError (text); });
}

// Renews whatever the session's age, unlike onceAuthenticated().
void Auth::reauthenticate (std::function<void()> onDone, std::function<void (const juce::String&)> onError)
{
    if (getSession() == nullptr)
    {
        onError ("signed out");
        return;
    }

    refreshSession ([onDone] (std::shared_ptr<Session>) { post (onDone); },
                    [onError] (const juce::String& text, bool) { onError (text); });
}

void Auth::rejectSession (const juce::String& message)
{
    // Taken before the listeners run, since one of them may change the session; the sign-out still
    // gets the token that was rejected.
    const auto rejected = getSession();
    listeners.call ([&] (Listener& l) { l.authSessionRejected (message); });
    signOutInternal (false, rejected != nullptr ? rejected->refreshToken : juce::String());
}

void Auth::refreshSession (SuccessFn onSuccess, FailureFn onFailure)
{
    // Queued before the in-flight test, so a caller arriving during a renewal shares its result
    // without a second request.
    refreshWaiters.emplace_back (std::move (onSuccess), std::move (onFailure));

    if (refreshInFlight)
        return;

    refreshInFlight = true;
    refreshEpoch = sessionEpoch;

    // Another process sharing the session file may have renewed already: its refresh
    // token replaced ours, which the service may no longer accept.
    if (auto inFile = readSessionFile(); inFile != nullptr)
    {
        auto held = getSession();

        if (held != nullptr && inFile->refreshToken != held->refreshToken)
        {
            setSession (inFile);
            knownFile = currentFileSignature();
            sendSessionChanged();

            // If the session from the file is stale too, the renewal goes on with that session's
            // refresh token, which is why `current` is fetched anew below.
            if (isFresh (*inFile))
            {
                finishRefresh (inFile, {}, false);
                return;
            }
        }
    }

    const auto current = getSession();

    if (current == nullptr)
    {
        finishRefresh (nullptr, "signed out", false);
        return;
    }

    refreshStartToken = current->refreshToken;
    const auto address = tokenEndpoint();
    const auto host = hostOf (loginUrl);

    if (! isSecureOrLoopback (address))
    {
        finishRefresh (nullptr, "the sign-in service address is not a secure https address", false);
        return;
    }

    const auto form =
        formBody ({ { "grant_type", "refresh_token" }, { "refresh_token", current->refreshToken }, { "client_id", clientId } });
    // A pending request must not keep this object alive. The job uses copied values, and the weak
    // pointer is locked back on the message thread.
    std::weak_ptr<Auth> weakThis = shared_from_this();
    const auto sentToken = current->refreshToken;

    const auto posted =
        scheduler != nullptr
        && scheduler->post ([weakThis, address, host, form, sentToken] (RequestScheduler::RequestContext& context) {
               const auto url = withBody (juce::URL::createWithoutParsing (address), form);
               const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                        .withHttpRequestCmd ("POST")
                                        .withExtraHeaders ("Content-Type: application/x-www-form-urlencoded\r\nExpect:\r\n")
                                        .withConnectionTimeoutMs (context.getRequestTimeoutMs())
                                        .withNumRedirectsToFollow (maxRedirects);

               RenewalResult result;
               auto* stream = context.open (url, options);

               // Counts as a failure without rejection: an unreachable server says nothing about
               // the refresh token.
               if (stream == nullptr || context.isCancelled())
               {
                   result.error = "could not reach " + host + " to renew the sign-in";
               }
               else
               {
                   const auto status = stream->getStatusCode();
                   result = interpretTokenReply (status, readBodyText (*stream), sentToken);
               }

               // At shutdown the message manager may be gone, and then nobody is left to receive
               // the result.
               if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
                   return;

               post ([weakThis, result] {
                   if (auto self = weakThis.lock())
                       self->finishRefresh (result.session, result.error, result.reject);
               });
           });

    // Without this, refreshInFlight would stay set, and these waiters and later ones would never
    // be answered.
    if (! posted)
        finishRefresh (nullptr, "could not reach the login server to renew the sign-in", false);
}

void Auth::finishRefresh (std::shared_ptr<Session> renewed, const juce::String& errorText, bool reject)
{
    refreshInFlight = false;
    // The list is moved out and the flag cleared before callbacks run, so one that asks for
    // another renewal starts a new list and leaves the loop below undisturbed.
    auto waiters = std::move (refreshWaiters);
    refreshWaiters.clear();

    // A moved epoch means the session was replaced or ended during the request; the result is then
    // not installed over it.
    const bool nothingChangedMeanwhile = sessionEpoch == refreshEpoch;

    if (renewed != nullptr && nothingChangedMeanwhile && getSession() != nullptr)
    {
        const auto inFile = readSessionFile();

        if (! SessionFileAccess::entryExists (sessionFile))
        {
            // Signed out in another process: hand the token to the waiting callers, but
            // keep nothing; the watch signs this instance out.
        }
        else if (inFile != nullptr && inFile->refreshToken != refreshStartToken && inFile->refreshToken != renewed->refreshToken)
        {
            // Another process signed in or renewed while this renewal ran: its session wins.
            setSession (inFile);
            knownFile = currentFileSignature();
            sendSessionChanged();
        }
        else
        {
            setSession (renewed);
            sendSessionChanged();
            storeSession();
        }
    }

    if (renewed == nullptr && reject)
    {
        // Before giving up, see whether another process renewed with the same refresh
        // token first: its new session is the one to use.
        auto inFile = readSessionFile();
        auto held = getSession();

        // The token sent was A and the server refused it, but the file now holds B: the refusal
        // concerns a token already replaced, so B is adopted and the waiters succeed.
        if (inFile != nullptr && held != nullptr && inFile->refreshToken != refreshStartToken)
        {
            setSession (inFile);
            knownFile = currentFileSignature();
            sendSessionChanged();
            renewed = inFile;
        }
        else if (held != nullptr && nothingChangedMeanwhile)
        {
            rejectSession ("the sign-in could not be renewed (" + errorText + ")");
        }
    }

    // Each waiter gets exactly one of its two calls, after the session has been settled above.
    for (auto& [onSuccess, onFailure] : waiters)
    {
        if (renewed != nullptr)
            onSuccess (renewed);
        else
            onFailure (errorText, reject);
    }
}
} // namespace ry
