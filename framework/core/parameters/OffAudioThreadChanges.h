#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

/** The parameters whose values changed on some thread other than the audio thread since
    the last block, to be announced again from the audio thread.

    JUCE 7.0.5's LV2 wrapper hears of a change through one flag it shares between threads:
    while its audio thread applies a value the host sent, it drops every change it hears,
    on whichever thread it was made. A value the plug-in moved on its message thread at
    that moment (a band centre pushed along, a band-gain view, a restore on the host's
    thread) would never reach the host, which keeps its old copy for good. The same change
    announced again from the audio thread, where the wrapper applies no host value at the
    time, always reaches it.

    noteChange: any thread, the audio thread included (atomics only, no lock, no
    allocation). announceNoted: the audio thread. prepare: before the first block. */
class OffAudioThreadChanges
{
public:
    /** Keeps track of that many parameters from now on; none before. */
    void prepare (int numParameters)
    {
        noted = std::make_unique<std::atomic<bool>[]> ((size_t) numParameters);
        for (int i = 0; i < numParameters; ++i)
            noted[(size_t) i].store (false, std::memory_order_relaxed);
        size = numParameters;
    }

    /** Notes the parameter at index unless the caller ran the last block (the host's own
        values arrive there, and the wrapper has them already); true when it was noted. */
    bool noteChange (int index) noexcept
    {
        if (! juce::isPositiveAndBelow (index, size) || isTheAudioThread())
            return false;
        noted[(size_t) index].store (true, std::memory_order_release);
        anyNoted.store (true, std::memory_order_release);
        return true;
    }

    /** True on the thread that ran the last block. */
    bool isTheAudioThread() const noexcept { return juce::Thread::getCurrentThreadId() == audioThread.load(); }

    /** The calling thread is the audio thread from now on; calls announce (index) once
        for each parameter noted since the last call. */
    template <typename Announce> void announceNoted (Announce&& announce) noexcept
    {
        audioThread.store (juce::Thread::getCurrentThreadId());
        if (! anyNoted.exchange (false, std::memory_order_acq_rel))
            return;
        for (int i = 0; i < size; ++i)
            if (noted[(size_t) i].exchange (false, std::memory_order_acq_rel))
                announce (i);
    }

private:
    std::unique_ptr<std::atomic<bool>[]> noted;
    int size = 0;
    std::atomic<bool> anyNoted { false };
    std::atomic<juce::Thread::ThreadID> audioThread { nullptr };
    static_assert (std::atomic<juce::Thread::ThreadID>::is_always_lock_free);
};
