#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

/** A band layout (band count and centre frequencies) handed from one thread to another
    without a lock: a sequence counter that is odd while a writer fills the fields and
    that a reader compares before and after its copy, so a reader never takes a count
    and centres from two different hand-overs.

    Neither side ever blocks the other: tryPublish and tryRead give up at once when they
    meet a write under way; publish and read retry and belong on threads that may wait
    a few microseconds (the message thread, or a thread preparing the processor). Any
    number of writers and readers may use one exchange. */
template <int MaxBands> class BandLayoutExchange
{
public:
    static constexpr int maxBands = MaxBands;

    struct Layout
    {
        int count = 0;
        std::array<float, (size_t) MaxBands> centres {};
    };

    BandLayoutExchange() noexcept
    {
        for (auto& c : centres)
            c.store (0.0f, std::memory_order_relaxed);
    }

    /** Publishes count and the first min (count, numCentres) centres (later centres keep
        their previous values). Returns false without writing when another write is under
        way. Never blocks. */
    bool tryPublish (int count, const float* centreValues, int numCentres) noexcept
    {
        auto before = sequence.load (std::memory_order_relaxed);
        if ((before & 1u) != 0
            || ! sequence.compare_exchange_strong (before, before + 1, std::memory_order_acquire, std::memory_order_relaxed))
            return false;

        // Orders the odd counter before the data: a reader that sees any new value also
        // sees the counter move.
        std::atomic_thread_fence (std::memory_order_release);

        bandCount.store (count, std::memory_order_relaxed);
        const int n = std::clamp (std::min (count, numCentres), 0, MaxBands);
        for (int b = 0; b < n; ++b)
            centres[(size_t) b].store (centreValues[b], std::memory_order_relaxed);

        sequence.store (before + 2, std::memory_order_release);
        return true;
    }

    /** As tryPublish, retrying until the layout is written. Not for the audio thread. */
    void publish (int count, const float* centreValues, int numCentres) noexcept
    {
        while (! tryPublish (count, centreValues, numCentres))
            std::this_thread::yield();
    }

    /** Copies the last complete layout into out. Returns false, leaving out untouched, when
        a write is under way or overtook the copy. Never blocks: the audio thread's read. */
    bool tryRead (Layout& out) const noexcept
    {
        const auto before = sequence.load (std::memory_order_acquire);
        if ((before & 1u) != 0)
            return false;

        Layout copy;
        copy.count = bandCount.load (std::memory_order_relaxed);
        for (size_t b = 0; b < copy.centres.size(); ++b)
            copy.centres[b] = centres[b].load (std::memory_order_relaxed);

        std::atomic_thread_fence (std::memory_order_acquire);
        if (sequence.load (std::memory_order_relaxed) != before)
            return false;

        out = copy;
        return true;
    }

    /** The band count of the last publication, or of one under way: a single value,
        not a layout. Any thread; never blocks. */
    int peekCount() const noexcept { return bandCount.load (std::memory_order_relaxed); }

    /** As tryRead, retrying until a complete layout is copied. Not for the audio thread. */
    Layout read() const noexcept
    {
        Layout out;
        while (! tryRead (out))
            std::this_thread::yield();
        return out;
    }

private:
    std::atomic<uint32_t> sequence { 0 };
    std::atomic<int> bandCount { 0 };
    std::array<std::atomic<float>, (size_t) MaxBands> centres;
};
