#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** Something seen on any thread, acted on on the message thread. Parameter listeners
    run on whichever thread sets the value, the audio thread included (hosts deliver
    automation inside their process call), where nothing may lock, allocate or post:
    raise() only sets an atomic flag, and a timer on the message thread takes it every
    intervalMs and calls the action once, however often it was raised since. */
class MessageThreadFlag : private juce::Timer
{
public:
    static constexpr int intervalMs = 20;

    /** Starts watching. Message thread. */
    explicit MessageThreadFlag (std::function<void()> actionToRun) : action (std::move (actionToRun)) { startTimer (intervalMs); }
    /** No action runs after it returns. Message thread. */
    ~MessageThreadFlag() override { stopTimer(); }

    /** Any thread; never blocks. */
    void raise() noexcept { raised.store (true, std::memory_order_release); }

    /** Runs the action now if the flag was raised. Message thread. */
    void runIfRaised()
    {
        if (raised.exchange (false, std::memory_order_acquire))
            action();
    }

private:
    void timerCallback() override { runIfRaised(); }

    static_assert (std::atomic<bool>::is_always_lock_free);
    std::function<void()> action;
    std::atomic<bool> raised { false };

    JUCE_DECLARE_NON_COPYABLE (MessageThreadFlag)
};
