#pragma once

#include <atomic>
#include <cstdint>

/** What the processor's own parameters ask of an open editor: parameter listeners run on
    whichever thread sets the value, the audio thread included (hosts deliver automation
    inside their process call), so a change only sets its bit here, never locking,
    allocating or posting; the editor takes the set on its tick, on the message thread. */
enum class EditorEcho : std::uint32_t
{
    colourScheme = 1u << 0,
    uiScale = 1u << 1
};

class EditorEchoes
{
public:
    class Taken
    {
    public:
        explicit Taken (std::uint32_t b) noexcept : bits (b) {}
        bool contains (EditorEcho echo) const noexcept { return (bits & (std::uint32_t) echo) != 0; }
        bool isEmpty() const noexcept { return bits == 0; }

    private:
        std::uint32_t bits;
    };

    /** Any thread; never blocks. */
    void post (EditorEcho echo) noexcept { pending.fetch_or ((std::uint32_t) echo, std::memory_order_release); }

    /** Everything posted since the last call, cleared. The editor's tick. */
    Taken takeAll() noexcept { return Taken (pending.exchange (0, std::memory_order_acquire)); }

private:
    static_assert (std::atomic<std::uint32_t>::is_always_lock_free);
    std::atomic<std::uint32_t> pending { 0 };
};
