#include "RequestScheduler.h"

#include "WebAddress.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace ry
{
namespace
{
// The scheduler state whose pool the current thread belongs to, so that shutdown and
// the destructor can tell that they were called from inside the pool.
thread_local const void* poolOfThisThread = nullptr;

bool isRedirect (int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

juce::String locationOf (juce::WebInputStream& stream)
{
    const auto headers = stream.getResponseHeaders();

    for (auto& key : headers.getAllKeys())
        if (key.equalsIgnoreCase ("location"))
            return headers[key].upToFirstOccurrenceOf ("\n", false, false).trim();

    return {};
}
} // namespace

// Everything the pool's threads use. A plain std::thread pool rather than
// juce::ThreadPool: JUCE's pool kills a thread that is slow to stop, which inside a
// host aborts the whole process on a busy machine.
struct RequestScheduler::State
{
    explicit State (int timeoutMs) : requestTimeoutMs (timeoutMs) {}

    const int requestTimeoutMs;
    std::atomic<bool> shuttingDown { false };

    std::mutex lock;
    std::condition_variable workAvailable;
    std::condition_variable allJobsGone;
    std::deque<std::unique_ptr<RequestJob>> queue;
    std::vector<RequestJob*> jobs; // queued or running, until destroyed
    bool threadsShouldEnd = false;
};

class RequestScheduler::RequestJob : public RequestContext
{
public:
    RequestJob (std::shared_ptr<State> s, std::function<void (RequestContext&)> b) : state (std::move (s)), body (std::move (b))
    {
    }

    ~RequestJob() override
    {
        // What the body holds (callbacks, shared state) goes before the job leaves the
        // list, so that a shutdown that saw the list empty has nothing left running.
        body = nullptr;

        {
            const juce::ScopedLock sl (streamLock);
            stream.reset();
        }

        const std::lock_guard<std::mutex> lg (state->lock);
        auto& list = state->jobs;
        list.erase (std::remove (list.begin(), list.end(), this), list.end());

        if (list.empty())
            state->allJobsGone.notify_all();
    }

    void run()
    {
        body (*this);

        const juce::ScopedLock sl (streamLock);
        stream.reset();
    }

    juce::WebInputStream* open (const juce::URL& url, const juce::URL::InputStreamOptions& options) override
    {
        if (isCancelled())
            return nullptr;

        auto* s = openFollowingSameOrigin (url, options, stream, streamLock, [this] { return isCancelled(); });
        return isCancelled() ? nullptr : s;
    }

    bool isCancelled() const override { return state->shuttingDown.load(); }

    bool hasTransferFailed() const override
    {
        const juce::ScopedLock sl (streamLock);
        return stream == nullptr || stream->isError();
    }

    int getRequestTimeoutMs() const override { return state->requestTimeoutMs; }

    void cancelStream()
    {
        const juce::ScopedLock sl (streamLock);

        if (stream != nullptr)
            stream->cancel();
    }

private:
    std::shared_ptr<State> state;
    juce::CriticalSection streamLock;
    std::unique_ptr<juce::WebInputStream> stream;
    std::function<void (RequestContext&)> body;
};

RequestScheduler::RequestScheduler (int timeoutMs, juce::int64 maxBytes)
    : requestTimeoutMs (timeoutMs), maxReplyBytes (maxBytes), state (std::make_shared<State> (timeoutMs))
{
    threads.reserve (numThreads);

    for (int i = 0; i < numThreads; ++i)
        threads.emplace_back (runJobs, state);
}

RequestScheduler::~RequestScheduler()
{
    shutdown (10000);

    std::deque<std::unique_ptr<RequestJob>> dropped;

    {
        const std::lock_guard<std::mutex> lg (state->lock);
        state->threadsShouldEnd = true;
        dropped.swap (state->queue); // left queued only if shut down from the pool itself
    }

    state->workAvailable.notify_all();
    dropped.clear();

    // Threads are joined, never killed: a job still running past the time-out above
    // has had its stream cancelled and sees isCancelled(), and a request is bounded by
    // its own deadline, so the wait ends; killing a thread would take the host down.
    // Called from one of the pool's own threads (a job's body held the last reference
    // to the scheduler), that thread cannot join itself: it is detached, and it keeps
    // the shared state alive until it ends, touching nothing else.
    const auto self = std::this_thread::get_id();

    for (auto& thread : threads)
    {
        if (thread.get_id() == self)
            thread.detach();
        else if (thread.joinable())
            thread.join();
    }
}

void RequestScheduler::runJobs (std::shared_ptr<State> s)
{
    poolOfThisThread = s.get();
    juce::Thread::setCurrentThreadName ("ry::RequestScheduler");

    for (;;)
    {
        std::unique_ptr<RequestJob> job;
        bool shouldRun = false;

        {
            std::unique_lock<std::mutex> ul (s->lock);
            s->workAvailable.wait (ul, [&] { return s->threadsShouldEnd || ! s->queue.empty(); });

            if (s->queue.empty())
                break;

            job = std::move (s->queue.front());
            s->queue.pop_front();
            shouldRun = ! s->shuttingDown.load();
        }

        if (shouldRun)
            job->run();

        job.reset(); // outside the lock: what the body held may post or shut down
    }

    poolOfThisThread = nullptr;
}

bool RequestScheduler::isShuttingDown() const noexcept
{
    return state->shuttingDown.load();
}

bool RequestScheduler::isOnPoolThread() const
{
    return poolOfThisThread == state.get();
}

bool RequestScheduler::post (std::function<void (RequestContext&)> body)
{
    auto job = std::make_unique<RequestJob> (state, std::move (body));

    {
        // Checked and queued under the lock, which shutdown takes to begin: a job is
        // either refused or in the list that shutdown cancels and waits for.
        const std::lock_guard<std::mutex> lg (state->lock);

        if (state->shuttingDown.load())
            return false; // the refused job is destroyed once the lock is released

        state->jobs.push_back (job.get());
        state->queue.push_back (std::move (job));
    }

    state->workAvailable.notify_one();
    return true;
}

void RequestScheduler::shutdown (int timeoutMs)
{
    std::deque<std::unique_ptr<RequestJob>> dropped;

    {
        const std::lock_guard<std::mutex> lg (state->lock);
        state->shuttingDown = true;

        if (isOnPoolThread())
            return;

        for (auto* job : state->jobs)
            job->cancelStream();

        dropped.swap (state->queue);
    }

    dropped.clear(); // outside the lock: each job takes it to leave the list

    // A job counts as gone only once it and what its body held are destroyed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));
    std::unique_lock<std::mutex> ul (state->lock);
    state->allJobsGone.wait_until (ul, deadline, [this] { return state->jobs.empty(); });
}

juce::WebInputStream* RequestScheduler::openFollowingSameOrigin (const juce::URL& url,
                                                                 const juce::URL::InputStreamOptions& options,
                                                                 std::unique_ptr<juce::WebInputStream>& stream,
                                                                 juce::CriticalSection& lock,
                                                                 const std::function<bool()>& stopRequested)
{
    auto current = url;
    auto method = options.getHttpRequestCmd();
    const auto maxRedirects = juce::jmax (0, options.getNumRedirectsToFollow());

    // The deadline is the whole request's: each hop gets what the earlier ones left.
    const auto deadlineMs = options.getConnectionTimeoutMs();
    const auto start = juce::Time::getMillisecondCounterHiRes();

    for (int hop = 0;; ++hop)
    {
        juce::WebInputStream* s = nullptr;

        {
            const juce::ScopedLock sl (lock);

            if (stopRequested())
                return nullptr;

            stream = std::make_unique<juce::WebInputStream> (current, options.getParameterHandling()
                                                                          == juce::URL::ParameterHandling::inPostData);
            s = stream.get();

            if (options.getExtraHeaders().isNotEmpty())
                s->withExtraHeaders (options.getExtraHeaders());

            if (deadlineMs > 0)
            {
                const auto leftMs = deadlineMs - static_cast<int> (juce::Time::getMillisecondCounterHiRes() - start);

                if (leftMs <= 0)
                    return nullptr;

                s->withConnectionTimeout (leftMs);
            }

            if (method.isNotEmpty())
                s->withCustomRequestCommand (method);

            // curl must never follow by itself: it would take the headers along.
            s->withNumRedirectsToFollow (0);
        }

        if (! s->connect (nullptr) || s->isError())
            return nullptr;

        const auto status = s->getStatusCode();

        if (! isRedirect (status) || hop >= maxRedirects)
            return s;

        const auto currentText = current.toString (true);
        const auto next = resolveLocation (currentText, locationOf (*s));

        if (next.isEmpty() || ! mayFollowWithCredentials (currentText, next))
            return s;

        auto nextUrl = juce::URL::createWithoutParsing (next);

        if ((status == 307 || status == 308) && current.getPostDataAsMemoryBlock().getSize() > 0)
        {
            nextUrl = nextUrl.withPOSTData (current.getPostDataAsMemoryBlock());
        }
        else if (method != "GET" && method != "HEAD")
        {
            method = "GET"; // what browsers do for 301, 302 and 303 after a POST
        }

        // Moved, not copied: JUCE copies an empty body with a null memcpy.
        current = std::move (nextUrl);
    }
}
} // namespace ry
