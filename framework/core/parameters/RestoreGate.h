#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** Which thread is setting a processor's parameters from a restored or loaded state, if
    any. While one is, a value set from any other thread is dropped: a host's edit queued
    before the restore and delivered in a block that runs beside it (or the host's echo of
    an edit the plug-in made before it) would otherwise land over the restored value, and
    the restore is the newer word. Hosts read every value back after a restore.

    admits: any thread, the audio thread included (one atomic load, no lock, no
    allocation). Scope: the restoring thread. */
class RestoreGate
{
public:
    /** Holds the gate for the calling thread while it lives; scopes nest. */
    class Scope
    {
    public:
        explicit Scope (RestoreGate& gateToHold) noexcept
            : gate (gateToHold), previous (gate.restoringThread.exchange (juce::Thread::getCurrentThreadId()))
        {
        }
        ~Scope() { gate.restoringThread.store (previous); }
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        RestoreGate& gate;
        juce::Thread::ThreadID previous;
    };

    /** False while another thread restores. */
    bool admits() const noexcept
    {
        const auto owner = restoringThread.load();
        return owner == nullptr || owner == juce::Thread::getCurrentThreadId();
    }

private:
    std::atomic<juce::Thread::ThreadID> restoringThread { nullptr };
    static_assert (std::atomic<juce::Thread::ThreadID>::is_always_lock_free);
};
