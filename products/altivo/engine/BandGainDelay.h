#pragma once

#include "dsp/filterbank/FadeInDelayLine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

/** The band-stage gains of all N bands delayed together: one power-of-two ring of
    N-lane entries, written downwards, with one count (all bands are pushed and
    restarted together) and a fade-in gate per band, because each band reads at its
    own delay. Reads give exactly what N separate FadeInDelayLine<float> would, with
    the gates of all bands stepped in one lane loop.

    resize allocates (prepare only); pushAndRead, restart and fillWith run on the
    audio thread and never allocate.

    Built with a pool slot, the ring lives there and is shared with the rings of other
    engines that never run at the same time; reset() refills it, so nothing of another
    engine is read. */
template <int N> class BandGainDelay final : private EngineSignalPool::User
{
public:
    using Lanes = std::array<float, (size_t) N>;

    /** A ring of its own. */
    BandGainDelay() = default;

    /** A ring in slot signalSlot of sharedPool, which must outlive it. */
    BandGainDelay (EngineSignalPool& sharedPool, int signalSlot) noexcept : pool (&sharedPool), slot (signalSlot) {}

    ~BandGainDelay() override
    {
        if (pool != nullptr)
            pool->leave (*this);
    }

    BandGainDelay (const BandGainDelay&) = delete;
    BandGainDelay& operator= (const BandGainDelay&) = delete;

    /** Sets the ring to a power-of-two length, every entry filled with value. Keeps the
        count and the gates, as a re-prepared engine expects. */
    void resize (int powerOfTwoLength, float value)
    {
        const auto length = (size_t) std::max (powerOfTwoLength, 1);
        ringSize = length * (size_t) N;
        if (pool != nullptr)
        {
            own = {};
            ring = pool->acquire (slot, ringSize, *this);
        }
        else
        {
            own.assign (ringSize, value);
            ring = own.data();
        }
        fillWith (value);
        mask = (int) length - 1;
        writeIndex &= mask;
        settled = false;
    }

    void fillWith (float value) noexcept { std::fill (ring, ring + ringSize, value); }

    /** Closes every gate and forgets how many entries were pushed; contents stay. */
    void restart() noexcept
    {
        count = 0;
        fade.fill (0.0f);
        settled = false;
    }

    /** Pushes one gain per band, then reads band b's gain delays[b] entries behind the
        newest (0: the one just pushed) through its gate. delays must lie in 0 .. length - 1. */
    void pushAndRead (const Lanes& gains, const std::array<int, (size_t) N>& delays, Lanes& out) noexcept
    {
        writeIndex = (writeIndex - 1) & mask;
        std::copy (gains.begin(), gains.end(), ring + (std::ptrdiff_t) writeIndex * N);
        ++count;

        // One row of N lanes per entry: band b's value lies N floats further per step of delay.
        Lanes delayed;
        for (int b = 0; b < N; ++b)
            delayed[(size_t) b] = ring[(size_t) (((writeIndex + delays[(size_t) b]) & mask) * N + b)];

        // Once every gate is fully open it stays open (every delay lies within the ring,
        // which the count has passed): the gate steps would multiply by exactly 1.
        if (settled)
        {
            out = delayed;
            return;
        }

        // The same steps as FadeInDelayLine::advanceGate, lane by lane and free of
        // branches so the loop runs several bands per instruction.
        constexpr float c = FadeInDelayLine<float>::fadeCoefficient;
        for (size_t b = 0; b < (size_t) N; ++b)
        {
            const float ready = count > (uint64_t) delays[b] ? 1.0f : 0.0f;
            float f = fade[b] + (ready - fade[b]) * c;
            f = std::abs (f - ready) < 0.0001f ? ready : f;
            fade[b] = f;
            out[b] = f * delayed[b];
        }

        bool open = count > (uint64_t) mask;
        for (size_t b = 0; b < (size_t) N; ++b)
            open = open && fade[b] == 1.0f;
        settled = open;
    }

    int getLength() const noexcept { return mask + 1; }
    uint64_t getCount() const noexcept { return count; }

private:
    void bindSignalMemory (float* block) noexcept override { ring = block; }

    EngineSignalPool* pool = nullptr;
    int slot = 0;
    // One entry until the first resize, so that an unprepared ring works.
    std::vector<float> own = std::vector<float> ((size_t) N, 1.0f);
    float* ring = own.data();
    size_t ringSize = (size_t) N;
    int writeIndex = 0;
    int mask = 0;
    uint64_t count = 0;
    Lanes fade {};
    bool settled = false;
};
