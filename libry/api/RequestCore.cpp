/*
 * Builds JSON requests, sends them as scheduler jobs and turns each outcome into a parsed value or
 * a sentence for the user. An API call starts on the message thread, where an attempt obtains the
 * authorisation line and passes a raw request to the scheduler. On the request thread the reply is
 * read under a byte cap, measured against the JSON limits and parsed, and the result is then
 * posted back to the message thread. A 401 goes through a renewal into one more attempt, marked so
 * that it cannot renew again. Between these steps the callbacks hold the scheduler and the sign-in
 * weakly and lock them anew. Server text quoted in a message is stripped of credentials first.
 */
#include "RequestCore.h"

#include "WebAddress.h"

#include <core/io/SafeText.h>

#include <juce_events/juce_events.h>

#include <cstring>
#include <vector>

namespace ry
{
namespace
{
// Without a message manager `fn` is dropped unrun, so a callback sent this way does not fire once
// that manager is gone.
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

    // The size counts bytes, not characters, and leaves out the terminating zero: "é" contributes
    // two.
    return url.withPOSTData (juce::MemoryBlock (body.toRawUTF8(), body.getNumBytesAsUTF8()));
}

BodyRead readBodyText (juce::WebInputStream& stream, juce::int64 maxBytes, juce::String& text,
                       const std::function<bool()>& transferFailed)
{
    // Cleared before anything can return, so that the early exits below leave no text of an
    // earlier reply behind.
    text = {};

    // An unknown length is reported as -1 and passes this test; the count in the loop then
    // decides.
    if (stream.getTotalLength() > maxBytes)
        return BodyRead::tooLarge;

    // The declared length proves nothing: the cap holds for what actually arrives.
    juce::MemoryOutputStream bytes;
    // Large steps: JUCE shrinks its receive buffer, a reallocation, after every read.
    constexpr int chunkBytes = 256 * 1024;
    juce::HeapBlock<char> chunk (chunkBytes);

    for (;;)
    {
        const auto got = stream.read (chunk.get(), chunkBytes);

        // Zero is the end and a negative count an error; both end the loop, and transferFailed()
        // tells them apart afterwards.
        if (got <= 0)
            break;

        // Tested before the chunk is stored, so the buffer does not grow past the cap; a body of
        // exactly maxBytes is accepted. The sum is made in 64 bits.
        if (static_cast<juce::int64> (bytes.getDataSize()) + got > maxBytes)
            return BodyRead::tooLarge;

        bytes.write (chunk.get(), static_cast<size_t> (got));
    }

    if (transferFailed())
        return BodyRead::incomplete;

    // Decoded in one go after the last read, because a chunk may end in the middle of a multi-byte
    // character.
    text = SafeText::decodeUtf8 (bytes.getData(), bytes.getDataSize());
    return BodyRead::complete;
}

juce::String readBodyText (juce::WebInputStream& stream)
{
    juce::String text;

    // Cut short, the one object is left incomplete, which its JSON reader refuses.
    if (readBodyText (stream, RequestScheduler::defaultMaxReplyBytes, text, [] { return false; }) != BodyRead::complete
        || jsonLimitViolation (text).isNotEmpty())
        return {};

    return text;
}

// Counts without validating: the first content in a container is one value and each comma adds
// another. In {"a":[1,2]} the key counts 1 for the object, then 1 and the comma count 2 for the
// array, 3 in all. Walking bytes is enough, since no byte of a multi-byte UTF-8 character equals a
// quote, bracket or comma.
juce::String jsonLimitViolation (const juce::String& text)
{
    struct Container
    {
        // Tells whether the member limit applies; an array is bounded by the overall count alone.
        bool isObject;
        // Set by the first byte that is neither blank, comma nor closing bracket, so {} and []
        // count no values of their own.
        bool hasContent;
        int values;
    };

    // The containers around the current position, innermost last. It lives on the heap, so deep
    // nesting does not use up the thread's stack here.
    std::vector<Container> open;
    juce::int64 values = 0;
    bool inString = false;

    // Needs an open container, which both callers check first. The 1000th member of an object
    // passes and the 1001st is refused.
    const auto countValue = [&]() -> juce::String {
        auto& top = open.back();
        ++top.values;

        if (top.isObject && top.values > maxMembersPerObject)
            return "an object with more than " + juce::String (maxMembersPerObject) + " members";

        if (++values > maxValuesPerReply)
            return "more than " + juce::String (maxValuesPerReply) + " values";

        return {};
    };

    // Later bytes of the same value, and the ':' after a key, find hasContent set and add nothing.
    const auto markContent = [&]() -> juce::String {
        if (open.empty() || open.back().hasContent)
            return {};

        open.back().hasContent = true;
        return countValue();
    };

    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = *p;
        juce::String why;

        if (inString)
        {
            // Steps over the escaped character, so that \" does not end the string. The test for
            // zero keeps the loop from running past the terminator after a lone backslash.
            if (c == '\\' && p[1] != 0)
                ++p;
            else if (c == '"')
                inString = false;

            continue;
        }

        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;

        if (c == '}' || c == ']')
        {
            // A closing bracket with no partner is passed over: malformed text is left to the
            // parser, this pass just counts.
            if (! open.empty())
                open.pop_back();

            continue;
        }

        if (c == ',')
            why = open.empty() ? juce::String() : countValue();
        else
            why = markContent();

        if (why.isNotEmpty())
            return why;

        // Comes after the counting, so that a nested container is counted in the one around it
        // before it becomes the innermost itself.
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            open.push_back ({ c == '{', false, 0 });
    }

