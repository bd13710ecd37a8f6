#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace ry
{
/** Runs every network request of the library on a fixed pool of six threads. A job
    body opens its web stream through its RequestContext, so that shutdown can cancel
    whatever is open. The scheduler never calls back by itself. */
class RequestScheduler
{
public:
    /** What a job body receives. */
    class RequestContext
    {
    public:
        virtual ~RequestContext() = default;

        /** Opens and connects a stream; it stays owned by the job until the body returns
            or opens another. Null on failure or cancellation.

            Redirects (up to the options' count) are followed only within the same origin
            and never from https to http, so headers such as a bearer token never reach
            another site; a redirect elsewhere is returned as the 3xx answer itself. */
        virtual juce::WebInputStream* open (const juce::URL& url, const juce::URL::InputStreamOptions& options) = 0;

        /** True once the pool asked this job to stop or the scheduler shuts down. */
        virtual bool isCancelled() const = 0;

        /** True when the open stream's transfer broke off, ran out of time or was
            cancelled. Asked under the lock that cancelling takes, since JUCE's own
            error check reads what a concurrent cancel clears. */
        virtual bool hasTransferFailed() const = 0;

        /** The deadline the request's options should carry, in ms. */
        virtual int getRequestTimeoutMs() const = 0;
    };

    /** How long a request may take by default, in ms. */
    static constexpr int defaultRequestTimeoutMs = 45000;

    /** The pool's threads: this many requests run at once. */
    static constexpr int numThreads = 6;

    /** The largest reply body read by default, in bytes: far more than any record of
        the services needs, far less than a host can spare. */
    static constexpr juce::int64 defaultMaxReplyBytes = 4 * 1024 * 1024;

    /** `requestTimeoutMs` is the deadline of every request run here, from connecting
        to the last byte of the reply, whatever arrives meanwhile; `maxReplyBytes` caps
        the body that a request reads. */
    explicit RequestScheduler (int requestTimeoutMs = defaultRequestTimeoutMs, juce::int64 maxReplyBytes = defaultMaxReplyBytes);
    ~RequestScheduler();

    /** The deadline of every request of this scheduler, in ms. Any thread. */
    int getRequestTimeoutMs() const noexcept { return requestTimeoutMs; }

    /** The largest reply body a request of this scheduler reads, in bytes. Any thread. */
    juce::int64 getMaxReplyBytes() const noexcept { return maxReplyBytes; }

    /** Queues a job. False (the body never runs) once shutting down. Any thread. */
    bool post (std::function<void (RequestContext&)> body);

    /** Refuses new work, cancels open streams, drops queued jobs and waits up to
        `timeoutMs` for running ones to end and be destroyed with what their bodies
        hold. Returns at once on one of the pool's threads. */
    void shutdown (int timeoutMs);

    bool isShuttingDown() const noexcept;

    /** Opens `url` following same-origin redirects only, replacing `stream` on each hop
        under `lock`. Shared with the sign-in's token exchange, which runs on its own
        thread. `stopRequested` is polled between hops. */
    static juce::WebInputStream* openFollowingSameOrigin (const juce::URL& url, const juce::URL::InputStreamOptions& options,
                                                          std::unique_ptr<juce::WebInputStream>& stream,
                                                          juce::CriticalSection& lock,
                                                          const std::function<bool()>& stopRequested);

private:
    class RequestJob;
    struct State;

    const int requestTimeoutMs;
    const juce::int64 maxReplyBytes;

    // Shared with the pool's threads, so that a thread left running past the
    // scheduler (see the destructor) never touches freed memory.
    std::shared_ptr<State> state;
    std::vector<std::thread> threads;

    bool isOnPoolThread() const;
    static void runJobs (std::shared_ptr<State> state);

    JUCE_DECLARE_NON_COPYABLE (RequestScheduler)
};
} // namespace ry
