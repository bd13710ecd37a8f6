#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace ry
{
/** What the sign-in's callback server makes of the bytes one connection has sent so
    far. Only the request line counts; header fields and any body are ignored.

    The bytes come from any local program, so they are handled as bytes until the
    request line is complete and only then decoded, as checked UTF-8. */
struct CallbackRequest
{
    /** A request head may be this long at most; more without "\r\n\r\n" is refused. */
    static constexpr size_t maxHeadBytes = 16384;

    enum class Status
    {
        incomplete, // no "\r\n\r\n" yet: keep reading
        tooLarge,   // more than maxHeadBytes without a complete head
        notHttp,    // the request line does not have exactly three pieces
        complete
    };

    Status status = Status::incomplete;
    juce::String line; // the request line, decoded
    juce::String method;
    juce::String path;  // the target up to its first '?' or '#'
    juce::String query; // the target between a '?' before any '#' and that '#'

    /** Reads the bytes received so far. Any thread. */
    static CallbackRequest parse (const std::string& bytes);

    /** The request line as an error page may show it: at most `maxCharacters`
        characters, cut with "…". */
    juce::String lineForMessage (int maxCharacters = 120) const;
};
} // namespace ry