    return {};
}

// Copies the text byte by byte and, at the start of a word, looks for "Bearer " or a field name.
// `"token":"abc"}` becomes `"token":"[removed]"}`, and `token=abc&x=1` becomes
// `token=[removed]&x=1`.
juce::String redactCredentials (const juce::String& text)
{
    static const char* const fields[] = { "access_token", "refresh_token", "id_token", "token", "client_secret" };
    const auto* p = text.toRawUTF8();
    const auto length = std::strlen (p);
    juce::MemoryOutputStream out;

    // '_' and '-' belong to a word, so "token" does not match inside "id_token". The cast to
    // unsigned char keeps bytes above 127 from turning into negative characters.
    const auto isWordByte = [] (char c) {
        return juce::CharacterFunctions::isLetterOrDigit (static_cast<juce::juce_wchar> (static_cast<unsigned char> (c)))
               || c == '_' || c == '-';
    };

    // The credential itself: up to a quote, blank, comma, '&' or the end of the line.
    const auto skipValue = [&] (size_t i) {
        while (i < length && p[i] != '"' && p[i] != ' ' && p[i] != ',' && p[i] != '&' && p[i] != '\r' && p[i] != '\n'
               && p[i] != '}' && p[i] != '<')
            ++i;

        return i;
    };

    for (size_t i = 0; i < length;)
    {
        if ((i == 0 || ! isWordByte (p[i - 1])) && std::strncmp (p + i, "Bearer ", 7) == 0)
        {
            out << "Bearer [removed]";
            i = skipValue (i + 7);
            continue;
        }

        bool replaced = false;

        if (i == 0 || ! isWordByte (p[i - 1]))
        {
            for (auto* field : fields)
            {
                const auto n = std::strlen (field);

                // The name must end here too: "tokens" is not "token".
                if (std::strncmp (p + i, field, n) != 0 || (i + n < length && isWordByte (p[i + n])))
                    continue;

                // The name, then for JSON its closing quote, blanks, ':' and an opening
                // quote, or for a form its '='.
                auto j = i + n;

                if (j < length && p[j] == '"')
                    ++j;

                while (j < length && p[j] == ' ')
                    ++j;

                // With neither ':' nor '=' after it the name is ordinary prose, as in "token
                // expired", and stays as it is.
                if (j >= length || (p[j] != ':' && p[j] != '='))
                    continue;

                ++j;

                while (j < length && p[j] == ' ')
                    ++j;

                if (j < length && p[j] == '"')
                    ++j;

                // The name, separator and opening quote are kept, so the reader still sees which
                // field was there.
                out.write (p + i, j - i);
                out << "[removed]";
                // Resumes at the character that ended the value, which is then copied like any
                // other.
                i = skipValue (j);
                replaced = true;
                break;
            }
        }

        if (! replaced)
            out.writeByte (p[i++]);
    }

    return out.toUTF8();
}

