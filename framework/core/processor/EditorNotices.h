#pragma once

#include <atomic>
#include <cstdint>

/** What the processor tells an open editor. Notices come from any thread: the audio
    thread (processing switched on or off), parameter listeners on whichever thread sets
    the value (hosts deliver automation inside their process call) and the message
    thread (a state applied). Posting only sets the notice's bit, never locking,
    allocating or posting a message; the editor takes the set on its tick, on the message
    thread, and acts on each notice once however often it was posted since. */
enum class EditorNotice : std::uint32_t
{
    colourScheme = 1u << 0,    ///< "Color Scheme" changed: re-apply the scheme
    uiScale = 1u << 1,         ///< "UI Scale" changed: resize
    stateRestored = 1u << 2,   ///< a whole state was applied: the pages re-read every setting
    meterPeaksReset = 1u << 3, ///< processing was switched on or off: meters start again
    activityChanged = 1u << 4  ///< the same switch: displays show whether processing is on
};

class EditorNotices
{
public:
    /** A set of notices taken at once. */
    class Taken
    {
    public:
        explicit Taken (std::uint32_t b) noexcept : bits (b) {}
        bool contains (EditorNotice notice) const noexcept { return (bits & (std::uint32_t) notice) != 0; }
        bool isEmpty() const noexcept { return bits == 0; }

    private:
        std::uint32_t bits;
    };

    /** Any thread, the audio thread included; never blocks or allocates. */
    void post (EditorNotice notice) noexcept { pending.fetch_or ((std::uint32_t) notice, std::memory_order_release); }

    /** Everything posted since the last call, cleared. The editor's tick. */
    Taken takeAll() noexcept { return Taken (pending.exchange (0, std::memory_order_acquire)); }

private:
    static_assert (std::atomic<std::uint32_t>::is_always_lock_free);
    std::atomic<std::uint32_t> pending { 0 };
};
