#pragma once

#include "FloatView.h"

#include <cstddef>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

/** An owned block of floats whose first element sits on a 64-byte boundary, zeroed when
    allocated. Every signal buffer of the filter bank and the resamplers lives in one of
    these, so the FFT sees the same alignment at every call.

    allocate() and release() belong to preparation; nothing here allocates on its own. */
class AlignedBuffer : public FloatView
{
public:
    static constexpr std::size_t alignment = 64;

    AlignedBuffer() noexcept = default;
    explicit AlignedBuffer (std::size_t numFloats) { allocate (numFloats); }
    ~AlignedBuffer() { release(); }

    AlignedBuffer (AlignedBuffer&& other) noexcept : FloatView (other.data, other.size), blockAlignment (other.blockAlignment)
    {
        other.data = nullptr;
        other.size = 0;
    }

    AlignedBuffer& operator= (AlignedBuffer&& other) noexcept
    {
        if (this != &other)
        {
            release();
            data = other.data;
            size = other.size;
            blockAlignment = other.blockAlignment;
            other.data = nullptr;
            other.size = 0;
        }
        return *this;
    }

    AlignedBuffer (const AlignedBuffer&) = delete;
    AlignedBuffer& operator= (const AlignedBuffer&) = delete;

    /** Replaces the block by a zeroed one of numFloats floats. Throws std::bad_alloc. Not for
        the audio thread. */
    void allocate (std::size_t numFloats) { allocateAligned (numFloats, alignment); }

    /** Size of the pages allocateOnLargePages() lays a block over. */
    static constexpr std::size_t largePageBytes = (std::size_t) 2 << 20;

    /** As allocate(), over whole large pages, which the kernel is asked to back with
        transparent huge pages where it can: a block the audio thread streams through
        then takes one TLB entry per 2 MiB instead of one per 4 KiB, so that many
        instances in one process do not walk the page tables for every page of it in
        every block. Where the kernel gives no huge pages it is an ordinary block. */
    void allocateOnLargePages (std::size_t numFloats) { allocateAligned (numFloats, largePageBytes); }

    void release() noexcept
    {
        if (data != nullptr)
            ::operator delete (data, std::align_val_t { blockAlignment });
        data = nullptr;
        size = 0;
        blockAlignment = alignment;
    }

private:
    void allocateAligned (std::size_t numFloats, std::size_t boundary)
    {
        release();
        if (numFloats == 0)
            return;

        // Through the global operator new, so the plug-ins' allocation guard sees it too.
        const auto bytes = ((numFloats * sizeof (float) + boundary - 1) / boundary) * boundary;
        auto* block = static_cast<float*> (::operator new (bytes, std::align_val_t { boundary }));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Asked before the first touch below, which then faults the huge pages in.
        if (boundary >= largePageBytes)
            ::madvise (block, bytes, MADV_HUGEPAGE);
#endif
        std::memset (block, 0, bytes);
        data = block;
        size = numFloats;
        blockAlignment = boundary;
    }

    std::size_t blockAlignment = alignment;
};
