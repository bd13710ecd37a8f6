/*
 * Writes a complete HTML reply to a non-blocking socket and gives the peer time to read it. send()
 * tries the socket first and polls only when nothing could be written; sendAndLinger() builds on
 * it, ends the sending side and drains input. The descriptor is never closed here.
 */
#include "LoopbackHttpReply.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace ry::LoopbackHttpReply
{
namespace
{
// Longest time one reply may take to leave, however slowly the peer reads.
constexpr juce::uint32 sendDeadlineMs = 2000;

juce::uint32 elapsedSince (juce::uint32 start)
{
    // Unsigned subtraction survives the counter's wrap: from 4294967290 to 4 gives 10.
    return juce::Time::getMillisecondCounter() - start;
}

/** Waits up to `timeoutMs` for `events` on `socket`: 1 ready, 0 not yet, -1 failed. */
int waitFor (int socket, short events, int timeoutMs)
{
    pollfd p { socket, events, 0 };
    const auto n = ::poll (&p, 1, timeoutMs);

    if (n < 0)
        return errno == EINTR ? 0 : -1;

    if (n == 0)
        return 0;

    // A hang-up counts as ready, so the caller's next socket call reports the end; an error flag
    // alone gives -1.
    return (p.revents & (events | POLLHUP)) != 0 ? 1 : -1;
}
} // namespace

bool send (int socket, const juce::String& statusLine, const juce::String& body)
{
    // Content-Length counts UTF-8 bytes, not characters: "é" adds 2.
    const auto bodyBytes = body.toStdString();
    const auto reply = (statusLine + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                        + juce::String ((juce::int64) bodyBytes.size()) + "\r\nConnection: close\r\n\r\n")
                           .toStdString()
                       + bodyBytes;

    const auto start = juce::Time::getMillisecondCounter();
    size_t sent = 0;

    while (sent < reply.size())
    {
        const auto n = ::send (socket, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);

        if (n > 0)
        {
            sent += static_cast<size_t> (n);
            continue;
        }

        if (n < 0 && errno == EINTR)
            continue;

        // errno is tested before waitFor(), whose poll may overwrite it. Waiting in 100 ms slices
        // lets the deadline be checked again.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || elapsedSince (start) > sendDeadlineMs
            || waitFor (socket, POLLOUT, 100) < 0)
            return false;
    }

    return true;
}

void sendAndLinger (int socket, const juce::String& statusLine, const juce::String& body, const std::function<bool()>& stop)
{
    if (! send (socket, statusLine, body))
        return;

    ::shutdown (socket, SHUT_WR);
    std::array<char, 256> buffer {};

    // A silent peer ends this after one 250 ms wait, one that keeps sending after 8 reads, 2048
    // bytes at most.
    for (int round = 0; round < 8; ++round)
    {
        if (stop() || waitFor (socket, POLLIN, 250) != 1)
            return;

        const auto got = ::recv (socket, buffer.data(), buffer.size(), 0);

        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return;
    }
}

bool discardAvailable (int socket)
{
    std::array<char, 256> buffer {};

    for (;;)
    {
        const auto got = ::recv (socket, buffer.data(), buffer.size(), 0);

        if (got > 0)
            continue;

        // With nothing queued, a non-blocking recv fails with EAGAIN, which means still connected;
        // 0 is the peer's close.
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    }
}
} // namespace ry::LoopbackHttpReply
