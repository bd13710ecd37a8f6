#include <gtest/gtest.h>

#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "core/processor/HostedProcessor.h"

#include <atomic>
#include <thread>

namespace
{
/** A product whose own destructor notes whether the message thread is held while it
    runs: the moment the product's members (its timers, its engines) start to go. */
class DestructionProbe : public TestFilterbankProcessor
{
public:
    explicit DestructionProbe (bool& heldDuringOwnDestructor) : held (heldDuringOwnDestructor) {}
    ~DestructionProbe() override { held = juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager(); }

private:
    bool& held;
};

/** Destroys the processor on a thread of its own, as hosts do, while this (the
    message) thread keeps delivering messages. */
void destroyOnHostThread (std::unique_ptr<juce::AudioProcessor>& processor)
{
    std::atomic<bool> destroyed { false };
    std::thread host ([&] {
        processor.reset();
        destroyed = true;
    });
    pumpMessagesUntil ([&] { return destroyed.load(); });
    host.join();
}
} // namespace

TEST (HostedProcessor, HoldsTheMessageThreadFromTheFirstStepOfDestruction)
{
    ScopedTestHome home;

    struct Case
    {
        const char* name;
        bool hosted;
        bool heldInProductDestructor;
    };
    // Without the wrapper the base takes the message thread only once the product's
    // own destructor and members are gone: that is the gap the wrapper closes.
    const Case cases[] = { { "as a host gets it", true, true }, { "constructed directly", false, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bool held = ! c.heldInProductDestructor;
        std::unique_ptr<juce::AudioProcessor> processor (c.hosted ? HostedProcessor<DestructionProbe>::create (held)
                                                                  : new DestructionProbe (held));
        destroyOnHostThread (processor);
        EXPECT_EQ (held, c.heldInProductDestructor);
    }
}

TEST (HostedProcessor, DestroyedOnTheMessageThreadItselfNeedsNoLock)
{
    ScopedTestHome home;
    bool held = false;
    {
        HostedProcessor<DestructionProbe> processor (held);
    }
    // The message thread counts as holding itself; nothing waits for anything.
    EXPECT_TRUE (held);
}
