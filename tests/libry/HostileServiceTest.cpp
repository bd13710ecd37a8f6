// A hostile or broken service against the whole assistant: replies without end, replies
// that trickle, lists and objects far larger than any answer, identifiers of a megabyte
// and error pages that repeat the request. Each request must end within its deadline
// with a clear error, the process's memory must stay bounded, the message thread must
// keep answering, and releasing everything must be quick.

#include "AssistantTestHost.h"
#include "RyTestSupport.h"

#include <RyAssistantServer.h>

#include <libry/RyAssistant.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

using namespace rytest;

namespace
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RY_TEST_UNDER_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(RY_TEST_UNDER_SANITIZER)
// The sanitizers shadow every byte, and AddressSanitizer keeps up to 256 MB of freed
// memory in quarantine, which JUCE's receive buffer, reallocated on every piece that
// arrives, fills quickly.
constexpr juce::int64 memoryBoundBytes = 512 * 1024 * 1024;
#else
constexpr juce::int64 memoryBoundBytes = 64 * 1024 * 1024;
#endif

constexpr int deadlineMs = 3000;
// A hostile reply never ends by itself (a trickle goes on for as long as it is read), so
// a request without a deadline would run past any bound; a second deadline's worth of
// room leaves a machine several times over its processors room to end it.
constexpr double mostTimeToTheError = 2.0 * deadlineMs;
constexpr double messageThreadGapBoundMs = 100.0;
// Releasing waits at most for the requests it cancels to stop; a release that hangs is
// what this bound is for, not one that is slow on a busy machine.
constexpr double releaseHangBoundMs = 30000.0;

/** The process's resident memory, in bytes, from /proc/self/status. */
juce::int64 residentBytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stoll (line.substr (6)) * 1024;

    return 0;
}

/** Samples the resident memory every 5 ms on a thread of its own and keeps its peak. */
class ResidentPeak
{
public:
    ResidentPeak() : start (residentBytes()), peak (start)
    {
        sampler = std::thread ([this] {
            while (! stop.load())
            {
                const auto now = residentBytes();
                if (now > peak.load())
                    peak = now;
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        });
    }

    ~ResidentPeak()
    {
        stop = true;
        sampler.join();
    }

    juce::int64 growth() const { return peak.load() - start; }

private:
    const juce::int64 start;
    std::atomic<juce::int64> peak;
    std::atomic<bool> stop { false };
    std::thread sampler;
};

/** Time a thread of this process has spent ready to run but waiting for a processor,
    in ms (the second field of its schedstat): the machine's load, not its own. */
double waitingForProcessorMs (pid_t thread)
{
    std::ifstream stat ("/proc/self/task/" + std::to_string (thread) + "/schedstat");
    unsigned long long runNs = 0, waitNs = 0;
    stat >> runNs >> waitNs;
    return static_cast<double> (waitNs) / 1.0e6;
}

/** Asks the message thread every 10 ms, from a thread of its own, and keeps the longest
    time it took to answer, less the time the message thread only waited for a
    processor: what the thread was kept from answering by work or waits of its own. On
    a machine shared with other builds the raw time mostly measures their load.

    A gap is measured by the answer itself, on the message thread: only then is the
    thread's wait for a processor all counted (the kernel adds a wait to the thread's
    figures when the wait ends, as the thread gets a processor). A question is never
    judged while it is still open, since an open question's age includes the wait the
    kernel has not added yet; one that is not answered within seconds counts with its
    age, so a message thread that never answers again still shows. */
class MessageThreadGap
{
public:
    MessageThreadGap() : shared (std::make_shared<Shared>())
    {
        onMessageThread ([this] { shared->messageThread = static_cast<pid_t> (::syscall (SYS_gettid)); });
        prober = std::thread ([this] {
            while (! stop.load())
            {
                auto answered = std::make_shared<juce::WaitableEvent>();
                const auto waitingBefore = waitingForProcessorMs (shared->messageThread);
                const auto asked = juce::Time::getMillisecondCounterHiRes();

                // The answer holds what it uses: a question that is given up on may
                // still be answered after this object has gone.
                juce::MessageManager::callAsync ([state = shared, answered, asked, waitingBefore] {
                    const auto took = juce::Time::getMillisecondCounterHiRes() - asked;
                    state->keepLongest (took - (waitingForProcessorMs (state->messageThread) - waitingBefore));
                    answered->signal();
                });

                if (! answered->wait (unansweredAfterMs))
                {
                    shared->keepLongest (juce::Time::getMillisecondCounterHiRes() - asked);
                    return;
                }

                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        });
    }

    ~MessageThreadGap() { finishMs(); }

    /** Stops asking, waits for the question still open (if any) and returns the longest
        time the message thread took to answer, in ms. */
    double finishMs()
    {
        stop = true;

        if (prober.joinable())
            prober.join();

        return shared->longest.load();
    }

private:
    static constexpr int unansweredAfterMs = 10000;

    struct Shared
    {
        pid_t messageThread = 0;
        std::atomic<double> longest { 0.0 };

        void keepLongest (double gapMs)
        {
            auto known = longest.load();

            while (gapMs > known && ! longest.compare_exchange_weak (known, gapMs))
            {
            }
        }
    };

    const std::shared_ptr<Shared> shared;
    std::atomic<bool> stop { false };
    std::thread prober;
};

enum class Call
{
    getMe,
    listConversations
};

struct HostileCase
{
    const char* name;
    const char* path;     // where the stand-in behaves so
    const char* response; // the stand-in's scripted response
    Call call;
    const char* expectedError; // part of the user's message
};

const HostileCase hostileCases[] = {
    { "a reply without end, sent fast", "/account/me", R"({"mode":"endless"})", Call::getMe, "larger than 4096 KB" },
    { "a reply trickling in at 200 bytes/s", "/account/me", R"({"mode":"trickle","bytes":20,"interval":0.1})", Call::getMe,
      "no response within 3 s" },
    { "a list of 100,000 conversations", "/assistant/products/fvd8/conversations",
      R"({"mode":"generate","kind":"conversations","count":100000})", Call::listConversations, "more than 200000 values" },
    { "an object of 200,000 members", "/account/me", R"({"mode":"generate","kind":"members","count":200000})", Call::getMe,
      "an object with more than 1000 members" },
    { "a round id of 1 MB", "/assistant/products/fvd8/conversations",
      R"({"mode":"generate","kind":"longRoundId","bytes":1048576})", Call::listConversations, "Could not decode object" },
    { "an error page that repeats the request", "/account/me", R"({"mode":"echo","status":400})", Call::getMe,
      "HTTP 400 with no details from the server" },
};

const char* const schemaText = R"({"type": "object", "properties": {"truepeak": {"type": "number"}}})";
const char* const defaultsText = R"({"truepeak": -1.0})";
} // namespace

struct HostileService : ApiFixture
{
    TestHost host;

