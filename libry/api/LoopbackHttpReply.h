#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace ry
{
/** Replies of the sign-in's callback server, written to a non-blocking socket it
    accepted. A peer that hung up never raises SIGPIPE in the host, and a peer that stops
    reading costs at most two seconds. */
namespace LoopbackHttpReply
{
/** Sends `statusLine` with an HTML `body` and "Connection: close"; false when the peer
    failed or stopped reading before all of it left. */
bool send (int socket, const juce::String& statusLine, const juce::String& body);

/** As send(), then ends sending and reads what the peer still sends until it closes
    (up to two seconds, or until `stop` says so), so that it reads the page rather
    than a reset. */
void sendAndLinger (int socket, const juce::String& statusLine, const juce::String& body, const std::function<bool()>& stop);

/** Reads and drops what has arrived; false once the peer closed or failed. */
bool discardAvailable (int socket);
} // namespace LoopbackHttpReply
} // namespace ry
