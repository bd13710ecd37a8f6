#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace ry
{
/** A port held for a browser's redirect on this machine's loopback: listened on at
    127.0.0.1 and, where the machine has an IPv6 loopback, at [::1] too (IPv6 only),
    since "localhost" in a redirect may reach that side first. Nothing else can take the
    port on either side while it is held. Used by one thread. */
class LoopbackPortHold
{
public:
    LoopbackPortHold() = default;
    ~LoopbackPortHold() { release(); }

    /** Listens on `port` on both loopbacks, giving up a port held before. False, holding
        nothing, when the port is taken on either side, or when a connection of our own
        to 127.0.0.1 at the port does not reach our listener (another program may serve
        a port that a bind succeeded on). */
    bool tryHold (int port);

    /** Closes both listeners. */
    void release();

    /** The listening sockets to poll for connections: the IPv4 one first. */
    std::vector<int> listeningSockets() const;

private:
    juce::StreamingSocket ipv4Listener;
    // -1: none (not held, or no IPv6 loopback here).
    int ipv6Listener = -1;

    bool ourConnectionsArrive (int port);
    void closeIpv6Listener();

    JUCE_DECLARE_NON_COPYABLE (LoopbackPortHold)
};
} // namespace ry
