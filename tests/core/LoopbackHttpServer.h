/*
 * Serves one connection at a time on its own thread: it accepts a client, reads the whole request,
 * copies the current answer and then writes it or holds the connection open. Tests choose the
 * answer and read the last request from another thread, so both are guarded by one lock, while the
 * request count is atomic. The answer is picked only after the request has been read, so a change
 * made in the meantime still applies to it. Until a test chooses one, requests get an empty 500
 * reply.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

/** A one-endpoint HTTP stand-in on 127.0.0.1 for tests: answers every request with
    a fixed reply, a redirect, or never answers at all. Started by its constructor on
    a free port and stopped by its destructor. */
class LoopbackHttpServer : private juce::Thread
{
public:
    LoopbackHttpServer() : juce::Thread ("LoopbackHttpServer")
    {
        // Port 0 lets the system pick the port. Binding comes before the thread starts, so getURL
        // can report the port as soon as the constructor returns.
        listener.createListener (0, "127.0.0.1");
        startThread();
    }

    ~LoopbackHttpServer() override
    {
        // The flag is set first, so that when closing the listener ends the wait in run, the loop
        // sees it and leaves. The thread has to stop before the members it uses are destroyed.
        signalThreadShouldExit();
        listener.close();
        stopThread (5000);
    }

    void replyWith (const juce::String& body, int statusCode = 200)
    {
        const juce::ScopedLock sl (lock);
        // The length counts UTF-8 bytes, not characters: a body of one "é" is announced as 2.
        response = "HTTP/1.1 " + juce::String (statusCode) + " Reply\r\nContent-Type: application/json\r\n"
                   + "Content-Length: " + juce::String ((int) body.getNumBytesAsUTF8()) + "\r\nConnection: close\r\n\r\n" + body;
        silent = false;
    }

    void redirectTo (const juce::URL& target)
    {
        const juce::ScopedLock sl (lock);
        response =
            "HTTP/1.1 302 Found\r\nLocation: " + target.toString (false) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        silent = false;
    }

    /** Accepts connections and reads requests but never answers. */
    void neverAnswer()
    {
        const juce::ScopedLock sl (lock);
        silent = true;
    }

    juce::URL getURL() const
    {
        return juce::URL ("http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/pluginVersion.php");
    }

    int getRequestCount() const noexcept { return requestCount.load(); }

    juce::String getLastRequest() const
    {
        const juce::ScopedLock sl (lock);
        return lastRequest;
    }

    juce::String getLastBody() const { return getLastRequest().fromFirstOccurrenceOf ("\r\n\r\n", false, false); }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr || threadShouldExit())
                break;

            serve (*client);
        }
    }

    void serve (juce::StreamingSocket& client)
    {
        juce::MemoryBlock received;
        char buffer[4096];

        // Each wait lasts at most 100 ms, so a slow client can't keep the thread from seeing the
        // exit flag.
        while (! threadShouldExit() && ! isComplete (received))
        {
            if (client.waitUntilReady (true, 100) <= 0)
                continue;

            const auto n = client.read (buffer, (int) sizeof (buffer), false);
            // The client has closed its side; what arrived so far is still recorded and counted.
            if (n <= 0)
                break;
            received.append (buffer, (size_t) n);
        }

        juce::String reply;
        bool holdOpen;
        {
            const juce::ScopedLock sl (lock);
            lastRequest = received.toString();
            reply = response;
            holdOpen = silent;
        }
        // Counted after lastRequest is stored and before the reply goes out, so a client that has
        // its answer finds the request already counted and readable.
        ++requestCount;

        // Held without a reply until the client gives up (or the server stops); then the
        // next connection is taken, and held in turn.
        if (holdOpen)
        {
            while (! threadShouldExit())
            {
                const auto ready = client.waitUntilReady (true, 20);
                if (ready < 0 || (ready > 0 && client.read (buffer, (int) sizeof (buffer), false) <= 0))
                    break;
            }
            return;
        }

        client.write (reply.toRawUTF8(), (int) reply.getNumBytesAsUTF8());
    }

    static bool isComplete (const juce::MemoryBlock& received)
    {
        const auto text = received.toString();
        const auto headerEnd = text.indexOf ("\r\n\r\n");
        if (headerEnd < 0)
            return false;

        // Lower case makes the header name match however the client writes it. With the blank line
        // at 40 and a content length of 10, the request is complete at 40 + 4 + 10 = 54 bytes;
        // without a length it ends at the blank line.
        const auto headers = text.substring (0, headerEnd).toLowerCase();
        const auto lengthAt = headers.indexOf ("content-length:");
        const auto length = lengthAt < 0 ? 0 : headers.substring (lengthAt + 15).getIntValue();
        return (int) received.getSize() >= headerEnd + 4 + length;
    }

    juce::StreamingSocket listener;
    juce::CriticalSection lock;
    juce::String response { "HTTP/1.1 500 Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n" };
    juce::String lastRequest;
    bool silent = false;
    std::atomic<int> requestCount { 0 };
};
