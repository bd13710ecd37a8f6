/*
 * Lets callers with equal keys share one designed kernel set. A caller builds a key word by word,
 * then obtain() hashes it, looks it up in a process-wide table and designs a set on a miss. The
 * table holds weak references, so the callers' shared pointers alone decide how long a set lives.
 */
#include "BandKernelCache.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

void BandKernelKey::add (float value) noexcept
{
    // The bit pattern is the key, so 0.0f and -0.0f count as different words.
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    add (bits);
}

void BandKernelKey::add (double value) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    add ((std::uint32_t) bits);
    add ((std::uint32_t) (bits >> 32));
}

bool BandKernelKey::operator== (const BandKernelKey& other) const noexcept
{
    // Validity comes first: a length of 41 would compare past the 40 stored words.
    return isValid() && length == other.length && std::equal (words.begin(), words.begin() + length, other.words.begin());
}

std::uint64_t BandKernelKey::hash() const noexcept
{
    // add() keeps counting past maxWords, so the length is clamped to what was stored.
    const auto used = (std::size_t) std::clamp (length, 0, maxWords);
    return XXH3_64bits (words.data(), used * sizeof (std::uint32_t));
}

namespace
{
struct KeyHash
{
    std::size_t operator() (const BandKernelKey& key) const noexcept { return (std::size_t) key.hash(); }
};

// One table for the whole process on purpose: sharing between instances is its point.
// The lock covers the table and the designs made under it; readers of a set never take it.
struct SharedSets
{
    std::mutex lock;
    std::unordered_map<BandKernelKey, std::weak_ptr<const BandKernelSet>, KeyHash> sets;
};

SharedSets& sharedSets()
{
    static SharedSets instance;
    return instance;
}

std::shared_ptr<const BandKernelSet> designNew (int bands, std::size_t spectrumFloats, std::size_t headTaps,
                                                const BandKernelCache::Design& design)
{
    auto set = std::make_shared<BandKernelSet>();
    set->allocate (bands, spectrumFloats, headTaps);
    design (*set);
    return set;
}
} // namespace

namespace BandKernelCache
{
std::shared_ptr<const BandKernelSet> obtain (const BandKernelKey& key, int bands, std::size_t spectrumFloats,
                                             std::size_t headTaps, const Design& design)
{
    if (! key.isValid())
        return designNew (bands, spectrumFloats, headTaps, design);

    auto& shared = sharedSets();
    // Held until return, design included; a design that calls obtain() with a valid key or
    // liveSets() would lock this non-recursive mutex twice.
    const std::lock_guard<std::mutex> guard (shared.lock);

    // Sets nobody holds any more leave the table here, where the lock is held anyway.
    for (auto entry = shared.sets.begin(); entry != shared.sets.end();)
        entry = entry->second.expired() ? shared.sets.erase (entry) : std::next (entry);

    // The last holder can let go without the lock after the sweep above, so lock() may still give
    // null; the set is then designed anew and replaces the expired entry.
    if (const auto found = shared.sets.find (key); found != shared.sets.end())
        if (auto set = found->second.lock())
            return set;

    auto set = designNew (bands, spectrumFloats, headTaps, design);
    shared.sets[key] = set;
    return set;
}

std::size_t liveSets()
{
    auto& shared = sharedSets();
    const std::lock_guard<std::mutex> guard (shared.lock);
    // Expired entries stay until the next obtain() with a valid key, so the table's size could be
    // too high.
    return (std::size_t) std::count_if (shared.sets.begin(), shared.sets.end(),
                                        [] (const auto& entry) { return ! entry.second.expired(); });
}
} // namespace BandKernelCache
