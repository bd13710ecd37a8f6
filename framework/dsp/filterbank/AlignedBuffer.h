#pragma once

#include "FloatView.h"

#include <cstddef>
#include <cstring>
#include <new>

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

    AlignedBuffer (AlignedBuffer&& other) noexcept : FloatView (other.data, other.size)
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
            other.data = nullptr;
            other.size = 0;
        }
        return *this;
    }

    AlignedBuffer (const AlignedBuffer&) = delete;
    AlignedBuffer& operator= (const AlignedBuffer&) = delete;

    /** Replaces the block by a zeroed one of numFloats floats. Throws std::bad_alloc. Not for
        the audio thread. */
    void allocate (std::size_t numFloats)
    {
        release();
        if (numFloats == 0)
            return;

        // Through the global operator new, so the plug-ins' allocation guard sees it too.
        const auto bytes = ((numFloats * sizeof (float) + alignment - 1) / alignment) * alignment;
        auto* block = static_cast<float*> (::operator new (bytes, std::align_val_t { alignment }));
        std::memset (block, 0, bytes);
        data = block;
        size = numFloats;
    }

    void release() noexcept
    {
        if (data != nullptr)
            ::operator delete (data, std::align_val_t { alignment });
        data = nullptr;
        size = 0;
    }
};