    /** Sends the case's call through the API object and waits for its outcome. */
    std::shared_ptr<CallResult> send (Call call)
    {
        auto result = std::make_shared<CallResult>();
        onMessageThread ([&] {
            if (call == Call::getMe)
                api->getMe ([result] (std::shared_ptr<ry::User>) { result->markSuccess(); }, result->onError());
            else
                api->listConversations (
                    "fvd8", "digest", {}, 20,
                    [result] (std::vector<std::shared_ptr<ry::Conversation>>, juce::String) { result->markSuccess(); },
                    result->onError());
        });
        result->wait (deadlineMs + 10000);
        return result;
    }
};

TEST_F (HostileService, EveryRequestEndsInTimeWithBoundedMemoryAndTheMessageThreadKeepsAnswering)
{
    for (auto& hostile : hostileCases)
    {
        SCOPED_TRACE (hostile.name);
        const auto response = juce::JSON::parse (hostile.response);
        // One for the assistant's own request when it starts, one for the test's.
        service.script (hostile.path, juce::var (juce::Array<juce::var> { response, response }));

        requestTimeoutMs = deadlineMs;
        createApi();
        host.setSettingsText (defaultsText);

        MessageThreadGap gap;
        ResidentPeak memory;
        auto* server = CreateAssistantServer (api.get(), "fvd8", "", schemaText, "You set up a limiter.", defaultsText,
                                              TestHost::freeText, &host);
        ASSERT_NE (server, nullptr);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto result = send (hostile.call);
        const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;

        EXPECT_FALSE (result->succeeded);
        EXPECT_TRUE (result->message.contains (hostile.expectedError)) << result->message;
        EXPECT_FALSE (result->message.contains (tokens["access_token"].toString())) << result->message;
        EXPECT_LT (elapsedMs, mostTimeToTheError);

        // The assistant's own request of the same kind ends too, within the memory
        // watched: every request the pool took has ended.
        waitForRequestsSoFar (*api);
        EXPECT_LT (memory.growth(), memoryBoundBytes) << memory.growth() / 1024 << " KB";
        const auto gapMs = gap.finishMs();
        EXPECT_LT (gapMs, messageThreadGapBoundMs);

        const auto releaseStart = juce::Time::getMillisecondCounterHiRes();
        ReleaseAssistantServer (server);
        auto last = std::move (api);
        last->release();
        last.reset();
        const auto releaseMs = juce::Time::getMillisecondCounterHiRes() - releaseStart;
        EXPECT_LT (releaseMs, releaseHangBoundMs);

        std::printf ("[ figures  ] %s: %.0f ms to the error, memory +%lld KB, message thread gap %.0f ms, release %.0f ms\n",
                     hostile.name, elapsedMs, static_cast<long long> (memory.growth() / 1024), gapMs, releaseMs);
        EXPECT_TRUE (juce::MessageManager::getInstanceWithoutCreating() != nullptr);
    }
}

TEST_F (HostileService, HostThreadsReportingWithoutPauseNeverStarveTheMessageThread)
{
    createApi (false);
    host.setSettingsText (defaultsText);
    auto* server = CreateAssistantServer (api.get(), "fvd8", "", schemaText, "You set up a limiter.", defaultsText,
                                          TestHost::freeText, &host);
    ASSERT_NE (server, nullptr);

    auto& engine = *dynamic_cast<ry::RyAssistantServer*> (server);
    MessageThreadGap gap;
    std::atomic<bool> stop { false };
    std::vector<std::thread> reporters;

    for (int t = 0; t < 8; ++t)
        reporters.emplace_back ([&, t] {
            // Without pause while the ring has room, so that it never runs empty; a full
            // ring only keeps eight busy threads from crowding the message thread off a
            // loaded machine's cores.
            for (int n = 0; ! stop.load(); ++n)
            {
                server->settingsChanged (("thread " + juce::String (t) + " moved knob " + juce::String (n % 64)).toRawUTF8());

                if (engine.numUnreadSettingsChanges() >= static_cast<std::uint64_t> (ry::SettingsRing::numSlots))
                    std::this_thread::sleep_for (std::chrono::microseconds (50));
            }
        });

    juce::Thread::sleep (2000);
    // Taken while the reporters still run: the last question is asked, and answered,
    // during the flood.
    const auto longestWhileFlooded = gap.finishMs();
    stop = true;

    for (auto& reporter : reporters)
        reporter.join();

    // Whatever was queued is still taken: the ring empties once the reporters stop.
    EXPECT_TRUE (eventually ([&] { return engine.numUnreadSettingsChanges() == 0; }, 5000));
    std::printf ("[ figures  ] eight reporting threads: message thread gap %.0f ms\n", longestWhileFlooded);
    EXPECT_LT (longestWhileFlooded, messageThreadGapBoundMs);

    ReleaseAssistantServer (server);
}

TEST_F (HostileService, ReleasingWhileAReplyTricklesInCancelsItInsteadOfWaitingForItsDeadline)
{
    // A deadline the test never reaches: the trickle, which goes on for as long as it is
    // read, ends before it only if releasing cancels it.
    service.script ("/account/me",
                    juce::var (juce::Array<juce::var> { juce::JSON::parse (R"({"mode":"trickle","bytes":20,"interval":0.1})") }));
    requestTimeoutMs = 120000;
    createApi();

    auto result = std::make_shared<CallResult>();
    onMessageThread ([&] { api->getMe ([result] (std::shared_ptr<ry::User>) { result->markSuccess(); }, result->onError()); });
    ASSERT_TRUE (eventually ([&] { return requestsTo ("/account/me").size() == 1; }, 20000));

    const auto releaseStart = juce::Time::getMillisecondCounterHiRes();
    auto last = std::move (api);
    last->release();
    last.reset();
    const auto releaseMs = juce::Time::getMillisecondCounterHiRes() - releaseStart;

    // Waiting for the request instead takes its whole deadline, four times this bound.
    EXPECT_LT (releaseMs, releaseHangBoundMs);
    EXPECT_FALSE (result->succeeded);
    std::printf ("[ figures  ] release with a reply trickling in: %.0f ms\n", releaseMs);
}
