#include "RyTestSupport.h"

#include <RequestScheduler.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace ry;

TEST (RequestScheduler, RefusesWorkAfterShutdownWithoutRunningIt)
{
    std::atomic<bool> ran { false };
    {
        RequestScheduler scheduler;
        scheduler.shutdown (1000);
        EXPECT_FALSE (scheduler.post ([&] (RequestScheduler::RequestContext&) { ran = true; }));
    }
    // The pool's threads are joined: a job it had taken would have run by now.
    EXPECT_FALSE (ran.load());
}

TEST (RequestScheduler, ShutdownCancelsRunningRequestsAndDropsQueuedOnes)
{
    rytest::StandIn service;
    ASSERT_TRUE (service.isRunning());
    juce::Array<juce::var> hangs;

    for (int i = 0; i < 8; ++i)
        hangs.add (rytest::makeObject ({ { "mode", "hang" }, { "seconds", 60 } }));

    service.script ("/slow", hangs);

    RequestScheduler scheduler;
    std::atomic<int> started { 0 }, finished { 0 }, sawCancellation { 0 };
    const auto address = service.base() + "/slow";

    for (int i = 0; i < 8; ++i)
    {
        ASSERT_TRUE (scheduler.post ([&, address] (RequestScheduler::RequestContext& context) {
            ++started;
            auto* stream = context.open (
                juce::URL (address),
                juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress).withConnectionTimeoutMs (45000));

            if (stream == nullptr || context.isCancelled())
                ++sawCancellation;

            ++finished;
        }));
    }

    ASSERT_TRUE (rytest::eventually ([&] { return started.load() == 6; }, 10000));
    juce::Thread::sleep (300);
    EXPECT_EQ (started.load(), 6) << "only six requests run at once";

    scheduler.shutdown (10000);
    EXPECT_EQ (finished.load(), 6);
    EXPECT_EQ (sawCancellation.load(), 6);
    EXPECT_EQ (started.load(), 6) << "queued requests never run";
    EXPECT_FALSE (scheduler.post ([] (RequestScheduler::RequestContext&) {}));
}

TEST (RequestScheduler, ShutdownFromInsideAJobReturnsAtOnce)
{
    auto scheduler = std::make_shared<RequestScheduler>();
    juce::WaitableEvent done;
    std::atomic<bool> openedAfterwards { true };

    scheduler->post ([&] (RequestScheduler::RequestContext& context) {
        scheduler->shutdown (10000);
        openedAfterwards = context.open (juce::URL ("http://127.0.0.1:9/"),
                                         juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress))
                           != nullptr;
        done.signal();
    });

    ASSERT_TRUE (done.wait (10000));
    EXPECT_FALSE (openedAfterwards.load()) << "nothing connects once shutting down";
    EXPECT_TRUE (scheduler->isShuttingDown());
}

TEST (RequestScheduler, ReleasedFromInsideItsOwnJobEndsWithoutJoiningThatThread)
{
    // A job's body may hold the last reference to the scheduler: its destructor then
    // runs on a pool thread, which it must neither join nor leave touching freed memory.
    auto scheduler = std::make_shared<RequestScheduler>();
    juce::WaitableEvent mayRelease, released;
    std::atomic<bool> otherJobEnded { false };

    ASSERT_TRUE (scheduler->post ([&otherJobEnded] (RequestScheduler::RequestContext& context) {
        while (! context.isCancelled())
            juce::Thread::sleep (1);

        otherJobEnded = true;
    }));

    ASSERT_TRUE (scheduler->post ([&, last = scheduler] (RequestScheduler::RequestContext&) mutable {
        mayRelease.wait (10000);
        last.reset();
        released.signal();
    }));

    scheduler.reset();
    mayRelease.signal();
    ASSERT_TRUE (released.wait (10000));
    EXPECT_TRUE (otherJobEnded.load()) << "the other threads were joined";
    juce::Thread::sleep (100); // the detached thread finishes its job and ends
}

TEST (RequestScheduler, ShutdownReturnsOnlyOnceTheJobsAndWhatTheyHeldAreGone)
{
    // What a job's body holds (a callback's shared state) may be released only on
    // the job's own thread once the pool has counted the job done: shutdown must
    // not return before that, or its caller tears down what the release still uses.
    struct SlowToRelease
    {
        explicit SlowToRelease (std::atomic<int>& r) : released (r) {}
        ~SlowToRelease()
        {
            juce::Thread::sleep (200);
            ++released;
        }
        std::atomic<int>& released;
    };

    std::atomic<int> started { 0 }, released { 0 };
    RequestScheduler scheduler;

    for (int i = 0; i < 3; ++i)
    {
        auto held = std::make_shared<SlowToRelease> (released);
        ASSERT_TRUE (scheduler.post ([&started, held] (RequestScheduler::RequestContext& context) {
            ++started;

            while (! context.isCancelled())
                juce::Thread::sleep (1);
        }));
    }

    ASSERT_TRUE (rytest::eventually ([&] { return started.load() == 3; }, 10000));
    scheduler.shutdown (10000);
    EXPECT_EQ (released.load(), 3);
}

TEST (RequestScheduler, WorkPostedDuringShutdownIsRefusedOrWaitedFor)
{
    // Posting from other threads while the scheduler shuts down: every job that was
    // taken has ended by the time shutdown returns, and nothing runs afterwards.
    for (int round = 0; round < 20; ++round)
    {
        std::atomic<int> accepted { 0 }, ended { 0 };
        auto owned = std::make_unique<RequestScheduler>();
        auto& scheduler = *owned;
        std::atomic<bool> stop { false };
        std::vector<std::thread> posters;

        for (int t = 0; t < 3; ++t)
            posters.emplace_back ([&] {
                // A refused post means the shutdown has begun: a caller stops there. Posters
                // that went on spinning for the lock starved the shutdown's own clean-up
                // of it, which on a busy machine took minutes.
                while (! stop.load())
                {
                    if (! scheduler.post ([&ended] (RequestScheduler::RequestContext&) { ++ended; }))
                        break;
                    ++accepted;
                }
            });

        juce::Thread::sleep (2);
        scheduler.shutdown (10000);
        const auto endedAtShutdown = ended.load();
        stop = true;

        for (auto& p : posters)
            p.join();

        // Its threads joined, the pool can run nothing more: whatever ended after the
        // shutdown returned has ended by now.
        owned.reset();
        EXPECT_EQ (ended.load(), endedAtShutdown) << "a job ran after shutdown returned";
        EXPECT_LE (ended.load(), accepted.load());
    }
}
