#pragma once

#include "EngineSignalPool.h"

#include <cstddef>

/** A run of floats an engine keeps only while it runs (a delay ring it clears on
    reset), laid over one slot of an EngineSignalPool so that the engines of a product
    hold it once. Each PooledSignal of an engine needs a slot of its own.

    prepare() allocates (preparation only); get() and clear() are safe on the audio
    thread. The pool must outlive the PooledSignal. */
class PooledSignal final : private EngineSignalPool::User
{
public:
    PooledSignal (EngineSignalPool& sharedPool, int signalSlot) noexcept : pool (sharedPool), slot (signalSlot) {}
    ~PooledSignal() override { pool.leave (*this); }

    PooledSignal (const PooledSignal&) = delete;
    PooledSignal& operator= (const PooledSignal&) = delete;

    /** Holds numFloats floats, all zero. Preparation only. */
    void prepare (std::size_t numFloats)
    {
        size = numFloats;
        data = pool.acquire (slot, numFloats, *this);
        clear();
    }

    /** Zeroes the floats held. Audio thread. */
    void clear() noexcept { FloatView (data, size).clear(); }

    float* get() noexcept { return data; }
    const float* get() const noexcept { return data; }
    std::size_t getSize() const noexcept { return size; }

private:
    void bindSignalMemory (float* block) noexcept override { data = block; }

    EngineSignalPool& pool;
    int slot;
    float* data = nullptr;
    std::size_t size = 0;
};