void sendRequest (const std::shared_ptr<RequestScheduler>& scheduler, const juce::String& baseAddress, const juce::String& path,
                  const juce::String& method, const juce::String& extraHeaders, const juce::var& body, RawReplyCallback onReply,
                  TextCallback onFailure)
{
    const auto host = hostOf (baseAddress);

    // Reports a failure found before a job exists. Posting it keeps onFailure from running inside
    // the caller's own call; with no message manager there is no later turn to wait for, so it
    // runs at once.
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
    // Taken out as plain values because the job must not name `scheduler`: a captured pointer
    // would let the scheduler's own queue keep it alive.
    const auto timeoutMs = scheduler != nullptr ? scheduler->getRequestTimeoutMs() : RequestScheduler::defaultRequestTimeoutMs;
    const auto maxBytes = scheduler != nullptr ? scheduler->getMaxReplyBytes() : RequestScheduler::defaultMaxReplyBytes;
    // A void body gives empty text and so no request body at all, whereas an empty object is sent
    // as {}.
    const auto bodyText = body.isVoid() ? juce::String() : juce::JSON::toString (body, true, 15);

    // A null scheduler counts as a refused job. Each path through the job ends in one call, to
    // onReply or to onFailure.
    const auto posted = scheduler != nullptr && scheduler->post ([=] (RequestScheduler::RequestContext& context) {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto url = withBody (juce::URL::createWithoutParsing (address), bodyText);
        // The header lines are joined as they are, so extraHeaders must end in "\r\n". The empty
        // Expect header stops curl from waiting for a "100 Continue" before it sends a larger
        // body.
        const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                 .withHttpRequestCmd (method)
                                 .withConnectionTimeoutMs (timeoutMs)
                                 .withExtraHeaders (extraHeaders + "Expect:\r\n")
                                 .withNumRedirectsToFollow (maxRedirects);

        // The stream belongs to the context, which releases it after the job has run; it must not
        // be deleted here or kept by a callback.
        auto* stream = context.open (url, options);

        auto outcome = BodyRead::incomplete;

        if (stream != nullptr && ! context.isCancelled())
        {
            const auto status = stream->getStatusCode();
            juce::String text;
            outcome = readBodyText (*stream, maxBytes, text, [&context] { return context.hasTransferFailed(); });

            // Asked again after the read, because a shutdown can cancel the stream while the body
            // is arriving.
            if (outcome == BodyRead::complete && ! context.isCancelled())
            {
                onReply (status, text);
                return;
            }
        }

        if (outcome == BodyRead::tooLarge && ! context.isCancelled())
        {
            onFailure (host + " sent a reply larger than " + juce::String (maxBytes / 1024)
                       + " KB, far more than any answer needs, so it was not read");
            return;
        }

        juce::String reason;

        // Cancellation comes first, as a cancelled request may also have run long. The second of
        // slack allows for a transfer that gives up just short of its limit: with 30000 ms, a
        // failure after 29200 ms reads as "no response within 30 s", one after 5000 ms as
        // "connection failed".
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

    // An empty body is a valid answer and yields a void value, so the return value, not `result`,
    // tells success from failure.
    if (trimmed.isEmpty())
    {
        result = juce::var();
        return true;
    }

    // Turns away web pages and also bare JSON values such as 12 or "ok".
    if (! trimmed.startsWithChar ('{') && ! trimmed.startsWithChar ('['))
        return false;

    // A well-formed object or array never parses to void; JUCE's recursive parser is
    // only reached when the text nests shallowly enough for the request thread's stack.
    result = SafeText::parseJson (trimmed);
    return ! result.isVoid();
}

juce::String notJsonText (int status, const juce::String& body)
{
    // Each line-break character becomes one blank, which keeps the quotation on one line.
    auto cut = redactCredentials (body.trim().substring (0, 80)).replaceCharacters ("\r\n", "  ");
    juce::String message ("HTTP " + juce::String (status) + " returned a page that is not JSON");

    if (cut.isNotEmpty())
        message << " (starts with \"" << cut << "\")";

    message << ". If you are on public Wi-Fi, open a browser to complete the network sign-in, then retry.";
    return message;
}

juce::String serverErrorText (int status, const juce::var& body)
{
    // The first key with non-empty text wins: {"message":"","error":"x"} gives "x". A void or
    // non-object body falls through to the general text.
    if (auto* object = body.getDynamicObject(); object != nullptr && ! body.isArray())
        for (auto* key : { "errorMessage", "message", "error" })
            if (object->hasProperty (key) && object->getProperty (key).toString().isNotEmpty())
                return redactCredentials (object->getProperty (key).toString());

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
    // Held weakly because a sign-in or renewal may take long, and a waiting request should not
    // keep either object alive.
    std::weak_ptr<RequestScheduler> weakScheduler = scheduler;
    std::weak_ptr<RequestAuthoriser> weakAuth = auth;
    // Noted now, since an expired weak pointer looks the same as one that was never set.
    const bool hasAuth = auth != nullptr;

    auto sendStep = [=] (const juce::String& authorisationLine) {
        // The strong reference lasts for this step, so the scheduler cannot go away while the job
        // is being posted.
        auto lockedScheduler = weakScheduler.lock();

        if (lockedScheduler == nullptr)
        {
            onError ("the library is shutting down");
            return;
        }

        const auto headers = authorisationLine + "Content-Type: application/json\r\n";

        auto onFailure = [onError] (const juce::String& text) { postToMessageThread ([onError, text] { onError (text); }); };

        // Runs on the request thread, so whatever reaches the caller or the sign-in from here is
        // posted.
        auto onRaw = [=] (int status, const juce::String& text) {
            if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
                return;

            // Without a sign-in there is nothing to renew, and a 401 reaches onReply like any
            // other status.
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
                                // Locked afresh: the renewal finishes on a later turn, and either
                                // object may have gone since.
                                auto a2 = weakAuth.lock();
                                auto s2 = weakScheduler.lock();

                                if (a2 == nullptr || s2 == nullptr)
                                {
                                    onError ("the library is shutting down");
                                    return;
                                }

                                // Passing true limits the chain to one renewal; another 401 takes
                                // the branch below.
                                sendApiRequestAttempt (s2, a2, baseAddress, path, method, body, onReply, onError, true);
                            },
                            [onError] (const juce::String& why) { onError ("the sign-in could not be renewed: " + why); });
                    });
                }
                else
                {
                    postToMessageThread ([=] {
                        // If the sign-in has gone there is no session to end, but the caller still
                        // gets its error.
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

            // Must come before parseReplyBody, whose cost these limits keep in check.
            if (const auto why = jsonLimitViolation (text); why.isNotEmpty())
            {
                postToMessageThread (
                    [onError, message = hostOf (baseAddress) + " sent a reply holding " + why
                                        + ", more than any answer needs, so it was not read"] { onError (message); });
                return;
            }

            // An error page that repeats the request would hand the user's token to
            // whoever reads the message: such a page is never quoted.
            const auto token = authorisationLine.fromFirstOccurrenceOf ("Bearer ", false, false).trim();
            // An empty token is ruled out first, as any text contains the empty string. The void
            // value sent instead makes serverErrorText answer "HTTP 500 with no details from the
            // server" for a 500.
            const bool echoesCredentials = token.isNotEmpty() && (status < 200 || status > 299) && text.contains (token);
            juce::var parsed;

            if (echoesCredentials)
                postToMessageThread ([onReply, status] { onReply (status, juce::var()); });
            else if (parseReplyBody (text, parsed))
                postToMessageThread ([onReply, status, parsed] { onReply (status, parsed); });
            else
                postToMessageThread ([onError, message = notJsonText (status, text)] { onError (message); });
        };

        sendRequest (lockedScheduler, baseAddress, path, method, headers, body, onRaw, onFailure);
    };

    // With a sign-in the step waits for the authorisation line, and a failed sign-in goes straight
    // to onError with nothing sent. Without one it runs at once with an empty line, so the request
    // carries no Authorization header.
    if (auth != nullptr)
        auth->onceAuthenticated (sendStep, onError);
    else
        sendStep ({});
}
} // namespace ry
