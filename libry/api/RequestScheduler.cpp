#include "RequestScheduler.h"

#include "WebAddress.h"

namespace ry
{
namespace
{
// The scheduler whose job the current thread is running, so that shutdown can tell
// that it was called from inside the pool.
thread_local const RequestScheduler* schedulerOfThisThread = nullptr;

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

class RequestScheduler::RequestJob : public juce::ThreadPoolJob, public RequestContext
{
public:
    RequestJob (RequestScheduler& o, std::function<void (RequestContext&)> b)
        : juce::ThreadPoolJob ("ry::RequestJob"), owner (&o), body (std::move (b))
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

        const juce::ScopedLock sl (owner->jobsLock);
        auto& list = owner->jobs;
        list.erase (std::remove (list.begin(), list.end(), this), list.end());

        if (list.empty())
            owner->allJobsGone.signal();
    }

    JobStatus runJob() override
    {
        juce::Thread::setCurrentThreadName ("ry::RequestScheduler");
        schedulerOfThisThread = owner;
        body (*this);
        schedulerOfThisThread = nullptr;

        const juce::ScopedLock sl (streamLock);
        stream.reset();
        return jobHasFinished;
    }

    juce::WebInputStream* open (const juce::URL& url, const juce::URL::InputStreamOptions& options) override
    {
        if (isCancelled())
            return nullptr;

        auto* s = openFollowingSameOrigin (url, options, stream, streamLock, [this] { return isCancelled(); });
        return isCancelled() ? nullptr : s;
    }

    bool isCancelled() const override { return shouldExit() || owner->shuttingDown.load(); }

    int getRequestTimeoutMs() const override { return owner->requestTimeoutMs; }

    void cancelStream()
    {
        const juce::ScopedLock sl (streamLock);

        if (stream != nullptr)
            stream->cancel();
    }

private:
    RequestScheduler* owner;
    juce::CriticalSection streamLock;
    std::unique_ptr<juce::WebInputStream> stream;
    std::function<void (RequestContext&)> body;
};

RequestScheduler::RequestScheduler (int timeoutMs) : requestTimeoutMs (timeoutMs), pool (std::make_unique<juce::ThreadPool> (6))
{
}

RequestScheduler::~RequestScheduler()
{
    shutdown (10000);

    if (pool != nullptr && ! isOnPoolThread())
        pool.reset();
    else
        (void) pool.release(); // destroying it here would wait for this very thread
}

bool RequestScheduler::isOnPoolThread() const
{
    return schedulerOfThisThread == this;
}

bool RequestScheduler::post (std::function<void (RequestContext&)> body)
{
    auto job = std::make_unique<RequestJob> (*this, std::move (body));

    // Checked and queued under the jobs lock, which shutdown takes to begin: a job is
    // either refused or in the list that shutdown cancels and waits for.
    const juce::ScopedLock sl (jobsLock);

    if (shuttingDown.load() || pool == nullptr)
        return false;

    jobs.push_back (job.get());
    allJobsGone.reset();
    pool->addJob (job.release(), true);
    return true;
}

void RequestScheduler::shutdown (int timeoutMs)
{
    {
        const juce::ScopedLock sl (jobsLock);
        shuttingDown = true;

        if (pool == nullptr || isOnPoolThread())
            return;

        for (auto* job : jobs)
            job->cancelStream();
    }

    const auto start = juce::Time::getMillisecondCounter();
    pool->removeAllJobs (true, timeoutMs);

    // The pool counts a job as done once it has returned, before deleting it: wait
    // until every job and what its body held are gone too.
    for (;;)
    {
        {
            const juce::ScopedLock sl (jobsLock);

            if (jobs.empty())
                return;
        }

        const auto elapsed = (int) (juce::Time::getMillisecondCounter() - start);

        if (elapsed >= timeoutMs)
            return;

        allJobsGone.wait (juce::jmin (20, timeoutMs - elapsed));
    }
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

            if (options.getConnectionTimeoutMs() != 0)
                s->withConnectionTimeout (options.getConnectionTimeoutMs());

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
