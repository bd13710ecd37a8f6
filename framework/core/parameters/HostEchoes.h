#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

/** The reports a host may hand back after a restore has replaced what they said.

    A VST3 host hears of a change the plug-in made on its message thread (a timer's
    write, an edit in the editor) at once, and JUCE's host keeps the value to hand to the
    plug-in's controller on its next flush. When such a report lands while the host
    begins a restore, after the flush the restore starts with, the restore replaces the
    value and the host's next flush (its timer, or the first save after the restore)
    hands the older report back through the controller. With audio stopped the
    controller sets it on the processor, over the restored value.

    So a restore made on a host's thread notes, for every parameter whose last report
    differs from the value it restored, that report as an echo it may still meet. A set
    of exactly that value, on the restoring thread, before the next block, is dropped
    once; any other value on that thread ends the wait. Sets on other threads (blocks,
    the plug-in's own message thread) never meet it, and a set of the value a parameter
    already has changes nothing. A host that sets exactly a value the plug-in itself
    last reported, on its own thread, between a restore and the next block, loses that
    one set.

    noteReport, isEchoOfAnOlderReport, expire: any thread, the audio thread included
    (atomics only, no lock, no allocation). prepare: before the first report. */
class HostEchoes
{
public:
    void prepare (int numParameters)
    {
        reported = std::make_unique<std::atomic<float>[]> ((size_t) numParameters);
        expected = std::make_unique<std::atomic<float>[]> ((size_t) numParameters);
        for (int i = 0; i < numParameters; ++i)
        {
            reported[(size_t) i].store (none, std::memory_order_relaxed);
            expected[(size_t) i].store (none, std::memory_order_relaxed);
        }
        size = numParameters;
    }

    /** The plug-in reported the parameter at index with this normalised value on its
        message thread. */
    void noteReport (int index, float normalisedValue) noexcept
    {
        if (juce::isPositiveAndBelow (index, size))
            reported[(size_t) index].store (normalisedValue, std::memory_order_relaxed);
    }

    /** The calling thread has just restored every value; valueAt (index) gives the
        normalised value each parameter holds now. The reports made before are
        forgotten; on a host's thread (not the plug-in's message thread, where the
        reports were made and no host hands anything back) those the restore replaced
        are awaited as echoes on this thread. */
    template <typename ValueAt> void restored (bool onAHostThread, ValueAt&& valueAt) noexcept
    {
        bool any = false;
        for (int i = 0; i < size; ++i)
        {
            const auto report = reported[(size_t) i].exchange (none, std::memory_order_relaxed);
            const bool replaced = onAHostThread && ! std::isnan (report) && report != valueAt (i);
            expected[(size_t) i].store (replaced ? report : none, std::memory_order_relaxed);
            any = any || replaced;
        }
        echoThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
        armed.store (any, std::memory_order_release);
    }

    /** Whether a set of newValue on the parameter at index, which holds currentValue, is
        the echo of a report a restore replaced (then it is dropped, once). */
    bool isEchoOfAnOlderReport (int index, float newValue, float currentValue) noexcept
    {
        if (! armed.load (std::memory_order_acquire) || ! juce::isPositiveAndBelow (index, size) || newValue == currentValue
            || echoThread.load (std::memory_order_relaxed) != juce::Thread::getCurrentThreadId())
            return false;
        const auto echo = expected[(size_t) index].exchange (none, std::memory_order_relaxed);
        return newValue == echo;
    }

    /** A block has run: whatever the host held back from before the restore has reached
        the plug-in, or never will. */
    void expire() noexcept
    {
        if (! armed.exchange (false, std::memory_order_acq_rel))
            return;
        for (int i = 0; i < size; ++i)
            expected[(size_t) i].store (none, std::memory_order_relaxed);
    }

private:
    static constexpr float none = std::numeric_limits<float>::quiet_NaN();

    std::unique_ptr<std::atomic<float>[]> reported, expected;
    int size = 0;
    std::atomic<bool> armed { false };
    std::atomic<juce::Thread::ThreadID> echoThread { nullptr };
};
