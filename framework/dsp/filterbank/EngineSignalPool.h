#pragma once

#include "AlignedBuffer.h"

#include <cstddef>
#include <vector>

/** Signal memory that the engines of one product take turns on.

    A product prepares one engine per band-count size, but only one of them processes at
    any time: the algorithm manager runs the current engine alone and resets the next
    one before its first block. What an engine keeps only while it runs (frames, spectra
    and band blocks of its filter banks, delay rings it clears on reset) can therefore
    live in one block per role, sized for the largest engine at the rate in use, instead
    of once per engine.

    Each user names a slot, one per role inside an engine (main bank, sidechain bank,
    ...); users of one slot must never process at the same time, and each must clear its
    part of the block before it runs after another user ran.

    Threads: acquire() and leave() only while no user processes (construction,
    preparation, destruction). Nothing here runs on the audio thread. */
class EngineSignalPool
{
public:
    /** Something that lays its buffers out over a slot's block. */
    class User
    {
    public:
        virtual ~User() = default;

        /** The slot's block moved (zeroed, at least as large as this user asked for):
            lay the buffers out over it again. Called from acquire(), never while any
            user processes. */
        virtual void bindSignalMemory (float* block) noexcept = 0;
    };

    EngineSignalPool() = default;
    EngineSignalPool (const EngineSignalPool&) = delete;
    EngineSignalPool& operator= (const EngineSignalPool&) = delete;

    /** Sets what user needs of slot (numFloats floats, 64-byte aligned) and returns the
        slot's block. The block is kept as large as the largest need of the slot's users;
        when that changes it is replaced by a zeroed one and every other user of the slot
        is bound to it through bindSignalMemory(). Allocates; preparation only. */
    float* acquire (int slot, std::size_t numFloats, User& user);

    /** Forgets user's need (its destructor); the block shrinks with the next acquire(). */
    void leave (User& user) noexcept;

    /** Floats held in all slots together. */
    std::size_t getNumFloats() const noexcept;

    /** Floats to ask for so that a region of numFloats floats ends on a 64-byte boundary:
        the next region laid out after it stays aligned. */
    static constexpr std::size_t alignedLength (std::size_t numFloats) noexcept
    {
        constexpr std::size_t perLine = AlignedBuffer::alignment / sizeof (float);
        return (numFloats + perLine - 1) / perLine * perLine;
    }

private:
    struct Need
    {
        User* user;
        std::size_t numFloats;
    };

    struct Slot
    {
        AlignedBuffer block;
        std::vector<Need> needs;
    };

    std::vector<Slot> slots;
};
