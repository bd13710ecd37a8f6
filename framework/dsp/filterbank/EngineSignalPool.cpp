#include "EngineSignalPool.h"

#include <algorithm>

float* EngineSignalPool::acquire (int slotIndex, std::size_t numFloats, User& user)
{
    if (slotIndex < 0)
        slotIndex = 0;
    if ((std::size_t) slotIndex >= slots.size())
        slots.resize ((std::size_t) slotIndex + 1);

    auto& slot = slots[(std::size_t) slotIndex];
    auto need = std::find_if (slot.needs.begin(), slot.needs.end(), [&user] (const Need& n) { return n.user == &user; });
    if (need == slot.needs.end())
        slot.needs.push_back ({ &user, numFloats });
    else
        need->numFloats = numFloats;

    std::size_t largest = 0;
    for (const auto& n : slot.needs)
        largest = std::max (largest, n.numFloats);

    // Replaced when it must grow, and when the rate in use needs less than it holds, so
    // that it never stays at the size of an earlier, higher rate.
    const auto wanted = std::max<std::size_t> (largest, 1);
    if (slot.block.getSize() != wanted)
    {
        // A block that nearly fills whole large pages goes on them: a filter bank streams
        // through all of its block in every few host blocks. A smaller one stays on small
        // pages, where a large page would hold mostly nothing.
        const auto bytes = wanted * sizeof (float);
        const auto pageBytes = AlignedBuffer::largePageBytes;
        const auto unused = (bytes + pageBytes - 1) / pageBytes * pageBytes - bytes;
        if (unused <= bytes / 8)
            slot.block.allocateOnLargePages (wanted);
        else
            slot.block.allocate (wanted);
        for (const auto& n : slot.needs)
            if (n.user != &user)
                n.user->bindSignalMemory (slot.block.get());
    }

    return slot.block.get();
}

void EngineSignalPool::leave (User& user) noexcept
{
    for (auto& slot : slots)
        slot.needs.erase (
            std::remove_if (slot.needs.begin(), slot.needs.end(), [&user] (const Need& n) { return n.user == &user; }),
            slot.needs.end());
}

std::size_t EngineSignalPool::getNumFloats() const noexcept
{
    std::size_t total = 0;
    for (const auto& slot : slots)
        total += slot.block.getSize();
    return total;
}
