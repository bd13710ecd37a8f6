#include "RequestCore.h"

#include "WebAddress.h"

#include <core/io/SafeText.h>

#include <juce_events/juce_events.h>

namespace ry
{
namespace
{
void postToMessageThread (std::function<void()> fn)
{
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        juce::MessageManager::callAsync (std::move (fn));
}
} // namespace

juce::URL withBody (const juce::URL& url, const juce::String& body)
{
    if (body.isEmpty())
        return url;

    return url.withPOSTData (juce::MemoryBlock (body.toRawUTF8(), body.getNumBytesAsUTF8()));
}

juce::String readBodyText (juce::InputStream& stream)
{
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes);
    return SafeText::decodeUtf8 (bytes.getData(), bytes.getSize());
}

void sendRequest (const std::shared_ptr<RequestScheduler>& scheduler, const juce::String& baseAddress, const juce::String& path,
                  const juce::String& method, const juce::String& extraHeaders, const juce::var& body, RawReplyCallback onReply,
                  TextCallback onFailure)
{
    const auto host = hostOf (baseAddress);

    auto deliverNow = [onFailure] (const juce::String& text) {
        if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
            onFailure (text);
        else
            juce::MessageManager::callAsync ([onFailure, text] { onFailure (text); });
    };

    // Tokens travel only over an encrypted connection (or to this very machine).
    if (! isSecureOrLoopback (baseAddress))
    {
        deliverNow ("Could not reach " + host + " (the address is not a secure https address)");
        return;
    }

    const auto address = joinAddress (baseAddress, path);
    const auto timeoutMs = scheduler != nullptr ? scheduler->getRequestTimeoutMs() : RequestScheduler::defaultRequestTimeoutMs;
    const auto bodyText = body.isVoid() ? juce::String() : juce::JSON::toString (body, true, 15);

    const auto posted = scheduler != nullptr && scheduler->post ([=] (RequestScheduler::RequestContext& context) {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto url = withBody (juce::URL::createWithoutParsing (address), bodyText);
        const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                 .withHttpRequestCmd (method)
                                 .withConnectionTimeoutMs (timeoutMs)
                                 .withExtraHeaders (extraHeaders + "Expect:\r\n")
                                 .withNumRedirectsToFollow (maxRedirects);

        auto* stream = context.open (url, options);

        if (stream != nullptr && ! context.isCancelled())
        {
            const auto status = stream->getStatusCode();
            const auto text = readBodyText (*stream);

            if (! context.isCancelled())
            {
                onReply (status, text);
                return;
            }
        }

        juce::String reason;

        if (context.isCancelled())
            reason = "request cancelled";
        else if (juce::Time::getMillisecondCounterHiRes() - start >= timeoutMs - 1000)
            reason = "no response within " + juce::String (timeoutMs / 1000) + " s";
        else
            reason = "connection failed";

        onFailure ("Could not reach " + host + " (" + reason + ")");
    });

    if (! posted)
        deliverNow ("Could not reach " + host + " (the plug-in is shutting down)");
}

bool parseReplyBody (const juce::String& text, juce::var& result)
{
    const auto trimmed = text.trimStart();

    if (trimmed.isEmpty())
    {
        result = juce::var();
        return true;
    }

    if (! trimmed.startsWithChar ('{') && ! trimmed.startsWithChar ('['))
        return false;

    // A well-formed object or array never parses to void; JUCE's recursive parser is
    // only reached when the text nests shallowly enough for the request thread's stack.
    result = SafeText::parseJson (trimmed);
    return ! result.isVoid();
}

juce::String notJsonText (int status, const juce::String& body)
{
    auto cut = body.trim().substring (0, 80).replaceCharacters ("\r\n", "  ");
    juce::String message ("HTTP " + juce::String (status) + " returned a page that is not JSON");

    if (cut.isNotEmpty())
        message << " (starts with \"" << cut << "\")";

    message << ". If you are on public Wi-Fi, open a browser to complete the network sign-in, then retry.";
    return message;
}

juce::String serverErrorText (int status, const juce::var& body)
{
    if (auto* object = body.getDynamicObject(); object != nullptr && ! body.isArray())
        for (auto* key : { "errorMessage", "message", "error" })
            if (object->hasProperty (key) && object->getProperty (key).toString().isNotEmpty())
                return object->getProperty (key).toString();

    return "HTTP " + juce::String (status) + " with no details from the server";
}

void sendApiRequest (const std::shared_ptr<RequestScheduler>& scheduler, std::shared_ptr<RequestAuthoriser> auth,
                     const juce::String& baseAddress, const juce::String& path, const juce::String& method, const juce::var& body,
                     JsonReplyCallback onReply, TextCallback onError)
{
    sendApiRequestAttempt (scheduler, std::move (auth), baseAddress, path, method, body, std::move (onReply), std::move (onError),
                           false);
}

void sendApiRequestAttempt (const std::shared_ptr<RequestScheduler>& scheduler, std::shared_ptr<RequestAuthoriser> auth,
                            const juce::String& baseAddress, const juce::String& path, const juce::String& method,
                            const juce::var& body, JsonReplyCallback onReply, TextCallback onError, bool retried)
{
    std::weak_ptr<RequestScheduler> weakScheduler = scheduler;
    std::weak_ptr<RequestAuthoriser> weakAuth = auth;
    const bool hasAuth = auth != nullptr;

    auto sendStep = [=] (const juce::String& authorisationLine) {
        auto lockedScheduler = weakScheduler.lock();

        if (lockedScheduler == nullptr)
        {
            onError ("the library is shutting down");
            return;
        }

        const auto headers = authorisationLine + "Content-Type: application/json\r\n";

        auto onFailure = [onError] (const juce::String& text) { postToMessageThread ([onError, text] { onError (text); }); };

        auto onRaw = [=] (int status, const juce::String& text) {
            if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
                return;

            if (status == 401 && hasAuth)
            {
                if (! retried)
                {
                    postToMessageThread ([=] {
                        auto a = weakAuth.lock();

                        if (a == nullptr)
                        {
                            onError ("the library is shutting down");
                            return;
                        }

                        a->reauthenticate (
                            [=] {
                                auto a2 = weakAuth.lock();
                                auto s2 = weakScheduler.lock();

                                if (a2 == nullptr || s2 == nullptr)
                                {
                                    onError ("the library is shutting down");
                                    return;
                                }

                                sendApiRequestAttempt (s2, a2, baseAddress, path, method, body, onReply, onError, true);
                            },
                            [onError] (const juce::String& why) { onError ("the sign-in could not be renewed: " + why); });
                    });
                }
                else
                {
                    postToMessageThread ([=] {
                        if (auto a = weakAuth.lock())
                            a->rejectSession (
                                "The server rejected your sign-in (HTTP 401 from " + path
                                + "). Your session may have expired or this computer's clock may be wrong (local time "
                                + juce::Time::getCurrentTime().toISO8601 (true) + "). Please sign in again.");

                        onError ("the server rejected the sign-in (HTTP 401)");
                    });
                }

                return;
            }

            juce::var parsed;

            if (parseReplyBody (text, parsed))
                postToMessageThread ([onReply, status, parsed] { onReply (status, parsed); });
            else
                postToMessageThread ([onError, message = notJsonText (status, text)] { onError (message); });
        };

        sendRequest (lockedScheduler, baseAddress, path, method, headers, body, onRaw, onFailure);
    };

    if (auth != nullptr)
        auth->onceAuthenticated (sendStep, onError);
    else
        sendStep ({});
}
} // namespace ry
