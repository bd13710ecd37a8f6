#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace ry
{
/** A fixed queue of short texts from any number of writer threads to one reader.

    256 slots of 128 bytes (a text of at most 127 bytes and its terminating zero) and a
    ready flag each. A writer claims the next slot with a compare-and-swap on the write
    counter, copies its text in and then publishes the slot's ready flag with release
    ordering. The reader takes slots in counter order while their flags are set
    (acquire), clears each flag and only then advances the read counter (release), so a
    writer that sees the new read counter (acquire) may reuse the slot safely. A claimed
    but unfinished slot stops the reader; it is taken on a later drain.

    push never locks, allocates or waits. */
class SettingsRing
{
public:
    static constexpr int numSlots = 256;
    static constexpr int slotBytes = 128;

    SettingsRing();

    /** Queues a copy of `text`. False (nothing queued) for null, for a text longer than
        127 bytes and while 256 texts are unread. Any thread. */
    bool push (const char* text) noexcept;

    /** Hands finished texts, oldest first, to `take`, at most `maxTexts` of them, and
        frees their slots. Returns how many were taken. Writers that keep refilling the
        ring can keep an unbounded drain going forever; with a bound, the rest waits for
        the next drain. One reader thread at a time. */
    int drain (const std::function<void (const char*)>& take, int maxTexts = numSlots);

    /** Texts claimed but not yet drained. Any thread; a snapshot only. */
    std::uint64_t numUnread() const noexcept;

private:
    struct Slot
    {
        char text[slotBytes];
        std::atomic<std::uint8_t> ready { 0 };
    };

    std::array<Slot, numSlots> slots;
    std::atomic<std::uint64_t> writeIndex { 0 };
    std::atomic<std::uint64_t> readIndex { 0 };
};
} // namespace ry
