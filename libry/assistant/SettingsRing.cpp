/*
 * Passes texts through a ring whose two counters only grow; a slot is found by the counter modulo
 * 256, so counter 300 uses slot 44. Writers compete for counter values in push, and drain copies
 * each text out before giving its slot back, so the callback works on a private copy.
 */
#include "SettingsRing.h"

#include <cstring>

namespace ry
{
SettingsRing::SettingsRing()
{
    for (auto& slot : slots)
        slot.text[0] = 0;
}

bool SettingsRing::push (const char* text) noexcept
{
    if (text == nullptr)
        return false;

    // Reads at most 128 bytes; a result of 128 means no terminating zero was found, so 127 is the
    // longest length accepted.
    const auto length = ::strnlen (text, slotBytes);

    if (length >= static_cast<size_t> (slotBytes))
        return false;

    auto w = writeIndex.load (std::memory_order_relaxed);

    // The acquire read of the reader's counter orders our copy after the reader's last
    // use of the slot we are about to claim.
    while (w - readIndex.load (std::memory_order_acquire) < static_cast<std::uint64_t> (numSlots))
    {
        // A failed exchange reloads w, so the loop tests for room again before the next attempt.
        if (writeIndex.compare_exchange_weak (w, w + 1, std::memory_order_relaxed, std::memory_order_relaxed))
        {
            auto& slot = slots[static_cast<size_t> (w % numSlots)];
            std::memcpy (slot.text, text, length + 1);
            slot.ready.store (1, std::memory_order_release);
            return true;
        }
    }

    return false;
}

int SettingsRing::drain (const std::function<void (const char*)>& take, int maxTexts)
{
    int taken = 0;
    auto r = readIndex.load (std::memory_order_relaxed);
    char text[slotBytes];

    while (taken < maxTexts && r != writeIndex.load (std::memory_order_relaxed))
    {
        auto& slot = slots[static_cast<size_t> (r % numSlots)];

        if (slot.ready.load (std::memory_order_acquire) == 0)
            break;

        std::memcpy (text, slot.text, slotBytes);
        text[slotBytes - 1] = 0;
        slot.ready.store (0, std::memory_order_relaxed);
        readIndex.store (++r, std::memory_order_release);
        ++taken;
        take (text);
    }

    return taken;
}

std::uint64_t SettingsRing::numUnread() const noexcept
{
    const auto r = readIndex.load (std::memory_order_acquire);
    const auto w = writeIndex.load (std::memory_order_acquire);
    return w > r ? w - r : 0;
}
} // namespace ry
