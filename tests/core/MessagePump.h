#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own dispatch step on Linux; the tests run without a modal loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Delivers posted messages on the calling (message) thread for about `ms` milliseconds,
    or until `done` returns true. The time is a floor, not the whole wait: on a busy
    machine the window can pass while the process waits for a processor, before a timer
    that was due in it has run. So, if `done` has not come true by then, messages go on
    being delivered until a probe timer started at the end of the window has fired
    twice: JUCE calls due timers in order of their due time, so every timer that was due
    within the window, and whatever its first call set off through the next tick, has
    run by then. */
template <typename Predicate> inline bool pumpMessagesUntil (Predicate done, int ms = 5000)
{
    const auto deliverUntil = [] (auto finished, juce::uint32 end) {
        while (juce::Time::getMillisecondCounter() < end)
        {
            if (finished())
                return true;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return finished();
    };

    if (deliverUntil (done, juce::Time::getMillisecondCounter() + (juce::uint32) ms))
        return true;

    struct Probe final : juce::Timer
    {
        int calls = 0;
        void timerCallback() override { ++calls; }
    } probe;

    probe.startTimer (10);
    // Bounded all the same, against a message thread that has stopped.
    deliverUntil ([&] { return done() || probe.calls >= 2; }, juce::Time::getMillisecondCounter() + 60000);
    return done();
}

inline void pumpMessages (int ms = 50)
{
    pumpMessagesUntil ([] { return false; }, ms);
}
