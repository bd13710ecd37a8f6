#pragma once

#include "RequestAuthoriser.h"
#include "RequestScheduler.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>

namespace ry
{
/** The error callback of every API call: the answer's status (empty when no answer
    could be used), the error code from its body (empty when it has none) and a
    message for the user. */
using ErrorCallback = std::function<void (std::optional<int>, std::optional<int>, const juce::String&)>;

using RawReplyCallback = std::function<void (int, const juce::String&)>;
using TextCallback = std::function<void (const juce::String&)>;
using JsonReplyCallback = std::function<void (int, const juce::var&)>;

inline constexpr int maxRedirects = 5;

/** `url` carrying the UTF-8 bytes of `body` as its request body; unchanged for an
    empty body (JUCE copies even an empty block through memcpy, with a null source). */
juce::URL withBody (const juce::URL& url, const juce::String& body);

/** How reading a reply body ended. */
enum class BodyRead
{
    complete,
    tooLarge,  ///< more than the cap: reading stopped there
    incomplete ///< the transfer broke off or ran out of time
};

/** Reads the rest of a reply body, at most `maxBytes`, into `text` as checked UTF-8 (a
    server's broken sequence becomes U+FFFD instead of reaching JUCE's unchecked
    decoder). Memory stays within the cap whatever the server sends. Once the stream
    ends, `transferFailed` tells a broken-off transfer from a whole one. `text` is empty
    unless the body was read whole. */
BodyRead readBodyText (juce::WebInputStream& stream, juce::int64 maxBytes, juce::String& text,
                       const std::function<bool()>& transferFailed);

/** The body of a token reply, which is one small JSON object: read as above with the
    default cap; a body past that cap or past the JSON limits below reads as empty,
    which no reader of it accepts, and so does one cut short. */
juce::String readBodyText (juce::WebInputStream& stream);

/** Limits within which JUCE's parser stays linear: it looks up every member of an
    object among the members before it, and pools every distinct key. */
inline constexpr int maxMembersPerObject = 1000;
inline constexpr int maxValuesPerReply = 200000;

/** Why JSON text is refused before it is parsed (an object with more than
    maxMembersPerObject members, or more than maxValuesPerReply values in all), or
    empty when it is within the limits. One pass over the text. */
juce::String jsonLimitViolation (const juce::String& text);

/** Removes what may be a credential from text that a server sent back: the word after
    "Bearer" and the values of token fields ("access_token", "refresh_token",
    "id_token", "token", "client_secret"), whether written as JSON or as a form. */
juce::String redactCredentials (const juce::String& text);
inline const char* const decodeFailureText = "Could not decode object. Payload malformed or incomplete";

/** Sends one raw request as a job on the scheduler. The callbacks run on the request
    thread, except that a refused job is reported through the message thread. The base
    address must be https (or plain http to a loopback host); any other is refused
    before anything is sent. */
void sendRequest (const std::shared_ptr<RequestScheduler>& scheduler, const juce::String& baseAddress, const juce::String& path,
                  const juce::String& method, const juce::String& extraHeaders, const juce::var& body, RawReplyCallback onReply,
                  TextCallback onFailure);

/** An authorised JSON request: asks `auth` (when given) for the authorisation line,
    renews and resends once after a 401, and ends the session when the resent request
    is refused again. Both callbacks run on the message thread. Message thread only. */
void sendApiRequest (const std::shared_ptr<RequestScheduler>& scheduler, std::shared_ptr<RequestAuthoriser> auth,
                     const juce::String& baseAddress, const juce::String& path, const juce::String& method, const juce::var& body,
                     JsonReplyCallback onReply, TextCallback onError);

void sendApiRequestAttempt (const std::shared_ptr<RequestScheduler>& scheduler, std::shared_ptr<RequestAuthoriser> auth,
                            const juce::String& baseAddress, const juce::String& path, const juce::String& method,
                            const juce::var& body, JsonReplyCallback onReply, TextCallback onError, bool retried);

/** The user's message for an answer that is not a success: the body's "errorMessage",
    "message" or "error" text, else "HTTP <status> with no details from the server". */
juce::String serverErrorText (int status, const juce::var& body);

/** Parses a reply body that must be a JSON object or array (or empty). */
bool parseReplyBody (const juce::String& text, juce::var& result);

/** The message for a reply that is not JSON, quoting the start of the page. */
juce::String notJsonText (int status, const juce::String& body);

namespace detail
{
template <typename T, typename OnSuccess>
void sendDecoded (const std::shared_ptr<RequestScheduler>& scheduler, std::shared_ptr<RequestAuthoriser> auth,
                  const juce::String& baseAddress, const juce::String& path, const juce::String& method, const juce::var& body,
                  int successStatus, OnSuccess onSuccess, ErrorCallback onError)
{
    sendApiRequest (
        scheduler, std::move (auth), baseAddress, path, method, body,
        [onSuccess, onError, successStatus] (int status, const juce::var& json) {
            if (status != successStatus)
            {
                std::optional<int> code;

                if (auto* object = json.getDynamicObject(); object != nullptr && object->hasProperty ("errorCode"))
                    code = static_cast<int> (object->getProperty ("errorCode"));

                onError (status, code, serverErrorText (status, json));
                return;
            }

            std::shared_ptr<T> value;

            try
            {
                value = T::fromJson (json);
            }
            catch (...)
            {
            }

            if (value == nullptr)
            {
                onError (status, std::nullopt, decodeFailureText);
                return;
            }

            onSuccess (std::move (value));
        },
        [onError] (const juce::String& text) { onError (std::nullopt, std::nullopt, text); });
}
} // namespace detail

/** GET that succeeds on 200 only, decoding the answer with T::fromJson. */
template <typename T, typename OnSuccess>
void sendGetRequest (const std::shared_ptr<RequestScheduler>& scheduler, std::shared_ptr<RequestAuthoriser> auth,
                     const juce::String& baseAddress, const juce::String& path, OnSuccess onSuccess, ErrorCallback onError)
{
    detail::sendDecoded<T> (scheduler, std::move (auth), baseAddress, path, "GET", {}, 200, std::move (onSuccess),
                            std::move (onError));
}

/** POST that succeeds on 201 only. */
template <typename T, typename OnSuccess>
void sendPostRequest (const std::shared_ptr<RequestScheduler>& scheduler, std::shared_ptr<RequestAuthoriser> auth,
                      const juce::String& baseAddress, const juce::String& path, const juce::var& body, OnSuccess onSuccess,
                      ErrorCallback onError)
{
    detail::sendDecoded<T> (scheduler, std::move (auth), baseAddress, path, "POST", body, 201, std::move (onSuccess),
                            std::move (onError));
}

/** PATCH that succeeds on 200 only. */
template <typename T, typename OnSuccess>
void sendPatchRequest (const std::shared_ptr<RequestScheduler>& scheduler, std::shared_ptr<RequestAuthoriser> auth,
                       const juce::String& baseAddress, const juce::String& path, const juce::var& body, OnSuccess onSuccess,
                       ErrorCallback onError)
{
    detail::sendDecoded<T> (scheduler, std::move (auth), baseAddress, path, "PATCH", body, 200, std::move (onSuccess),
                            std::move (onError));
}
} // namespace ry
