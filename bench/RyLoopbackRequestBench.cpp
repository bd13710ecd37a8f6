// One request of the account client to a service on this very machine, from queueing
// the job to its reply callback, beside the same exchange over a plain socket, and the
// percent-encoding of an identifier of a megabyte for a request path. The
// service answers like a small HTTP server does: its header block and its body in two
// writes, without TCP_NODELAY, so a client that waits for a delayed acknowledgement or
// sleeps between steps shows it here.

#include <RequestCore.h>
#include <RequestScheduler.h>
#include <WebAddress.h>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace
{
/** A loopback HTTP service that answers every request with "{}" and closes. */
class LoopbackService
{
public:
    LoopbackService()
    {
        listener = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (address);
        ::bind (listener, reinterpret_cast<sockaddr*> (&address), length);
        ::listen (listener, 16);
        ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length);
        port = ntohs (address.sin_port);
        server = std::thread ([this] { serve(); });
    }

    ~LoopbackService()
    {
        stopping = true;
        ::shutdown (listener, SHUT_RDWR);
        ::close (listener);
        server.join();
    }

    int getPort() const { return port; }

private:
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping { false };
    std::thread server;

    void serve()
    {
        while (! stopping.load())
        {
            const auto connection = ::accept (listener, nullptr, nullptr);

            if (connection < 0)
                return;

            std::string request;
            char buffer[4096];

            while (request.find ("\r\n\r\n") == std::string::npos)
            {
                const auto got = ::recv (connection, buffer, sizeof (buffer), 0);

                if (got <= 0)
                    break;

                request.append (buffer, static_cast<size_t> (got));
            }

            const char* head =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n";
            ::send (connection, head, std::strlen (head), MSG_NOSIGNAL);
            ::send (connection, "{}", 2, MSG_NOSIGNAL);
            ::close (connection);
        }
    }
};

void RequestThroughTheAccountClient (benchmark::State& state)
{
    LoopbackService service;
    auto scheduler = std::make_shared<ry::RequestScheduler> (5000);
    const auto base = "http://127.0.0.1:" + juce::String (service.getPort());

    for (auto _ : state)
    {
        juce::WaitableEvent done;
        int status = 0;
        ry::sendRequest (
            scheduler, base, "ping", "GET", {}, {},
            [&] (int replyStatus, const juce::String&) {
                status = replyStatus;
                done.signal();
            },
            [&] (const juce::String&) { done.signal(); });
        done.wait (10000);

        if (status != 200)
            state.SkipWithError ("the request failed");

        benchmark::DoNotOptimize (status);
    }
}

void RequestOverAPlainSocket (benchmark::State& state)
{
    LoopbackService service;

    for (auto _ : state)
    {
        const auto client = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        address.sin_port = htons (static_cast<uint16_t> (service.getPort()));
        ::connect (client, reinterpret_cast<sockaddr*> (&address), sizeof (address));
        const char* request = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        ::send (client, request, std::strlen (request), MSG_NOSIGNAL);
        char buffer[4096];
        size_t total = 0;

        for (;;)
        {
            const auto got = ::recv (client, buffer, sizeof (buffer), 0);

            if (got <= 0)
                break;

            total += static_cast<size_t> (got);
        }

        ::close (client);
        benchmark::DoNotOptimize (total);
    }
}
void PercentEncodingAMegabyteId (benchmark::State& state)
{
    const auto id = juce::String::repeatedString ("r/", 512 * 1024);

    for (auto _ : state)
        benchmark::DoNotOptimize (ry::percentEncode (id));
}
} // namespace

BENCHMARK (PercentEncodingAMegabyteId)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (RequestThroughTheAccountClient)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (RequestOverAPlainSocket)->Unit (benchmark::kMillisecond)->UseRealTime();
