#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

/** Keeps JUCE's message manager of this library alive while any API object lives.

    libry carries its own hidden copy of JUCE, so a JUCE host's message thread is not
    reachable from here. When no message manager of this copy exists yet, the first
    instance starts a message thread of its own that runs the dispatch loop; the last
    instance stops it and deletes JUCE's shut-down objects and the message manager on
    that thread. Shared through juce::SharedResourcePointer only. */
class RAIIJuceGUI
{
public:
    RAIIJuceGUI();
    ~RAIIJuceGUI();

    /** Instances in existence in this process. */
    static std::atomic<int> liveCount;

    /** Runs `fn` on the message thread: at once when already there or when no message
        manager exists, else posted, waiting up to `timeoutMs` for it to finish. Returns
        false when it was posted but had not finished within the wait (it still runs). */
    static bool callOnMessageThreadAndWait (std::function<void()> fn, int timeoutMs);

    JUCE_DECLARE_NON_COPYABLE (RAIIJuceGUI)
};
