/*
 * Turns the bytes received so far on a connection into a request line split in three, or a status
 * saying why not. No state is kept between calls, so the buffer must hold everything received from
 * the first byte on.
 */
#include "CallbackRequest.h"

#include "WebAddress.h"

#include <core/io/SafeText.h>

namespace ry
{
CallbackRequest CallbackRequest::parse (const std::string& bytes)
{
    CallbackRequest r;

    if (bytes.find ("\r\n\r\n") == std::string::npos)
    {
        // Exactly 16384 bytes without the blank line still count as incomplete; 16385 are too
        // large.
        r.status = bytes.size() > maxHeadBytes ? Status::tooLarge : Status::incomplete;
        return r;
    }

    const auto lineBytes = bytes.substr (0, bytes.find ("\r\n"));
    r.line = SafeText::decodeUtf8 (lineBytes.data(), lineBytes.size());

    // Split at every space, tab, CR and LF; empty pieces count.
    juce::StringArray pieces;
    size_t start = 0;

    // Running one step past the last byte closes the final piece, which no separator follows.
    for (size_t i = 0; i <= lineBytes.size(); ++i)
    {
        if (i == lineBytes.size() || lineBytes[i] == ' ' || lineBytes[i] == '\t' || lineBytes[i] == '\r' || lineBytes[i] == '\n')
        {
            pieces.add (SafeText::decodeUtf8 (lineBytes.data() + start, i - start));
            start = i + 1;
        }
    }

    if (pieces.size() != 3)
    {
        r.status = Status::notHttp;
        return r;
    }

    const auto target = RequestTarget::of (pieces[1]);
    r.status = Status::complete;
    r.method = pieces[0];
    r.path = target.path;
    r.query = target.query;
    return r;
}

juce::String CallbackRequest::lineForMessage (int maxCharacters) const
{
    if (line.length() <= maxCharacters)
        return line;

    return line.substring (0, maxCharacters) + juce::String::fromUTF8 ("\xe2\x80\xa6");
}
} // namespace ry
