#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace juce
{
// JUCE's own dispatch step on Linux; the tests run without a modal loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** How long a wait for a condition goes on before it gives up: a guard against a hang,
    never the time the condition is expected to take, which on a loaded machine (test
    processes side by side while others build) can be many times the usual. */
inline constexpr int messageWaitGuardMs = 60000;

/** Delivers posted messages on the calling (message) thread until `done` returns true,
    for `ms` milliseconds at most; returns done(). Waits for something that must happen
    keep the guard; only a wait that expects nothing to arrive, or one with a fallback
    when its condition stays false, names a shorter time. That time is a floor, not the
    whole wait: on a busy machine the window can pass while the process waits for a
    processor, before a timer that was due in it has run. So, if `done` has not come
    true by then, messages go on being delivered until a probe timer started at the end
    of the window has fired twice: JUCE calls due timers in order of their due time, so
    every timer that was due within the window has run by then. The probe's period is
    the shortest JUCE has, so that short pumps between simulated events (a host's
    automation every few milliseconds) stay short. */
template <typename Predicate> inline bool pumpMessagesUntil (Predicate done, int ms = messageWaitGuardMs)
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

    probe.startTimer (1);
    // Bounded all the same, against a message thread that has stopped.
    deliverUntil ([&] { return done() || probe.calls >= 2; }, juce::Time::getMillisecondCounter() + messageWaitGuardMs);
    return done();
}

/** Delivers every message posted so far, however long the machine takes: the queue runs
    in order, so once a marker posted now has run, so has everything before it. Timers
    that have yet to fire are not waited for. */
inline bool deliverMessagesPostedSoFar()
{
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([delivered] { delivered->store (true); });
    return pumpMessagesUntil ([&] { return delivered->load(); });
}

inline void pumpMessages (int ms = 50)
{
    pumpMessagesUntil ([] { return false; }, ms);
}
