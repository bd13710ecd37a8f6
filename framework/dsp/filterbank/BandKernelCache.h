#pragma once

#include "BandKernelSet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

/** What a set of band kernels is designed from, as words: a bank's band count, frame
    length, rate, design family and centres. Two banks with equal keys design equal
    kernels, bit for bit, so they may read one set. Fixed size, so that building and
    comparing one allocates nothing and may happen on any thread. */
struct BandKernelKey
{
    static constexpr int maxWords = 40;

    std::array<std::uint32_t, (std::size_t) maxWords> words {};
    int length = 0;

    void add (std::uint32_t word) noexcept
    {
        if (length < maxWords)
            words[(std::size_t) length] = word;
        ++length;
    }
    void add (float value) noexcept;
    void add (double value) noexcept;

    /** False when more words were added than a key holds: such a key never matches. */
    bool isValid() const noexcept { return length > 0 && length <= maxWords; }

    bool operator== (const BandKernelKey& other) const noexcept;
    bool operator!= (const BandKernelKey& other) const noexcept { return ! (*this == other); }

    /** XXH3 of the words. */
    std::uint64_t hash() const noexcept;
};

/** Band kernel sets shared by every bank of the process: sixteen instances of a product
    with one layout read one copy of their kernels rather than sixteen, which keeps what a
    mix of them touches per block inside the caches. A set lives while a bank holds it
    (reference counted) and is read-only once designed.

    obtain() locks, may allocate and may design: message thread or whichever thread
    prepares or designs, never the audio thread. Holding a set and reading it needs no
    lock. The last holder to let a set go frees it, so banks drop their sets where they
    design or are destroyed, never on the audio thread. */
namespace BandKernelCache
{
/** Designs a set into the zeroed storage it is given. */
using Design = std::function<void (BandKernelSet&)>;

/** The set for key: one a bank already holds, or a new one (storage for bands bands of
    spectrumFloats and headTaps floats, filled by design, which runs under the cache's lock
    so that banks asking for one key at once design it once). An invalid key is designed
    for the caller alone. */
std::shared_ptr<const BandKernelSet> obtain (const BandKernelKey& key, int bands, std::size_t spectrumFloats,
                                             std::size_t headTaps, const Design& design);

/** Distinct sets some bank holds now. */
std::size_t liveSets();
} // namespace BandKernelCache
