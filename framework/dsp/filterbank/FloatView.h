#pragma once

#include <cstddef>
#include <cstring>

/** A run of floats seen through a pointer and a length: what the signal buffers offer
    whether they own their floats (AlignedBuffer) or lie in memory shared between engines
    (EngineSignalPool). Nothing here allocates; every call is safe on the audio thread. */
class FloatView
{
public:
    FloatView() noexcept = default;
    FloatView (float* first, std::size_t numFloats) noexcept : data (first), size (first != nullptr ? numFloats : 0) {}

    /** Sets every element to zero. */
    void clear() noexcept
    {
        if (data != nullptr)
            std::memset (data, 0, size * sizeof (float));
    }

    float* get() noexcept { return data; }
    const float* get() const noexcept { return data; }
    std::size_t getSize() const noexcept { return size; }
    float& operator[] (std::size_t i) noexcept { return data[i]; }
    float operator[] (std::size_t i) const noexcept { return data[i]; }

protected:
    float* data = nullptr;
    std::size_t size = 0;
};
