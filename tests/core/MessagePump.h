#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own dispatch step on Linux; the tests run without a modal loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Delivers posted messages on the calling (message) thread for about `ms` milliseconds,
    or until `done` returns true. */
template <typename Predicate> inline bool pumpMessagesUntil (Predicate done, int ms = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    while (juce::Time::getMillisecondCounter() < end)
    {
        if (done())
            return true;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return done();
}

inline void pumpMessages (int ms = 50)
{
    pumpMessagesUntil ([] { return false; }, ms);
}
