#include "RyTestSupport.h"

#include <RequestScheduler.h>

using namespace ry;

TEST (RequestScheduler, RefusesWorkAfterShutdownWithoutRunningIt)
{
    RequestScheduler scheduler;
    scheduler.shutdown (1000);
    std::atomic<bool> ran { false };
    EXPECT_FALSE (scheduler.post ([&] (RequestScheduler::RequestContext&) { ran = true; }));
    juce::Thread::sleep (50);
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
        ASSERT_TRUE (scheduler.post ([&, address] (RequestScheduler::RequestContext& context)
        {
            ++started;
            auto* stream = context.open (juce::URL (address), juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                                  .withConnectionTimeoutMs (45000));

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

    scheduler->post ([&] (RequestScheduler::RequestContext& context)
    {
        scheduler->shutdown (10000);
        openedAfterwards = context.open (juce::URL ("http://127.0.0.1:9/"), juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)) != nullptr;
        done.signal();
    });

    ASSERT_TRUE (done.wait (10000));
    EXPECT_FALSE (openedAfterwards.load()) << "nothing connects once shutting down";
    EXPECT_TRUE (scheduler->isShuttingDown());
}
