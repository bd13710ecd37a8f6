#include "LoopbackPortHold.h"

#include "Pkce.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ry
{
namespace
{
/** The IPv6 loopback address at `port`. */
sockaddr_in6 ipv6Loopback (int port)
{
    sockaddr_in6 address {};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons (static_cast<uint16_t> (port));
    address.sin6_addr = in6addr_loopback;
    return address;
}

/** True when something already answers on the IPv6 loopback at `port`. */
bool ipv6LoopbackAnswers (int port)
{
    const int fd = ::socket (AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (fd < 0)
        return false; // no IPv6 here: nothing to check

    const auto address = ipv6Loopback (port);
    const bool connected = ::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    ::close (fd);
    return connected;
}

/** A listener on the IPv6 loopback at `port`, IPv6 only: its descriptor, or
    `ipv6Unavailable` where this machine has no IPv6 loopback, or -1 where another
    program holds the port there. */
constexpr int ipv6Unavailable = -2;

int listenOnIpv6Loopback (int port)
{
    const int fd = ::socket (AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (fd < 0)
        return ipv6Unavailable;

    // As the IPv4 listener: an earlier sign-in's closed connections (TIME_WAIT) do not
    // hold the port, a listener does.
    int one = 1;
    ::setsockopt (fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof (one));
    ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
    const auto address = ipv6Loopback (port);

    if (::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0 || ::listen (fd, 16) != 0)
    {
        const auto why = errno;
        ::close (fd);
        return why == EADDRNOTAVAIL || why == EAFNOSUPPORT ? ipv6Unavailable : -1;
    }

    return fd;
}
} // namespace

bool LoopbackPortHold::tryHold (int port)
{
    release();

    // Loopback only: the callback server is never reachable from another machine.
    const bool held = ipv4Listener.createListener (port, "127.0.0.1") && ! ipv6LoopbackAnswers (port) && [&] {
        // Held on the IPv6 side too, so that no program that starts after this check can
        // take the browser's redirect (and keep it waiting) there.
        const auto ipv6 = listenOnIpv6Loopback (port);
        ipv6Listener = ipv6 == ipv6Unavailable ? -1 : ipv6;
        return ipv6 != -1;
    }() && ourConnectionsArrive (port);

    if (! held)
        release();

    return held;
}

void LoopbackPortHold::release()
{
    ipv4Listener.close();
    closeIpv6Listener();
}

std::vector<int> LoopbackPortHold::listeningSockets() const
{
    std::vector<int> sockets { ipv4Listener.getRawSocketHandle() };

    if (ipv6Listener >= 0)
        sockets.push_back (ipv6Listener);

    return sockets;
}

bool LoopbackPortHold::ourConnectionsArrive (int port)
{
    const auto probe = "RY-PROBE " + Pkce::makeProbeTag() + "\r\n";
    const auto probeBytes = probe.toStdString();
    juce::StreamingSocket client;

    if (! client.connect ("127.0.0.1", port, 1000))
        return false;

    if (::send (client.getRawSocketHandle(), probeBytes.data(), probeBytes.size(), MSG_NOSIGNAL)
        != static_cast<ssize_t> (probeBytes.size()))
        return false;

    if (ipv4Listener.waitUntilReady (true, 1000) != 1)
        return false;

    std::unique_ptr<juce::StreamingSocket> accepted (ipv4Listener.waitForNextConnection());

    if (accepted == nullptr)
        return false;

    std::string received;

    for (int round = 0; round < 20 && received.size() < probeBytes.size(); ++round)
    {
        if (accepted->waitUntilReady (true, 50) != 1)
            continue;

        char chunk[128];
        const auto got =
            accepted->read (chunk, static_cast<int> (juce::jmin (sizeof (chunk), probeBytes.size() - received.size())), false);

        if (got <= 0)
            break;

        received.append (chunk, static_cast<size_t> (got));
    }

    return received == probeBytes;
}

void LoopbackPortHold::closeIpv6Listener()
{
    if (ipv6Listener >= 0)
        ::close (ipv6Listener);

    ipv6Listener = -1;
}
} // namespace ry
