#pragma once

#include "BandKernelCache.h"
#include "BandKernelSet.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>

/** The filter bank's three kernel sets in rotation between its designer and its audio
    thread: the set the audio thread multiplies with (active), the one in the hand-over slot,
    and the one the designer fills. The hand-over slot holds an index plus freshBit when it
    carries a finished design; one atomic exchange (release/acquire) passes it on, so the
    audio thread never waits for a design and never sees a partly written set.

    Per index, the set its kernels are read from, the shared set that index holds on to (let
    go only where designs run, never on the audio thread), the layout it was designed for and
    the band count and job period the streaming takes with it.

    Threads: the designer's calls (holdShared(), useOwnKernels(), publish(), holdsLayout())
    run under the owner's design lock; takePending(), dropPending() and the reads on the
    audio thread; reset(), allocateOwn() and release() in the owner's prepare. */
class BandKernelHandover
{
public:
    /** The active set is index 0, the designer fills index 2 and the hand-over slot holds
        index 1 with nothing fresh; every index takes `bands` and `period` with it. */
    void reset (int bands, int period) noexcept
    {
        activeSet = 0;
        designSet = 2;
        handover.store (1);
        setNumBands.fill (bands);
        setJobPeriod.fill (period);
    }

    /** Zeroed own kernels for `bands` bands, which every index reads until a design is taken. */
    void allocateOwn (int bands, std::size_t spectrumFloats, std::size_t headTaps)
    {
        ownKernels.allocate (bands, spectrumFloats, headTaps);
        kernelSets.fill (&ownKernels);
    }

    /** Lets go of every set: the shared ones, the layouts they were made for, the own kernels. */
    void release() noexcept
    {
        for (auto& set : sharedKernelSets)
            set.reset();
        kernelSets.fill (&ownKernels);
        setKeys.fill (BandKernelKey {});
        ownKernels.release();
    }

    /** The designer's index reads `set` from now on; the set it held before is let go here,
        on the designer's thread. */
    void holdShared (std::shared_ptr<const BandKernelSet> set) noexcept
    {
        sharedKernelSets[(std::size_t) designSet] = std::move (set);
        kernelSets[(std::size_t) designSet] = sharedKernelSets[(std::size_t) designSet].get();
    }

    /** The kernels the audio thread designs itself. The active set may be what reads them:
        the audio thread is their only reader and switches to new contents at once. */
    BandKernelSet& own() noexcept { return ownKernels; }

    /** The designer's index reads the own kernels from now on (its shared set stays held). */
    void useOwnKernels() noexcept { kernelSets[(std::size_t) designSet] = &ownKernels; }

    /** Hands the designer's set (made for key, `bands` bands and job period `period`) over as
        the pending set, and takes the index the hand-over slot held for the next design. */
    void publish (const BandKernelKey& key, int bands, int period) noexcept
    {
        setNumBands[(std::size_t) designSet] = bands;
        setJobPeriod[(std::size_t) designSet] = period;
        setKeys[(std::size_t) designSet] = key;

        const int previous = handover.exchange (designSet | freshBit, std::memory_order_acq_rel);
        designSet = previous & indexMask;
    }

    /** True when the set pending, or the active set with nothing pending, was made for key. */
    bool holdsLayout (const BandKernelKey& key) const noexcept
    {
        const int slot = handover.load (std::memory_order_acquire);
        return (slot & freshBit) != 0 ? setKeys[(std::size_t) (slot & indexMask)] == key
                                      : setKeys[(std::size_t) activeSet] == key;
    }

    /** True while a designed set waits for the audio thread to take it. */
    bool pending() const noexcept { return (handover.load (std::memory_order_acquire) & freshBit) != 0; }

    /** Makes the pending set, if there is one, the active set. Audio thread. Returns whether
        a set was taken; its band count and job period are then in bands and period. */
    bool takePending (int& bands, int& period) noexcept
    {
        int expected = handover.load (std::memory_order_acquire);
        while ((expected & freshBit) != 0)
        {
            if (handover.compare_exchange_weak (expected, activeSet, std::memory_order_acq_rel, std::memory_order_acquire))
            {
                activeSet = expected & indexMask;
                bands = setNumBands[(std::size_t) activeSet];
                period = setJobPeriod[(std::size_t) activeSet];
                return true;
            }
        }
        return false;
    }

    /** Drops a pending set: the hand-over slot keeps its index, no longer fresh. Audio thread. */
    void dropPending() noexcept { handover.fetch_and (indexMask, std::memory_order_acq_rel); }

    /** The set the audio thread multiplies with. */
    const BandKernelSet& active() const noexcept { return *kernelSets[(std::size_t) activeSet]; }

private:
    static constexpr int freshBit = 4;
    static constexpr int indexMask = 3;

    std::array<const BandKernelSet*, 3> kernelSets {};
    std::array<std::shared_ptr<const BandKernelSet>, 3> sharedKernelSets;
    std::array<BandKernelKey, 3> setKeys {};
    // Zeros until designed, and what every index reads before the first design is taken.
    BandKernelSet ownKernels;
    std::array<int, 3> setNumBands {};
    std::array<int, 3> setJobPeriod {};
    int activeSet = 0;
    int designSet = 2;
    std::atomic<int> handover { 1 };
};
